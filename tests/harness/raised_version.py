"""A copy of the sources with the version raised, as a maintainer raises it for a release: the
version in CMakeLists.txt's project(), a new entry on top of the Debian changelog (and of
debian/changelog and an RPM spec's %changelog, where there is one) and a section in
CHANGELOG.md. The cases of a second version build it and install it over the first.

    tree = copy_sources(folder)
    raise_version(tree, "1.0.1", RELEASED)
"""

import email.utils
import os
import re
import shutil

from harness import REPO_ROOT

# What a copy leaves out: builds, releases, pictures, the repository itself.
NOT_SOURCES = {"build", "dist", "out", ".git", "__pycache__"}
MAINTAINER = "Telvik <orvane@example.com>"
# The raised version's day: after the first release's, as the Debian changelog writes it.
RELEASED = "Mon, 28 Dec 2026 12:00:00 +0000"


def copy_sources(folder):
    """The sources copied into folder/orvane; its path."""
    tree = os.path.join(folder, "orvane")
    shutil.copytree(REPO_ROOT, tree, symlinks=True,
                    ignore=lambda _, names: [n for n in names if n in NOT_SOURCES])
    return tree


def edit(path, change, must_change=True):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    changed = change(text)
    assert changed != text or not must_change, f"{path}: nothing to change"
    with open(path, "w", encoding="utf-8") as f:
        f.write(changed)


def raise_version(tree, version, released=RELEASED, changelogs=True):
    """The version of project() raised to version; with changelogs, every changelog given its
    entry for it, dated released (RFC 2822)."""
    edit(os.path.join(tree, "CMakeLists.txt"),
         lambda t: re.sub(r"^(project\(\w+ VERSION )[0-9.]+", rf"\g<1>{version}", t, count=1,
                          flags=re.MULTILINE))
    if not changelogs:
        return
    entry = (f"orvane ({version}) unstable; urgency=medium\n\n"
             f"  * Version {version}: the storm as before, the version raised.\n\n"
             f" -- {MAINTAINER}  {released}\n\n")
    for path in (os.path.join(tree, "src", "hack", "package", "changelog"),
                 os.path.join(tree, "debian", "changelog")):
        if os.path.isfile(path):
            edit(path, lambda t: entry + t)
    day = email.utils.parsedate_to_datetime(released).strftime("%Y-%m-%d")
    edit(os.path.join(tree, "CHANGELOG.md"),
         lambda t: re.sub(r"^## \[Unreleased\]\n", f"## [Unreleased]\n\n## [{version}] - {day}"
                          f"\n\n### Changed\n\n- The version raised to {version}.\n", t,
                          count=1, flags=re.MULTILINE))
    spec_day = email.utils.parsedate_to_datetime(released).strftime("%a %b %d %Y")
    for folder, names, files in os.walk(tree):
        names[:] = [n for n in names if n not in NOT_SOURCES]
        for name in files:
            if name.endswith(".spec"):
                edit(os.path.join(folder, name), lambda t: re.sub(
                    r"^(Version:\s*)[0-9][0-9.]*$", rf"\g<1>{version}", t, count=1,
                    flags=re.MULTILINE).replace(
                    "%changelog\n", f"%changelog\n* {spec_day} {MAINTAINER} - {version}-1\n"
                    f"- Version {version}: the version raised.\n\n", 1), must_change=False)
