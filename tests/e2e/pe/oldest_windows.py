"""The Windows versions that oldest_windows.txt names, oldest first, with their NT versions; and
that list of imports as read."""

import os

# Oldest first: a file needs the latest on the ladder of the versions its imports need. XP x64
# stands for Windows XP Professional x64 Edition and Windows Server 2003 x64, one NT version.
LADDER = [
    ("2000", (5, 0)),
    ("XP", (5, 1)),
    ("XP x64", (5, 2)),
    ("Vista", (6, 0)),
    ("7", (6, 1)),
    ("8", (6, 2)),
    ("8.1", (6, 3)),
    ("10", (10, 0)),
]
IMPORT_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "oldest_windows.txt")


def nt_version(windows):
    """(major, minor) of the Windows named as on the ladder, e.g. "XP x64"."""
    return dict(LADDER)[windows]


def latest(versions):
    """Of these Windows versions' names, the one latest on the ladder."""
    order = [name for name, _ in LADDER]
    return max(versions, key=order.index)


def reviewed_imports():
    """{(dll, function): oldest Windows} from the committed list."""
    listed = {}
    with open(IMPORT_LIST, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                dll, function, oldest = line.split(None, 2)
                listed[(dll, function)] = oldest
    return listed
