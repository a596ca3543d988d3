"""orvane runs where the distributions are: the built program asks for no glibc newer than 2.31
(Debian 11, Ubuntu 20.04) and no libstdc++ newer than GCC 10's, whatever glibc and GCC built
it. The dynamic linker refuses a program that names a symbol version its libraries lack, so the
versions the program names are what it needs."""

import platform
import re
import subprocess
import unittest

from hack.case import orvane_program

# The newest version of each library's symbols that the oldest systems have.
OLDEST = {"GLIBC": (2, 31), "GLIBCXX": (3, 4, 28)}
# Where the build starts the program through the first __libc_start_main (elsewhere the start
# file's own, which names the glibc that built it).
STARTS_ON_OLD_GLIBC = {"x86_64", "aarch64"}


def symbol_versions(program):
    """{(library, version tuple): [symbol, ...]} for every versioned symbol of the program's
    dynamic symbol table, as readelf reads it: "... UND clock_gettime@GLIBC_2.17 (3)"."""
    table = subprocess.run(["readelf", "--dyn-syms", "--wide", program], check=True,
                           capture_output=True, text=True, timeout=30).stdout
    versions = {}
    for line in table.splitlines():
        found = re.search(r"\s(\S+?)@+([A-Z]+)_([0-9.]+)", line)
        if found:
            name, library, number = found.groups()
            key = (library, tuple(int(n) for n in number.split(".")))
            versions.setdefault(key, []).append(name)
    return versions


class SymbolVersions(unittest.TestCase):
    @unittest.skipUnless(platform.machine() in STARTS_ON_OLD_GLIBC,
                         "the start file's glibc is the one that built the program")
    def test_no_glibc_or_libstdcxx_newer_than_the_oldest_systems_have(self):
        versions = symbol_versions(orvane_program())
        for library, oldest in OLDEST.items():
            named = sorted(v for lib, v in versions if lib == library)
            self.assertTrue(named, f"no {library} symbols read: not a dynamic program?")
            newest = named[-1]
            print(f"    {library}: {len(named)} versions, the newest "
                  f"{'.'.join(map(str, newest))}", flush=True)
            too_new = {f"{name}@{library}_{'.'.join(map(str, v))}"
                       for (lib, v), names in versions.items() if lib == library and v > oldest
                       for name in names}
            self.assertEqual(sorted(too_new), [],
                             f"needs a {library} newer than {'.'.join(map(str, oldest))}")

    def test_the_reader_sees_versions_past_the_bound(self):
        # The check's own reading, on a program that needs glibc 2.34: the shell, whose start
        # file names __libc_start_main@GLIBC_2.34 wherever glibc is 2.34 or newer.
        glibc = tuple(int(n) for n in platform.libc_ver()[1].split("."))
        if glibc < (2, 34):
            self.skipTest("the machine's glibc is older than 2.34")
        versions = symbol_versions("/bin/sh")
        self.assertIn(("GLIBC", (2, 34)), versions)
        self.assertIn("__libc_start_main", versions[("GLIBC", (2, 34))])
