#!/usr/bin/env python3
"""The ladder of Windows versions that the PE check ranks imports by, against Microsoft's order
and numbering of its releases, and the list of imports against the ladder. pe_resources_test.py
runs these checks too.

    oldest_windows_test.py
"""

import sys
import unittest

from oldest_windows import LADDER, latest, nt_version, reviewed_imports

# Windows releases in the order they came out, each with the NT version it reports (the
# version GetVersionEx gives, and the loader holds a PE header's versions against).
RELEASES = """
    2000    5.0
    XP      5.1
    XP x64  5.2
    Vista   6.0
    7       6.1
    8       6.2
    8.1     6.3
    10      10.0
"""


def releases():
    """[(name, (major, minor))] from RELEASES."""
    result = []
    for line in RELEASES.strip().splitlines():
        name, version = line.strip().rsplit(None, 1)
        major, minor = version.split(".")
        result.append((name.strip(), (int(major), int(minor))))
    return result


class OldestWindowsLadder(unittest.TestCase):
    def test_each_release_in_its_place_with_its_nt_version(self):
        self.assertEqual([name for name, _ in LADDER], [name for name, _ in releases()],
                         "the releases, oldest first")
        for name, version in releases():
            with self.subTest(name):
                self.assertEqual(nt_version(name), version)

    def test_the_later_release_ranks_above_every_earlier_one(self):
        names = [name for name, _ in releases()]
        for later in range(1, len(names)):
            for earlier in range(later):
                with self.subTest(f"{names[earlier]} < {names[later]}"):
                    self.assertEqual(latest([names[later], names[earlier]]), names[later])
                    self.assertEqual(latest([names[earlier], names[later]]), names[later])

    def test_every_import_names_a_release_on_the_ladder(self):
        listed = reviewed_imports()
        self.assertGreater(len(listed), 100, "the list of imports read")
        names = {name for name, _ in releases()}
        strangers = sorted({oldest for oldest in listed.values() if oldest not in names})
        self.assertEqual(strangers, [], "versions in oldest_windows.txt that are not releases")


if __name__ == "__main__":
    if {"-h", "--help"} & set(sys.argv[1:]):
        print(__doc__)
    unittest.main(verbosity=2)
