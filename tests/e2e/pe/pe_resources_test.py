#!/usr/bin/env python3
"""The built Orvane.scr read back as Windows reads it: subsystem, imports, version block, icon
and manifest.

    pe_resources_test.py build/win64/Orvane.scr --machine x86_64
"""

import argparse
import os
import struct
import sys
import unittest
import xml.etree.ElementTree as ElementTree

from oldest_windows import IMPORT_LIST, latest, nt_version, reviewed_imports
# The ladder's own checks run with the file's.
from oldest_windows_test import OldestWindowsLadder  # noqa: F401
from pe_file import (RT_GROUP_ICON, RT_ICON, RT_MANIFEST, RT_VERSION,
                     SUBSYSTEM_WINDOWS_GUI, PeFile, parse_version_info, version_text)

# DLLs that every Windows from 95 on carries; anything else would have to travel beside the .scr.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll", "ole32.dll",
    "oleaut32.dll", "msimg32.dll", "msvcrt.dll", "comctl32.dll", "comdlg32.dll", "shlwapi.dll",
    "version.dll", "winmm.dll", "ntdll.dll",
}

SIZE_LIMIT = 256 * 1024
README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "docs",
                      "compatibility.md")

SCR = None
MACHINE = None


def readme_claim(build):
    """The oldest Windows that the README's table of files names for build/<build>/Orvane.scr."""
    with open(README, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) >= 3 and cells[0] == f"`build/{build}/Orvane.scr`":
                return cells[2]
    return None


