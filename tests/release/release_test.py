#!/usr/bin/env python3
"""`make release` as a maintainer runs it, on the presets as make test has built them: twice,
each into a folder of its own, the folders checked to hold every file of the version (the built
files byte for byte, the page's install folder as a reproducible archive, the release notes
from CHANGELOG.md, SHA256SUMS that sha256sum accepts) and to be the same both times; then in
copies of the sources with the version raised, refused before anything is built, naming each
changelog that has no entry for it; refused with half of the signing variables, and the three
handed on to the build when given.

    PYTHONPATH=tests python3 tests/release/release_test.py
"""

import argparse
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest

from harness import REPO_ROOT
from harness.raised_version import copy_sources, raise_version, raised

BUILD = os.path.join(REPO_ROOT, "build")
PE_MACHINES = {"win64": 0x8664, "win32": 0x14C}


def make_release(tree, folder, *variables, path=None):
    """make release into folder, in the sources at tree: (exit code, what it printed). path:
    folders to look for programs in first."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("SIGN_")}
    if path:
        env["PATH"] = path + os.pathsep + env["PATH"]
    env.pop("SOURCE_DATE_EPOCH", None)
    env.pop("MAKEFLAGS", None)
    env.pop("MAKELEVEL", None)
    result = subprocess.run(["make", "release", f"RELEASE_DIR={folder}", "JOBS=4", *variables],
                            cwd=tree, env=env, capture_output=True, text=True, timeout=1200)
    return result.returncode, result.stdout + result.stderr


def version_of(tree):
    with open(os.path.join(tree, "CMakeLists.txt")) as f:
        return re.search(r"project\(Orvane VERSION ([0-9.]+)", f.read()).group(1)


def pe_machine(path):
    with open(path, "rb") as f:
        data = f.read(1024)
    pe = int.from_bytes(data[0x3C:0x40], "little")
    assert data[pe:pe + 4] == b"PE\0\0", path
    return int.from_bytes(data[pe + 4:pe + 6], "little")


class Release(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="orvane-release-test.")
        cls.version = version_of(REPO_ROOT)
        cls.dists, cls.said = [], []
        for run in ("first", "second"):
            dist = os.path.join(cls.folder, run, "dist")
            code, said = make_release(REPO_ROOT, dist)
            if code != 0:
                shutil.rmtree(cls.folder, True)
                raise AssertionError(f"make release failed ({code}):\n{said}")
            cls.dists.append(dist)
            cls.said.append(said)
        cls.dist = cls.dists[0]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, True)

    def at(self, name):
        return os.path.join(self.dist, name)

    def test_it_holds_every_file_of_the_version_as_built(self):
        v = self.version
        built = {
            f"Orvane-{v}-win64.scr": "win64/Orvane.scr",
            f"Orvane-{v}-win32.scr": "win32/Orvane.scr",
            f"OrvaneSetup-{v}.exe": "win64/OrvaneSetup.exe",
            f"orvane_{v}_amd64.deb": f"native/package/orvane_{v}_amd64.deb",
            f"orvane-{v}-1.x86_64.rpm": f"native/package/orvane-{v}-1.x86_64.rpm",
        }
        self.assertEqual(sorted(os.listdir(self.dist)), sorted(
            list(built) + [f"orvane-web-{v}.tar.gz", "RELEASE-NOTES.md", "SHA256SUMS"]))
        for name, path in built.items():
            with self.subTest(name):
                self.assertTrue(filecmp.cmp(self.at(name), os.path.join(BUILD, path),
                                            shallow=False), f"{name} is not build/{path}")
        for kind, machine in PE_MACHINES.items():
            self.assertEqual(pe_machine(self.at(f"Orvane-{v}-{kind}.scr")), machine, kind)
        self.assertEqual(subprocess.run(["dpkg-deb", "-f", self.at(f"orvane_{v}_amd64.deb"),
                                         "Version"], capture_output=True, text=True,
                                        check=True).stdout.strip(), v)
        self.assertEqual(subprocess.run(["rpm", "-qp", "--qf", "%{VERSION}",
                                         self.at(f"orvane-{v}-1.x86_64.rpm")],
                                        capture_output=True, text=True, check=True).stdout, v)

    def test_sha256sum_accepts_its_sums_of_every_other_file(self):
        with open(self.at("SHA256SUMS")) as f:
            listed = [line.split("  ", 1)[1].rstrip("\n") for line in f]
        self.assertEqual(sorted(listed), sorted(set(os.listdir(self.dist)) - {"SHA256SUMS"}))
        checked = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"],
                                 cwd=self.dist, capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(checked.stdout.count(": OK\n"), len(listed))

    def test_the_page_is_its_install_folder_in_a_reproducible_archive(self):
        site = os.path.join(self.folder, "site")
        subprocess.run(["cmake", "--install", os.path.join(BUILD, "web"), "--prefix", site],
                       check=True, capture_output=True)
        top = f"orvane-web-{self.version}"
        archive_path = self.at(f"{top}.tar.gz")
        with open(archive_path, "rb") as f:
            header = f.read(10)
        self.assertEqual(header[:3], b"\x1f\x8b\x08", "gzip")
        self.assertEqual(header[3] & 0x08, 0, "no file name in the gzip header")
        self.assertEqual(header[4:8], b"\0\0\0\0", "no time in the gzip header")
        when = int(subprocess.run(["dpkg-parsechangelog", "-l", os.path.join(
            REPO_ROOT, "debian", "changelog"), "-S", "Timestamp"],
            capture_output=True, text=True, check=True).stdout)
        with tarfile.open(archive_path) as archive:
            members = archive.getmembers()
            names = [m.name for m in members]
            self.assertEqual(names, sorted(names), "sorted")
            expected = {top} | {os.path.join(top, os.path.relpath(os.path.join(d, n), site))
                                for d, folders, files in os.walk(site) for n in folders + files}
            self.assertEqual(set(names), expected, "the install folder, nothing else")
            for member in members:
                with self.subTest(member.name):
                    self.assertEqual((member.mtime, member.uid, member.gid, member.uname,
                                      member.gname), (when, 0, 0, "", ""))
                    if member.isfile():
                        with open(os.path.join(site, os.path.relpath(member.name, top)),
                                  "rb") as f:
                            self.assertEqual(archive.extractfile(member).read(), f.read())

    def test_the_notes_are_the_changelogs_section_for_the_version(self):
        with open(os.path.join(REPO_ROOT, "CHANGELOG.md")) as f:
            changelog = f.read()
        ours = changelog.split(f"\n## [{self.version}]", 1)[1].split("\n## [", 1)[0]
        unreleased = changelog.split("\n## [Unreleased]", 1)[1].split("\n## [", 1)[0]
        with open(self.at("RELEASE-NOTES.md")) as f:
            notes = f.read()
        self.assertTrue(notes.startswith(f"# Orvane {self.version} "), notes[:80])
        items = [line for line in ours.splitlines() if line.startswith("- ")]
        self.assertTrue(items)
        for item in items:
            self.assertIn(item, notes)
        for item in [line for line in unreleased.splitlines() if line.startswith("- ")]:
            self.assertNotIn(item, notes, "the unreleased changes")

    def test_it_says_the_windows_files_are_unsigned(self):
        lines = [line for line in self.said[0].splitlines() if "unsigned" in line]
        self.assertEqual(lines, ["OrvaneSetup.exe, its uninstaller and both Orvane.scr are unsigned "
                                 "(no SIGN_PKCS12 given)"])

    def test_twice_the_same_files(self):
        first, second = (sorted(os.listdir(d)) for d in self.dists)
        self.assertEqual(first, second)
        for name in first:
            with self.subTest(name):
                self.assertTrue(filecmp.cmp(os.path.join(self.dists[0], name),
                                            os.path.join(self.dists[1], name), shallow=False))


class Refused(unittest.TestCase):
    """Each refusal comes before the build: a cmake first on the PATH notes that it was run,
    and fails at once, so that a release that wrongly goes on ends quickly too."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="orvane-release-refused.")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.programs = os.path.join(self.folder, "programs")
        os.makedirs(self.programs)
        self.built = os.path.join(self.folder, "built")
        with open(os.path.join(self.programs, "cmake"), "w") as f:
            f.write(f"#!/bin/sh\necho \"$@\" >> {self.built}\nexit 1\n")
        os.chmod(os.path.join(self.programs, "cmake"), 0o755)

    def refused(self, tree, dist, *variables):
        """make release's refusal: the one line that says it, once make has failed."""
        code, said = make_release(tree, dist, *variables, path=self.programs)
        self.assertEqual(code, 2, said)
        self.assertFalse(os.path.exists(self.built), "refused before the build")
        self.assertFalse(os.path.exists(dist))
        refusal = [line for line in said.splitlines() if line.startswith("make release: ")]
        self.assertEqual(len(refusal), 1, said)
        self.assertTrue(refusal[0].startswith("make release: refused: "), refusal[0])
        return refusal[0]

    def test_a_version_that_a_changelog_lacks(self):
        """The version raised in a copy of the sources, and each changelog given its entry or
        left as it was: every one left as it was is named, and only those, before anything is
        built."""
        version = raised(REPO_ROOT)[0]
        names = ["CHANGELOG.md", "debian/changelog", "rpm/orvane.recipe"]
        for lacking in (["CHANGELOG.md"], ["debian/changelog"], ["CHANGELOG.md", "debian/changelog"],
                        ["rpm/orvane.recipe"]):
            with self.subTest(lacking=lacking):
                folder = tempfile.mkdtemp(dir=self.folder)
                tree = copy_sources(folder)
                raise_version(tree, *raised(REPO_ROOT))
                for path in lacking:
                    shutil.copy(os.path.join(REPO_ROOT, path), os.path.join(tree, path))
                refusal = self.refused(tree, os.path.join(folder, "dist"))
                self.assertIn(f"no entry for {version}", refusal)
                for path in names:
                    (self.assertIn if path in lacking else self.assertNotIn)(path, refusal)

    def test_half_of_the_signing_variables(self):
        password = os.path.join(self.folder, "password")
        open(password, "w").close()
        for variables, named in [(["SIGN_PKCS12=" + password], "SIGN_PASSWORD_FILE"),
                                 (["SIGN_PASSWORD_FILE=" + password], "SIGN_PKCS12"),
                                 (["SIGN_PKCS12=" + password + ".missing",
                                   "SIGN_PASSWORD_FILE=" + password], "no such file")]:
            with self.subTest(variables):
                self.assertIn(named, self.refused(REPO_ROOT, os.path.join(self.folder, "dist"),
                                                  *variables))


