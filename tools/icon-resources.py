#!/usr/bin/env python3
"""Splits an .ico file into the two raw resources of an icon group with a fixed image id.

    icon-resources.py ICON IMAGE_ID OUT_IMAGE OUT_GROUP

The resource compiler's ICON statement numbers the images itself; the program's icon image
must carry its own identifier, so the group directory (GRPICONDIR) and the image (RT_ICON)
are written here and included as raw resources.
"""
import argparse
import struct
import sys


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("icon", help="the .ico file, with one image")
    p.add_argument("image_id", type=int, help="the resource id of its image")
    p.add_argument("out_image", help="the RT_ICON resource to write")
    p.add_argument("out_group", help="the RT_GROUP_ICON resource to write")
    args = p.parse_args()
    icon_path, image_id = args.icon, args.image_id
    out_image, out_group = args.out_image, args.out_group
    data = open(icon_path, "rb").read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1 or count != 1:
        sys.exit(f"{icon_path}: expected an icon file with exactly one image")
    width, height, colors, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
    with open(out_image, "wb") as f:
        f.write(data[offset:offset + size])
    with open(out_group, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHIH", width, height, colors, 0, planes, bits, size, image_id))


if __name__ == "__main__":
    main()
