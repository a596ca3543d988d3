"""cmake --install and the Debian package put orvane where XScreenSaver looks: the program in
/usr/libexec/xscreensaver, orvane.xml in /usr/share/xscreensaver/config, the man page in man6."""

import gzip
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

from linux_case import build_dir

PROGRAM = "usr/libexec/xscreensaver/orvane"
CONFIG = "usr/share/xscreensaver/config/orvane.xml"
MAN_PAGE = "usr/share/man/man6/orvane.6x.gz"


def install(destination):
    subprocess.run(["cmake", "--install", build_dir()], env=dict(os.environ, DESTDIR=destination),
                   check=True, capture_output=True, timeout=120)


class Install(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="orvane-install.")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def test_cmake_install_puts_the_files_where_xscreensaver_looks(self):
        install(self.folder)
        program = os.path.join(self.folder, PROGRAM)
        self.assertTrue(os.stat(program).st_mode & stat.S_IXOTH, "executable by everyone")
        result = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 0)
        with open(os.path.join(self.folder, CONFIG)) as f:
            self.assertIn('<screensaver name="orvane"', f.read())
        with gzip.open(os.path.join(self.folder, MAN_PAGE), "rt") as f:
            self.assertTrue(f.read().startswith(".TH orvane 6x"))
        files = {os.path.relpath(os.path.join(d, n), self.folder)
                 for d, _, names in os.walk(self.folder) for n in names}
        self.assertEqual(files, {PROGRAM, CONFIG, MAN_PAGE})

    def test_the_debian_package_holds_the_same(self):
        subprocess.run(["cpack", "-G", "DEB", "-B", self.folder, "--config",
                        os.path.join(build_dir(), "CPackConfig.cmake")], check=True,
                       capture_output=True, timeout=300)
        packages = [n for n in os.listdir(self.folder) if n.endswith(".deb")]
        self.assertEqual(len(packages), 1, packages)
        package = os.path.join(self.folder, packages[0])
        listing = subprocess.run(["dpkg-deb", "-c", package], check=True, capture_output=True,
                                 text=True).stdout
        paths = {line.split()[-1].lstrip("./") for line in listing.splitlines()
                 if not line.startswith("d")}
        self.assertEqual(paths, {PROGRAM, CONFIG, MAN_PAGE})
        fields = subprocess.run(["dpkg-deb", "-f", package, "Package", "Architecture", "Depends"],
                                check=True, capture_output=True, text=True).stdout
        self.assertIn("Package: orvane", fields)
        self.assertIn("libxcb1", fields)
        self.assertIn("libc6", fields)
