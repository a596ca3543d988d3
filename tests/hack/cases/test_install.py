"""cmake --install and the Debian package put orvane where XScreenSaver looks: the program in
/usr/libexec/xscreensaver, orvane.xml in /usr/share/xscreensaver/config, the man page in man6,
the desktop entry where MATE's saver finds the hacks, and the copyright and changelog that every
Debian package carries. The package is one that lintian finds nothing to say about, the same
from any build of the same sources, with the program stripped, as cmake --install --strip
installs it (a plain install leaves stripping to the packager). The uninstall target takes away
what cmake --install put in place, and nothing else."""

import configparser
import gzip
import hashlib
import os
import shutil
import stat
import subprocess
import tarfile
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from hack.case import build_dir
from harness import REPO_ROOT

PROGRAM = "usr/libexec/xscreensaver/orvane"
CONFIG = "usr/share/xscreensaver/config/orvane.xml"
MAN_PAGE = "usr/share/man/man6/orvane.6x.gz"
DESKTOP_ENTRY = "usr/share/applications/screensavers/orvane.desktop"
COPYRIGHT = "usr/share/doc/orvane/copyright"
CHANGELOG = "usr/share/doc/orvane/changelog.gz"
FILES = {PROGRAM, CONFIG, MAN_PAGE, DESKTOP_ENTRY, COPYRIGHT, CHANGELOG}


def run(*command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=300,
                          **kwargs).stdout


def files_under(folder):
    return {os.path.relpath(os.path.join(d, n), folder)
            for d, _, names in os.walk(folder) for n in names}


def parents(path):
    """The folders a relative path lies in: "a/b/c" lies in "a/b" and "a"."""
    found = []
    while os.path.dirname(path):
        path = os.path.dirname(path)
        found.append(path)
    return found


def sections(program):
    """The names of the ELF file's sections."""
    table = run("readelf", "--section-headers", "--wide", program)
    return {line.split("]", 1)[1].split()[0] for line in table.splitlines()
            if line.lstrip().startswith("[") and "]" in line and line.split("]", 1)[1].split()}


def ar_members(path):
    """(name, time) of each member of an ar archive, as its headers give them."""
    members = []
    with open(path, "rb") as f:
        assert f.read(8) == b"!<arch>\n"
        while header := f.read(60):
            name, when, size = header[:16], header[16:28], header[48:58]
            members.append((name.decode().strip().rstrip("/"), int(when)))
            f.seek(int(size) + int(size) % 2, os.SEEK_CUR)
    return members


def changelog_time():
    """The time of the changelog's latest entry, in seconds since 1970, as dpkg reads it."""
    changelog = os.path.join(REPO_ROOT, "debian", "changelog")
    return int(run("dpkg-parsechangelog", "-l", changelog, "-S", "Timestamp").strip())


class Install(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="orvane-install.")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def test_cmake_install_puts_the_files_where_xscreensaver_looks(self):
        run("cmake", "--install", build_dir(), env=dict(os.environ, DESTDIR=self.folder))
        program = os.path.join(self.folder, PROGRAM)
        self.assertTrue(os.stat(program).st_mode & stat.S_IXOTH, "executable by everyone")
        result = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 0)
        with open(os.path.join(self.folder, CONFIG)) as f:
            self.assertIn('<screensaver name="orvane"', f.read())
        with gzip.open(os.path.join(self.folder, MAN_PAGE), "rt") as f:
            self.assertTrue(f.read().startswith(".TH orvane 6x"))
        self.assertEqual(files_under(self.folder), FILES)

    def test_the_uninstall_target_removes_what_the_install_put_in_place(self):
        """Into an empty folder, nothing left. The folders that were there before stay, even
        empty, and so do the files of others, there before or put since into a folder that the
        install made, with their folders."""
        empty = "usr/share/applications/screensavers/"
        other = ["usr/share/man/man6/other.6x.gz", "usr/libexec/xscreensaver/.other"]
        for before, after in [([], []), ([empty], []), (other[:1], other[1:])]:
            left = before + after
            with self.subTest(left=left):
                folder = tempfile.mkdtemp(prefix="orvane-uninstall.")
                self.addCleanup(shutil.rmtree, folder, True)
                env = dict(os.environ, DESTDIR=folder)

                def add(paths):
                    for path in paths:
                        os.makedirs(os.path.dirname(os.path.join(folder, path)), exist_ok=True)
                        if not path.endswith("/"):
                            open(os.path.join(folder, path), "w").close()
                add(before)
                run("cmake", "--install", build_dir(), env=env)
                add(after)
                files = {p for p in left if not p.endswith("/")}
                self.assertEqual(files_under(folder), FILES | files)
                run("cmake", "--build", build_dir(), "--target", "uninstall", env=env)
                self.assertEqual(files_under(folder), files)
                folders = {os.path.relpath(d, folder) for d, _, _ in os.walk(folder)} - {"."}
                self.assertEqual(folders, {f for p in left for f in parents(p + "x" if p.endswith("/") else p)})


