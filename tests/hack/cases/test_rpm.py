"""The RPM package for Fedora and openSUSE, as `make rpm` builds it: installed by rpm into a
folder of its own, it puts the same files as the Debian package where XScreenSaver looks, with
the modes they need and the program stripped; its fields, dependencies and changelog are the
ones those distributions read, and rpmlint finds nothing to report."""

import gzip
import os
import re
import stat
import subprocess

from hack.cases.test_install import (CONFIG, DESKTOP_ENTRY, FILES, MAN_PAGE, PROGRAM,
                                     PackageCase, files_under, run)
from harness import REPO_ROOT

PACKAGE_DIR = os.path.join(REPO_ROOT, "src", "hack", "package")
RPMLINT_CONFIG = os.path.join(PACKAGE_DIR, "rpmlint.toml")
DEBIAN_CHANGELOG = os.path.join(REPO_ROOT, "debian", "changelog")


def as_root(*command):
    """rpm writes files owned by root: as another user, through fakeroot."""
    return command if os.geteuid() == 0 else ("fakeroot", *command)


def debian_entries():
    """The Debian changelog's entries, newest first, as dpkg reads them: (version, maintainer,
    date, the items' lines without their indentation)."""
    text = run("dpkg-parsechangelog", "-l", DEBIAN_CHANGELOG, "--all",
               "--format", "rfc822")
    entries = []
    for paragraph in text.strip().split("\n\n"):
        fields, key = {}, None
        for line in paragraph.splitlines():
            if line.startswith(" "):
                fields[key] += "\n" + line[1:]
            else:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        items = [line.strip() for line in fields["Changes"].splitlines()[2:] if line.strip(" .")]
        entries.append((fields["Version"], fields["Maintainer"], fields["Date"], items))
    return entries


# An RPM's changelog, one entry a paragraph: its day, its name line, then its text.
CHANGELOG_FORMAT = "[%{CHANGELOGTIME:day}\t%{CHANGELOGNAME}\n%{CHANGELOGTEXT}\n\n]"


def assert_changelog_is_debians(case, text, release):
    """case's check that an RPM's changelog (text, as CHANGELOG_FORMAT queries it) holds the
    Debian changelog's entries, each named "MAINTAINER - VERSION-release"."""
    entries = [e for e in text.strip().split("\n\n") if e]
    expected = debian_entries()
    case.assertEqual(len(entries), len(expected))
    for entry, (version, maintainer, date, items) in zip(entries, expected):
        with case.subTest(version):
            heading, *lines = entry.splitlines()
            day, name = heading.split("\t")
            case.assertEqual(name, f"{maintainer} - {version}-{release}")
            weekday, number, month, year = re.match(r"(\w+), (\d+) (\w+) (\d+)", date).groups()
            case.assertEqual(day.split(), [weekday, month, number, year])
            case.assertEqual([re.sub(r"^- ", "* ", line).strip() for line in lines], items)


