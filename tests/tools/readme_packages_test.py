"""The README names every Debian package that tools/install-deps.sh installs, each in
backticks, and no package in its list that the script leaves out."""

import os
import re
import unittest

from harness import REPO_ROOT
from harness.runner import main_of_cases


def installed_packages():
    """The names of the script's packages=( ... ) list."""
    with open(os.path.join(REPO_ROOT, "tools", "install-deps.sh")) as f:
        listing = re.search(r"^packages=\((.*?)^\)", f.read(), re.S | re.M).group(1)
    return {name for line in listing.splitlines() for name in line.split("#")[0].split()}


def readme_list():
    """The list of packages of the building guide: the paragraph that introduces it and its
    items."""
    with open(os.path.join(REPO_ROOT, "docs", "building.md")) as f:
        text = f.read()
    start = text.index("these Debian packages")
    return text[start:text.index("\n\n", text.index("\n- ", start))]


class ReadmePackages(unittest.TestCase):
    def test_the_readme_names_every_package_the_install_installs(self):
        packages = installed_packages()
        self.assertGreater(len(packages), 30)
        named = set(re.findall(r"`([^`\s]+)`", readme_list()))
        self.assertEqual(packages - named, set(), "installed but not named in the README")
        self.assertEqual(named - packages - {"tools/install-deps.sh"}, set(),
                         "named in the README's list but not installed")


if __name__ == "__main__":
    main_of_cases(__doc__)
