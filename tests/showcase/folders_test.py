#!/usr/bin/env python3
"""Any folder, any home: a checkout whose path has a space and the other characters a user's
folders have (an apostrophe, brackets, an ampersand, a letter beyond ASCII) builds the page
there, and make rpm packs there (rpmbuild itself cannot: on a small package of its own in the
native build's folder, which is what make rpm's recipe does differently there; hack_rpm holds
orvane's own package); a cache that cannot be written is said in one line, with where it was
and how to move it (XDG_CACHE_HOME), never a traceback: by make run's showcase and by the
benchmarks' prefix copy.

    PYTHONPATH=tests tests/showcase/folders_test.py
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from harness import REPO_ROOT

ODD_NAME = "Orvane's checkout (2) & ü"
RPM_FIXTURE = """cmake_minimum_required(VERSION 3.25)
project(orvane-fixture VERSION 1.0.0 LANGUAGES NONE)
install(FILES README.md DESTINATION share/orvane-fixture)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
include(CPack)
"""


def environment(**extra):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("MAKE", "MFLAGS", "ORVANE_REAP", "ORVANE_WINE_TEMPLATES"))}
    env.pop("DISPLAY", None)
    env.update(extra)
    return env


def copy_of_the_sources(folder):
    listing = subprocess.run(["git", "ls-files", "-z"], cwd=REPO_ROOT, check=True,
                             capture_output=True).stdout.decode().split("\0")
    for path in filter(None, listing):
        source = os.path.join(REPO_ROOT, path)
        if os.path.isfile(source):
            target = os.path.join(folder, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(source, target)
    return folder


def run(command, cwd, env, timeout=900):
    return subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          timeout=timeout)


class OddFolderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="orvane folders.")
        cls.checkout = copy_of_the_sources(os.path.join(cls.folder, ODD_NAME))
        cls.env = environment()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def build(self, preset, *targets):
        for command in (["cmake", "--preset", preset],
                        ["cmake", "--build", "--preset", preset, "-j", "2",
                         *([arg for t in targets for arg in ("--target", t)])]):
            done = run(command, self.checkout, self.env)
            self.assertEqual(done.returncode, 0, done.stdout[-4000:])

    def test_the_page_builds(self):
        self.build("web")
        for name in ("index.html", "storm.wasm", "sw.js", "desktop.jpg", "favicon.ico"):
            self.assertTrue(os.path.isfile(os.path.join(self.checkout, "build", "web", name)),
                            name)

    def test_make_rpm_packs_there(self):
        # A package of one file configured into the native build's folder; make rpm on it, the
        # native build taken as done.
        fixture = os.path.join(self.folder, "package")
        os.makedirs(fixture)
        with open(os.path.join(fixture, "CMakeLists.txt"), "w") as f:
            f.write(RPM_FIXTURE)
        shutil.copy(os.path.join(self.checkout, "README.md"), fixture)
        native = os.path.join(self.checkout, "build", "native")
        done = run(["cmake", "-S", fixture, "-B", native], self.checkout, self.env)
        self.assertEqual(done.returncode, 0, done.stdout[-4000:])
        done = run(["make", "-o", "deps", "-o", "native", "rpm"], self.checkout, self.env)
        self.assertEqual(done.returncode, 0, done.stdout[-4000:])
        self.assertNotIn("can't handle paths with spaces", done.stdout)
        packages = glob.glob(os.path.join(glob.escape(self.checkout), "build", "native",
                                          "package", "*.rpm"))
        self.assertEqual(len(packages), 1, done.stdout)
        # rpm reads quotes in a path of its command line: the package by its name alone.
        listing = run(["rpm", "-qlp", os.path.basename(packages[0])],
                      os.path.dirname(packages[0]), self.env)
        self.assertIn("/usr/share/orvane-fixture/README.md", listing.stdout.splitlines())
        self.assertEqual(glob.glob("/tmp/orvane-rpm.*"), [], "its temporary folder left")


class UnwritableCacheTest(unittest.TestCase):
    def test_said_in_one_line_with_where_and_how_to_move_it(self):
        with tempfile.TemporaryDirectory(prefix="orvane-cache.") as folder:
            # A folder under a file: it can never be made.
            blocked = os.path.join(folder, "file")
            open(blocked, "w").close()
            cache = os.path.join(blocked, "cache")
            env = environment(XDG_CACHE_HOME=cache)
            # A stand-in for the saver: the cache is wanted before it runs.
            cases = {
                "make run's showcase": ["tools/run.sh", os.path.join(REPO_ROOT, "LICENSE"),
                                        "--out", os.path.join(folder, "out")],
                "the benchmarks' prefix": [sys.executable, "-m", "harness.wineprefix", "copy",
                                           os.path.join(folder, "prefix")],
            }
            for name, command in cases.items():
                with self.subTest(name):
                    done = run(command, REPO_ROOT, dict(env, PYTHONPATH=os.path.join(
                        REPO_ROOT, "tests")), timeout=120)
                    self.assertNotEqual(done.returncode, 0, done.stdout)
                    self.assertNotIn("Traceback", done.stdout)
                    said = [line for line in done.stdout.splitlines() if cache in line]
                    self.assertEqual(len(said), 1, done.stdout)
                    self.assertIn("XDG_CACHE_HOME", said[0])
                    self.assertIn(os.path.join(cache, "orvane", "wine"), said[0])


if __name__ == "__main__":
    argparse.ArgumentParser(description=__doc__,
                            formatter_class=argparse.RawDescriptionHelpFormatter).parse_known_args()
    unittest.main(verbosity=2)
