"""The Wine loader that the harness runs a Windows program with (harness.wineprefix.loader):
the 64-bit loader for a 64-bit program, which `wine` would hand to start.exe to be started a
second time, and `wine` for a 32-bit one and for anything that is not a Windows program; read
from the program's PE header, made here byte by byte.
"""

import os
import shutil
import tempfile
import unittest

from harness import wineprefix
from harness.runner import main_of_cases


def pe_file(machine, at=0x80, signature=b"PE\0\0"):
    """The start of a Windows program: the DOS header pointing at the PE header at `at`."""
    head = bytearray(at + 24)
    head[0:2] = b"MZ"
    head[0x3c:0x40] = at.to_bytes(4, "little")
    head[at:at + 4] = signature
    head[at + 4:at + 6] = machine.to_bytes(2, "little")
    return bytes(head)


class TheLoader(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="orvane-loader-test.")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def test_each_program(self):
        wine64 = os.access(wineprefix.WINE64, os.X_OK)
        # (what, the file's bytes or None for no file, its machine, the loader)
        cases = [
            ("a 64-bit program", pe_file(0x8664), 0x8664,
             wineprefix.WINE64 if wine64 else "wine"),
            ("a 64-bit program, its PE header further on", pe_file(0x8664, at=0x400), 0x8664,
             wineprefix.WINE64 if wine64 else "wine"),
            ("a 32-bit program", pe_file(0x14C), 0x14C, "wine"),
            ("a DOS program", pe_file(0x8664, signature=b"NE\0\0"), None, "wine"),
            ("a file cut short", pe_file(0x8664)[:0x3e], None, "wine"),
            ("a PE header past the end", pe_file(0x8664)[:0x84], None, "wine"),
            ("a text", b"#!/bin/sh\n", None, "wine"),
            ("no file", None, None, "wine"),
        ]
        for i, (what, data, machine, loader) in enumerate(cases):
            with self.subTest(what):
                path = os.path.join(self.folder, f"{i}.exe")
                if data is not None:
                    with open(path, "wb") as f:
                        f.write(data)
                self.assertEqual(wineprefix.machine(path), machine)
                self.assertEqual(wineprefix.loader(path), loader)

    def test_debian_installs_the_64_bit_loader(self):
        # What tools/install-deps.sh installs (wine64): without it every 64-bit program would
        # go through start.exe again.
        self.assertTrue(os.access(wineprefix.WINE64, os.X_OK), wineprefix.WINE64)


if __name__ == "__main__":
    main_of_cases(__doc__)