class PeResources(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = PeFile.load(SCR)
        cls.resources = cls.pe.resources()

    def resource(self, kind, name):
        data = self.pe.resource(kind, name)
        self.assertIsNotNone(data, f"no resource of type {kind} named {name}; have "
                                   f"{sorted((k, n) for k, n, _ in self.resources)}")
        return data

    def test_file_name_machine_and_subsystem(self):
        self.assertEqual(os.path.basename(SCR), "Orvane.scr")
        self.assertEqual(self.pe.machine_name, MACHINE)
        self.assertEqual(self.pe.pe32_plus, MACHINE == "x86_64")
        self.assertEqual(self.pe.subsystem, SUBSYSTEM_WINDOWS_GUI)

    def test_a_lean_file_without_debug_information(self):
        size = os.path.getsize(SCR)
        print(f"\n{MACHINE} Orvane.scr: {size} bytes, {size / 1024:.1f} KiB of "
              f"{SIZE_LIMIT // 1024} KiB", file=sys.stderr)
        self.assertLessEqual(size, SIZE_LIMIT)
        debug = [name for name, *_ in self.pe.sections
                 if name.startswith(".debug") or name.startswith("/")]
        self.assertEqual(debug, [], "sections of debug information")

    def test_imports_are_reviewed_and_as_old_as_the_readme_says(self):
        listed = reviewed_imports()
        imported = self.pe.imported_functions()
        self.assertIn(("kernel32.dll", "ExitProcess"), imported)
        unknown = sorted(set(imported) - set(listed))
        self.assertEqual(unknown, [], f"imports missing from {os.path.basename(IMPORT_LIST)}")
        oldest = latest(listed[i] for i in imported)
        claim = readme_claim("win64" if MACHINE == "x86_64" else "win32")
        self.assertIsNotNone(claim, "the README names no oldest Windows for this file")
        self.assertEqual(f"Windows {oldest}", claim,
                         "the README's oldest Windows against the imports")
        newest_needed = sorted(i for i in imported if listed[i] == oldest)
        print(f"\n{MACHINE}: needs {claim}, for {newest_needed}", file=sys.stderr)
        # No newer subsystem than that Windows, or its loader would refuse the file.
        self.assertLessEqual(self.pe.subsystem_version, nt_version(oldest), "subsystem version")
        self.assertLessEqual(self.pe.os_version, nt_version(oldest), "operating system version")

    def test_imports_only_system_dlls(self):
        imported = self.pe.imported_dlls() + self.pe.delay_imported_dlls()
        self.assertIn("kernel32.dll", [d.lower() for d in imported])
        strangers = [d for d in imported if d.lower() not in SYSTEM_DLLS]
        self.assertEqual(strangers, [], "runtime DLLs that a bare Windows lacks")

    def test_version_fixed_part(self):
        fixed = parse_version_info(self.resource(RT_VERSION, 1))["fixed"]
        self.assertIsNotNone(fixed, "no fixed part")
        self.assertEqual(fixed["signature"], 0xFEEF04BD)
        self.assertEqual(version_text(fixed["file_version_ms"], fixed["file_version_ls"]),
                         "1.0.0.0")
        self.assertEqual(version_text(fixed["product_version_ms"], fixed["product_version_ls"]),
                         "1.0.0.0")
        self.assertEqual((fixed["file_flags_mask"], fixed["file_flags"]), (0, 0))
        self.assertEqual(fixed["file_os"], 4)  # VOS__WINDOWS32
        self.assertEqual((fixed["file_type"], fixed["file_subtype"]), (1, 0))  # VFT_APP

    def test_version_block_under_the_language_it_declares(self):
        languages = sorted(lang for kind, name, lang in self.resources if kind == RT_VERSION)
        self.assertEqual(languages, [0x0411])
        info = parse_version_info(self.resources[(RT_VERSION, 1, 0x0411)])
        self.assertEqual(info["translations"], [(0x0411, 1200)])

    def test_version_strings_and_translation(self):
        info = parse_version_info(self.resource(RT_VERSION, 1))
        self.assertEqual(list(info["strings"]), ["041104B0"])
        self.assertEqual(info["strings"]["041104B0"], {
            "CompanyName": "Telvik",
            "LegalTrademarks": "Orvane (Screen Saver)",
            "ProductName": "Orvane (Screen Saver)",
            "FileVersion": "1.00",
            "ProductVersion": "1.00",
            "InternalName": "Orvane",
            "OriginalFilename": "Orvane.scr",
        })
        self.assertEqual(info["translations"], [(0x0411, 1200)])

    def test_one_icon_group_with_one_32x32_256_colour_image(self):
        groups = sorted(n for k, n, _ in self.resources if k == RT_GROUP_ICON)
        self.assertEqual(groups, [1])
        group = self.resource(RT_GROUP_ICON, 1)
        reserved, kind, count = struct.unpack_from("<HHH", group)
        self.assertEqual((reserved, kind, count), (0, 1, 1))
        self.assertEqual(len(group), 6 + 14 * count)
        width, height, colours, _, planes, bits, size, image_id = struct.unpack_from(
            "<BBBBHHIH", group, 6)
        self.assertEqual((width, height), (32, 32))
        self.assertEqual(colours, 0, "a 256-colour entry writes 0 colours")
        self.assertEqual((planes, bits), (1, 8))
        self.assertEqual(image_id, 30001)

        image = self.resource(RT_ICON, 30001)
        self.assertEqual(len(image), size, "the group's byte count is the image's")
        header_size, bmp_width, bmp_height, bmp_planes, bmp_bits = struct.unpack_from(
            "<IiiHH", image)
        self.assertEqual(header_size, 40, "a BITMAPINFOHEADER image")
        self.assertEqual((bmp_width, bmp_height), (32, 64), "32 x 32, colour and mask rows")
        self.assertEqual((bmp_planes, bmp_bits), (1, 8))
        icons = sorted(n for k, n, _ in self.resources if k == RT_ICON)
        self.assertEqual(icons, [30001])

    def test_manifest_declares_dpi_awareness(self):
        manifest = ElementTree.fromstring(self.resource(RT_MANIFEST, 1))
        aware = manifest.findall(".//{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
                                 "dpiAware")
        self.assertEqual([e.text.strip().lower() for e in aware], ["true"])


def main():
    global SCR, MACHINE
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("scr")
    parser.add_argument("--machine", required=True, choices=["x86_64", "i686"])
    args, rest = parser.parse_known_args()
    SCR, MACHINE = args.scr, args.machine
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
