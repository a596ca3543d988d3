"""The README-sizes check (tools/readme-sizes.py) on a README text and built files of its own,
of known sizes: the sizes it finds and whose they are, and each fault it must name."""

import importlib.util
import os
import shutil
import subprocess
import tempfile
import unittest

from harness import REPO_ROOT
from harness.runner import main_of_cases

_spec = importlib.util.spec_from_file_location(
    "readme_sizes", os.path.join(REPO_ROOT, "tools", "readme-sizes.py"))
check = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check)

README = """# A program

| File | Size |
|---|---|
| `build/win64/Orvane.scr` | 1,000 bytes |
| `build/win32/Orvane.scr` | 900 bytes |

    make deb      # builds build/native/package/orvane_2.0.0_amd64.deb (DEB bytes)

The program, `/usr/libexec/xscreensaver/orvane` (123 bytes), and the
page: `index.html` (7 bytes), `desktop.jpg`
(64 bytes); the page's own files, 7 bytes.
"""


def write(path, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"x" * size)


class ReadmeSizes(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="orvane-readme-sizes.")
        self.addCleanup(shutil.rmtree, self.root, True)
        with open(os.path.join(self.root, "CMakeLists.txt"), "w") as f:
            f.write("project(Orvane VERSION 2.0.0 LANGUAGES CXX)\n")
        write(os.path.join(self.root, "build/win64/Orvane.scr"), 1000)
        write(os.path.join(self.root, "build/win32/Orvane.scr"), 900)
        write(os.path.join(self.root, "build/web/index.html"), 7)
        write(os.path.join(self.root, "build/web/desktop.jpg"), 64)
        for name in ("page.css", "storm-loader.js", "storm.js", "storm.wasm",
                     "manifest.webmanifest", "sw.js"):
            write(os.path.join(self.root, "build/web", name), 0)
        # A Debian package holding a program of 123 bytes.
        tree = os.path.join(self.root, "tree")
        write(os.path.join(tree, "usr/libexec/xscreensaver/orvane"), 123)
        os.makedirs(os.path.join(tree, "DEBIAN"))
        with open(os.path.join(tree, "DEBIAN", "control"), "w") as f:
            f.write("Package: orvane\nVersion: 2.0.0\nArchitecture: amd64\n"
                    "Maintainer: A <a@example.com>\nDescription: a test\n")
        self.deb = os.path.join(self.root, "build/native/package/orvane_2.0.0_amd64.deb")
        os.makedirs(os.path.dirname(self.deb))
        subprocess.run(["dpkg-deb", "--root-owner-group", "-Zgzip", "--build", tree, self.deb],
                       check=True, capture_output=True)
        self.readme = README.replace("DEB", str(os.path.getsize(self.deb)))

    def test_each_size_belongs_to_the_nearest_name_before_it_in_its_paragraph(self):
        self.assertEqual([(name, size) for _, name, size in check.stated_sizes(self.readme)],
                         [("build/win64/Orvane.scr", 1000), ("build/win32/Orvane.scr", 900),
                          ("orvane_2.0.0_amd64.deb", os.path.getsize(self.deb)),
                          ("/usr/libexec/xscreensaver/orvane", 123), ("index.html", 7),
                          ("desktop.jpg", 64), ("the page's own files", 7)])

    def test_sizes_as_built_agree(self):
        self.assertEqual(check.mismatches(self.readme, self.root), ([], 7))

    def test_a_wrong_size_is_named_with_the_files_own(self):
        for built, size, expected in [
                ("build/win32/Orvane.scr", 901, "line 6: build/win32/Orvane.scr: the README says "
                                                "900 bytes, {root}/build/win32/Orvane.scr has 901"),
                ("build/web/desktop.jpg", 65, "line 12: desktop.jpg: the README says 64 bytes, "
                                              "{root}/build/web/desktop.jpg has 65"),
                ("build/web/sw.js", 1, "line 12: the page's own files: the README says 7 bytes, "
                                       + " + ".join(f"{{root}}/build/web/{name}" for name in (
                                           "index.html", "page.css", "storm-loader.js",
                                           "storm.js", "storm.wasm", "manifest.webmanifest",
                                           "sw.js")) + " has 8")]:
            with self.subTest(built):
                write(os.path.join(self.root, built), size)
                try:
                    self.assertEqual(check.mismatches(self.readme, self.root),
                                     ([expected.format(root=self.root)], 6))
                finally:
                    write(os.path.join(self.root, built), size - 1)

    def test_a_wrong_size_of_a_file_in_the_package_is_named(self):
        readme = self.readme.replace("(123 bytes)", "(124 bytes)")
        self.assertEqual(check.mismatches(readme, self.root),
                         ([f"line 10: /usr/libexec/xscreensaver/orvane: the README says 124 "
                           f"bytes, usr/libexec/xscreensaver/orvane in {self.deb} has 123"], 6))

    def test_a_missing_file_is_named(self):
        os.remove(os.path.join(self.root, "build/win64/Orvane.scr"))
        os.remove(self.deb)
        self.assertEqual(check.mismatches(self.readme, self.root), ([
            f"line 5: build/win64/Orvane.scr: {self.root}/build/win64/Orvane.scr is not there "
            f"(not built?)",
            f"line 8: orvane_2.0.0_amd64.deb: {self.deb} is not there (not built?)",
            f"line 10: /usr/libexec/xscreensaver/orvane: usr/libexec/xscreensaver/orvane in "
            f"{self.deb} is not there (not built?)"], 4))

    def test_a_size_with_no_name_before_it_in_its_paragraph_is_named(self):
        readme = self.readme + "\nThe rest, 17 bytes, `build/win64/Orvane.scr`.\n"
        self.assertEqual(check.mismatches(readme, self.root),
                         (["line 14: 17 bytes, but no file's name before it in its paragraph"], 7))

    def test_the_command_fails_on_a_mismatch_and_passes_without(self):
        readme = os.path.join(self.root, "README.md")
        for text, code in [(self.readme, 0), (self.readme.replace("7 bytes", "8 bytes"), 1)]:
            with self.subTest(code=code):
                with open(readme, "w") as f:
                    f.write(text)
                result = subprocess.run(
                    ["python3", os.path.join(REPO_ROOT, "tools", "readme-sizes.py"),
                     "--readme", readme, "--root", self.root], capture_output=True, text=True)
                self.assertEqual(result.returncode, code, result.stderr)


if __name__ == "__main__":
    main_of_cases(__doc__)