class RpmPackage(PackageCase):
    GENERATOR = "RPM"

    @classmethod
    def unpack(cls):
        cls.root = os.path.join(cls.folder, "root")
        os.makedirs(cls.root)
        run(*as_root("rpm", "--root", cls.root, "--dbpath", "/var/lib/rpm", "--nodeps", "-i",
                     cls.package))

    def query(self, *args):
        return run("rpm", "-qp", *args, self.package)

    def tag(self, name):
        return self.query("--qf", f"%{{{name}}}")

    def installed(self, path):
        return os.path.join(self.root, path)

    def test_it_installs_the_files_of_the_debian_package_where_xscreensaver_looks(self):
        database = os.path.relpath(os.path.join(self.root, "var", "lib", "rpm"), self.root)
        ours = {f for f in files_under(self.root) if not f.startswith(database + os.sep)}
        self.assertEqual(ours, FILES)
        self.assertEqual(run(*as_root("rpm", "--root", self.root, "--dbpath", "/var/lib/rpm",
                                      "-q", "--qf", "%{NAME}", "orvane")), "orvane")

    def test_the_files_have_the_modes_a_system_package_gives_them(self):
        for path in sorted(FILES):
            with self.subTest(path):
                mode = stat.S_IMODE(os.stat(self.installed(path)).st_mode)
                self.assertEqual(mode, 0o755 if path == PROGRAM else 0o644)
        listing = self.query("--qf", "[%{FILEMODES:perms} %{FILEUSERNAME}:%{FILEGROUPNAME} "
                                     "%{FILENAMES}\n]")
        for line in listing.splitlines():
            with self.subTest(line):
                perms, owner, _ = line.split(" ", 2)
                self.assertEqual(owner, "root:root")
                self.assertIn(perms, ("-rwxr-xr-x", "-rw-r--r--", "drwxr-xr-x"))

    def test_the_program_is_stripped_and_states_the_packages_version(self):
        program = self.installed(PROGRAM)
        sections = run("readelf", "--section-headers", "--wide", program)
        for unneeded in (".symtab", ".debug_info", ".comment"):
            self.assertNotIn(f" {unneeded} ", sections)
        version = run(program, "--version")
        self.assertTrue(version.startswith(f"orvane {self.tag('VERSION')} ("), version)
        with gzip.open(self.installed(MAN_PAGE), "rt") as f:
            self.assertTrue(f.readline().startswith(f'.TH orvane 6x "{self.tag("VERSION")} ('))

    def test_its_fields_are_those_of_the_changelog_and_the_distributions(self):
        version, maintainer, _, _ = debian_entries()[0]
        self.assertEqual(self.tag("NAME"), "orvane")
        self.assertEqual(self.tag("VERSION"), version)
        self.assertEqual(self.tag("LICENSE"), "MIT")
        # No Group tag, which both distributions dropped: rpm shows its stand-in.
        self.assertEqual(self.tag("GROUP"), "Unspecified")
        self.assertEqual(self.tag("PACKAGER"), maintainer)
        self.assertEqual(self.tag("ARCH"), "x86_64")
        self.assertRegex(self.tag("SUMMARY"), r"^[A-Z].*XScreenSaver$")
        self.assertIn("XScreenSaver hack", self.tag("DESCRIPTION"))

    def test_it_is_not_relocatable_and_marks_the_licence(self):
        # XScreenSaver finds its hacks only at their fixed paths: no prefix to move them by.
        self.assertEqual(self.query("--qf", "[%{PREFIXES}\n]").strip(), "")
        flags = dict(line.split(" ", 1)[::-1] for line in self.query(
            "--qf", "[%{FILEFLAGS:fflags} %{FILENAMES}\n]").splitlines())
        self.assertIn("l", flags["/usr/share/doc/orvane/copyright"], "%license")
        self.assertEqual(flags["/" + PROGRAM], "", "the program is no documentation")

    def test_it_needs_getimage_from_either_distribution_and_recommends_the_daemon(self):
        requires = self.query("--requires").splitlines()
        # Fedora's hacks get xscreensaver-getimage from xscreensaver-extras-base, openSUSE's from
        # xscreensaver-data.
        self.assertIn("(xscreensaver-extras-base or xscreensaver-data)", requires)
        for library in ("libc.so.6()(64bit)", "libxcb.so.1()(64bit)"):
            self.assertIn(library, requires)
        self.assertEqual(self.query("--recommends").split(), ["xscreensaver"])

    def test_its_changelog_holds_the_debian_changelogs_entries(self):
        assert_changelog_is_debians(self, self.query("--qf", CHANGELOG_FORMAT),
                                    self.tag("RELEASE"))

    def test_rpmlint_finds_nothing_to_report(self):
        result = subprocess.run(["rpmlint", "-c", RPMLINT_CONFIG, self.package],
                                capture_output=True, text=True, timeout=300)
        reports = [line for line in result.stdout.splitlines() if re.search(r": [EW]: ", line)]
        self.assertEqual(reports, [], result.stdout)
        self.assertIn(" 0 errors, 0 warnings", result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_the_desktop_entry_and_config_are_the_installed_ones(self):
        for path in (CONFIG, DESKTOP_ENTRY):
            with self.subTest(path), open(self.installed(path), "rb") as f:
                with open(os.path.join(REPO_ROOT, "src", "hack", "share",
                                       os.path.basename(path)), "rb") as source:
                    self.assertEqual(f.read(), source.read())