class Signing(unittest.TestCase):
    def test_the_signing_variables_go_to_the_windows_build(self):
        """tools/release.py, as make release runs it, with a make first on the PATH that notes
        how it was run and fails: the three variables reach the build's make, on its command
        line and in its environment, and the line says what signs."""
        folder = tempfile.mkdtemp(prefix="orvane-release-signing.")
        self.addCleanup(shutil.rmtree, folder, True)
        certificate, password = (os.path.join(folder, n) for n in ("cert.p12", "password"))
        for path in (certificate, password):
            open(path, "w").close()
        programs = os.path.join(folder, "programs")
        os.makedirs(programs)
        noted = os.path.join(folder, "noted")
        with open(os.path.join(programs, "make"), "w") as f:
            f.write(f'#!/bin/sh\n{{ echo "$*"; env | grep ^SIGN_ | sort; }} > {noted}\nexit 1\n')
        os.chmod(os.path.join(programs, "make"), 0o755)
        signing = {"SIGN_PKCS12": certificate, "SIGN_PASSWORD_FILE": password,
                   "SIGN_TIMESTAMP_URL": "http://timestamp.example.com/"}
        env = dict(os.environ, PATH=programs + os.pathsep + os.environ["PATH"], **signing)
        result = subprocess.run([sys.executable, os.path.join(REPO_ROOT, "tools", "release.py"),
                                 "--dist", os.path.join(folder, "dist")], env=env,
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn(f"make release: signing the Windows files with {certificate}\n",
                      result.stdout)
        self.assertIn("make release: refused: the build failed", result.stdout)
        with open(noted) as f:
            arguments, *environment = f.read().splitlines()
        for name, value in signing.items():
            self.assertIn(f"{name}={value}", arguments.split())
            self.assertIn(f"{name}={value}", environment)
        self.assertIn("installer", arguments.split())


def main():
    argparse.ArgumentParser(description=__doc__,
                            formatter_class=argparse.RawDescriptionHelpFormatter).parse_args()
    result = unittest.TextTestRunner(verbosity=2).run(
        unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__]))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
