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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pe_file import (RT_GROUP_ICON, RT_ICON, RT_MANIFEST, RT_VERSION,  # noqa: E402
                     SUBSYSTEM_WINDOWS_GUI, PeFile, parse_version_info, version_text)

# DLLs that every Windows from 95 on carries; anything else would have to travel beside the .scr.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll", "ole32.dll",
    "oleaut32.dll", "msimg32.dll", "msvcrt.dll", "comctl32.dll", "comdlg32.dll", "shlwapi.dll",
    "version.dll", "winmm.dll", "ntdll.dll",
}

SCR = None
MACHINE = None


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
