"""A copy of the sources with the version raised, as a maintainer raises it for a release: the
version in CMakeLists.txt's project(), a new entry on top of the Debian changelog (and of
debian/changelog and the RPM recipe's %changelog, where it has entries) and a section in
CHANGELOG.md. The cases of a second version build it and install it over the first.

    tree = copy_sources(folder)
    version, released = raised(REPO_ROOT)
    raise_version(tree, version, released)
"""

import datetime
import email.utils
import os
import re
import shutil
import subprocess

from harness import REPO_ROOT

# What a copy leaves out: builds, releases, pictures, the repository itself.
NOT_SOURCES = {"build", "dist", "out", ".git", "__pycache__"}
MAINTAINER = "Telvik <orvane@example.com>"


def latest_entry(tree):
    """The version and the date (RFC 2822) of the Debian changelog's latest entry."""
    changelog = os.path.join(tree, "debian", "changelog")
    return tuple(subprocess.run(["dpkg-parsechangelog", "-l", changelog, "-S", field],
                                capture_output=True, text=True, check=True).stdout.strip()
                 for field in ("Version", "Date"))


def raised(tree):
    """The next version after the latest entry's (its last number raised) and a day a week
    after that entry's, as the Debian changelog writes it."""
    version, date = latest_entry(tree)
    numbers = version.split(".")
    later = email.utils.parsedate_to_datetime(date) + datetime.timedelta(days=7)
    return (".".join(numbers[:-1] + [str(int(numbers[-1]) + 1)]),
            email.utils.format_datetime(later))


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


def raise_version(tree, version, released, changelogs=True):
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
    edit(os.path.join(tree, "debian", "changelog"), lambda t: entry + t)
    day = email.utils.parsedate_to_datetime(released).strftime("%Y-%m-%d")
    edit(os.path.join(tree, "CHANGELOG.md"),
         lambda t: re.sub(r"^## \[Unreleased\]\n", f"## [Unreleased]\n\n## [{version}] - {day}"
                          f"\n\n### Changed\n\n- The version raised to {version}.\n", t,
                          count=1, flags=re.MULTILINE))
    recipe_day = email.utils.parsedate_to_datetime(released).strftime("%a %b %d %Y")
    edit(os.path.join(tree, "rpm", "orvane.recipe"), lambda t: re.sub(
        r"^(Version:\s*)[0-9][0-9.]*$", rf"\g<1>{version}", t, count=1,
        flags=re.MULTILINE).replace(
        "%changelog\n", f"%changelog\n* {recipe_day} {MAINTAINER} - {version}-1\n"
        f"- Version {version}: the version raised.\n\n", 1))