class PackageCase(unittest.TestCase):
    """One package that cpack's GENERATOR builds from the build's own configuration, in a folder
    of the class's own, which unpack() then opens."""

    GENERATOR = None

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="orvane-package.")
        cls.addClassCleanup(shutil.rmtree, cls.folder, True)
        run("cpack", "-G", cls.GENERATOR, "-B", cls.folder, "--config",
            os.path.join(build_dir(), "CPackConfig.cmake"))
        suffix = "." + cls.GENERATOR.lower()
        packages = [n for n in os.listdir(cls.folder) if n.endswith(suffix)]
        assert len(packages) == 1, packages
        cls.package = os.path.join(cls.folder, packages[0])
        cls.unpack()


class DebianPackage(PackageCase):
    """The Debian package and its unpacked files."""

    GENERATOR = "DEB"

    @classmethod
    def unpack(cls):
        cls.unpacked = os.path.join(cls.folder, "unpacked")
        run("dpkg-deb", "-x", cls.package, cls.unpacked)

    def field(self, name):
        return run("dpkg-deb", "-f", self.package, name).strip()

    def shipped(self, path):
        return os.path.join(self.unpacked, path)

    def test_the_package_holds_the_same_files_as_the_install(self):
        self.assertEqual(files_under(self.unpacked), FILES)

    def test_its_fields_place_it_beside_xscreensavers_hacks(self):
        self.assertEqual(self.field("Package"), "orvane")
        self.assertEqual(self.field("Section"), "x11")
        self.assertEqual(self.field("Priority"), "optional")
        depends = [d.split()[0] for d in self.field("Depends").split(", ")]
        # xscreensaver-data holds xscreensaver-getimage, which gives the hacks their picture.
        for package in ["libc6", "libxcb1", "xscreensaver-data"]:
            self.assertIn(package, depends)
        self.assertEqual(self.field("Recommends"), "xscreensaver")

    def test_lintian_finds_nothing_to_report(self):
        # Errors and warnings, and the info and pedantic notes too: hardening, stripped sections.
        result = subprocess.run(["lintian", "--info", "--pedantic", "--fail-on",
                                 "error,warning,info,pedantic", self.package],
                                capture_output=True, text=True, timeout=300)
        tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:", "I:", "P:")]
        self.assertEqual(tags, [], result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_the_desktop_entry_runs_the_shipped_program_on_the_savers_window(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.shipped(DESKTOP_ENTRY))
        fields = entry["Desktop Entry"]
        self.assertEqual(fields["Type"], "Application")
        self.assertEqual(fields["TryExec"], "/" + PROGRAM)
        self.assertEqual(fields["Exec"], "/" + PROGRAM + " --root")
        self.assertIn("Screensaver", fields["Categories"].split(";"))
        label = ElementTree.parse(self.shipped(CONFIG)).getroot().get("_label")
        self.assertEqual(fields["Name"], label, "the name the settings dialog shows")
        result = subprocess.run(["desktop-file-validate", self.shipped(DESKTOP_ENTRY)],
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 0, result.stdout)
        complaints = [line for line in result.stdout.splitlines()
                      if " error: " in line or " warning: " in line]
        self.assertEqual(complaints, [])

    def test_the_copyright_is_machine_readable(self):
        with open(self.shipped(COPYRIGHT)) as f:
            paragraphs = f.read().split("\n\n")
        self.assertEqual(paragraphs[0].splitlines()[0], "Format: "
                         "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        files = [p for p in paragraphs if p.startswith("Files: *\n")]
        self.assertEqual(len(files), 1, "one paragraph for all files")
        self.assertIn("\nCopyright: 2026 Telvik\n", files[0] + "\n")
        licence = files[0].split("License: ")[1].split("\n")[0]
        self.assertTrue(any(p.startswith(f"License: {licence}\n ") for p in paragraphs),
                        f"the text of {licence}")

    def test_cmake_install_leaves_stripping_to_the_packager_and_strips_when_asked(self):
        """A plain install keeps the symbols and debug information for dh_strip and
        find-debuginfo; `cmake --install --strip` strips as the package does, byte for byte."""
        unneeded = {".symtab", ".comment", ".note"}
        for options, stripped in [((), False), (("--strip",), True)]:
            with self.subTest(options=options):
                installed = tempfile.mkdtemp(prefix="orvane-install.")
                self.addCleanup(shutil.rmtree, installed, True)
                run("cmake", "--install", build_dir(), *options,
                    env=dict(os.environ, DESTDIR=installed))
                program = os.path.join(installed, PROGRAM)
                found = sections(program)
                debug = {n for n in found if n.startswith(".debug")}
                if stripped:
                    self.assertEqual(found & unneeded | debug, set(), "stripped as packaged")
                    with open(program, "rb") as a, open(self.shipped(PROGRAM), "rb") as b:
                        self.assertEqual(a.read(), b.read(), "the packaged program")
                    print(f"    installed program, stripped: {os.path.getsize(program)} bytes",
                          flush=True)
                else:
                    self.assertIn(".symtab", found)
                    self.assertIn(".debug_info", debug)
                    print(f"    installed program: {os.path.getsize(program)} bytes", flush=True)

    def test_the_changelog_names_the_packages_version_and_maintainer(self):
        changelog = os.path.join(self.folder, "changelog")
        with gzip.open(self.shipped(CHANGELOG), "rb") as packed, open(changelog, "wb") as plain:
            plain.write(packed.read())
        for name, field in [("Source", "Package"), ("Version", "Version"),
                            ("Maintainer", "Maintainer")]:
            latest = run("dpkg-parsechangelog", "-l", changelog, "-S", name).strip()
            self.assertEqual(latest, self.field(field), name)


class ReproduciblePackage(unittest.TestCase):
    """The same sources built twice, in two build folders of their own one after the other, give
    the same package byte for byte, every time in it the changelog's latest entry's."""

    def build_package(self, folder):
        build = os.path.join(folder, "build")
        env = dict(os.environ)
        env.pop("SOURCE_DATE_EPOCH", None)  # the package's own time, not one given from outside
        # Only what the package holds is built: its install needs nothing else.
        run("cmake", "--preset", "native", "-B", build, "-DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON",
            cwd=REPO_ROOT, env=env)
        run("cmake", "--build", build, "-j8", "--target", "orvane", "orvane_man", env=env)
        run("cpack", "-G", "DEB", "-B", os.path.join(folder, "package"), cwd=build, env=env)
        packages = [n for n in os.listdir(os.path.join(folder, "package")) if n.endswith(".deb")]
        self.assertEqual(len(packages), 1, packages)
        return os.path.join(folder, "package", packages[0])

    def test_two_builds_give_the_same_package(self):
        packages = []
        for build in range(2):
            folder = tempfile.mkdtemp(prefix=f"orvane-build{build}.")
            self.addCleanup(shutil.rmtree, folder, True)
            packages.append(self.build_package(folder))
        digests = []
        for package in packages:
            with open(package, "rb") as f:
                digests.append(hashlib.sha256(f.read()).hexdigest())
            print(f"    {os.path.getsize(package)} bytes, sha256 {digests[-1]}", flush=True)
        self.assertEqual(digests[0], digests[1], "two builds, two packages")

        # Every time in it, of the archive's members and of every file and folder in them.
        when = changelog_time()
        members = ar_members(packages[0])
        self.assertEqual([name for name, _ in members],
                         ["debian-binary", "control.tar.gz", "data.tar.gz"])
        self.assertEqual({name: t for name, t in members if t != when}, {}, "the members' times")
        unpacked = tempfile.mkdtemp(prefix="orvane-members.")
        self.addCleanup(shutil.rmtree, unpacked, True)
        run("ar", "x", os.path.abspath(packages[0]), cwd=unpacked)
        times = {}
        for member in ("control.tar.gz", "data.tar.gz"):
            with open(os.path.join(unpacked, member), "rb") as f:
                header = f.read(8)
            self.assertEqual(int.from_bytes(header[4:8], "little"), 0, f"{member}: gzip time")
            with tarfile.open(os.path.join(unpacked, member)) as archive:
                times.update({f"{member}:{m.name}": m.mtime for m in archive.getmembers()})
        wrong = {name: t for name, t in times.items() if t != when}
        self.assertEqual(wrong, {}, f"times other than the changelog's {when}")
