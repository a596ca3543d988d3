"""A picture of the screen with pixel access, comparison and PNG/PPM files."""

import operator
import struct
import zlib
from array import array


class Frame:
    """width x height pixels, row by row from the top left, each an int 0xRRGGBB."""

    def __init__(self, width, height, pixels):
        if len(pixels) != width * height:
            raise ValueError("pixel count does not match the size")
        self.width = width
        self.height = height
        self.pixels = pixels

    # --- making frames --------------------------------------------------------------------------

    @classmethod
    def from_bgrx(cls, width, height, data):
        """From 32-bit little-endian pixels as X hands them out (blue, green, red, unused)."""
        buf = bytearray(data)
        buf[3::4] = bytes(width * height)  # the unused byte may hold anything
        pixels = array("I")
        pixels.frombytes(buf)
        return cls(width, height, pixels)

    @classmethod
    def from_rgb(cls, width, height, data):
        """From packed 8-bit red, green, blue triples."""
        buf = bytearray(width * height * 4)
        buf[0::4] = data[2::3]
        buf[1::4] = data[1::3]
        buf[2::4] = data[0::3]
        return cls.from_bgrx(width, height, buf)

    @classmethod
    def filled(cls, width, height, rgb):
        return cls(width, height, array("I", [_pack(rgb)]) * (width * height))

    @classmethod
    def load(cls, path):
        """Reads a binary PPM (P6, maxval 255), e.g. as written by `convert picture ppm:file`."""
        with open(path, "rb") as f:
            data = f.read()
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError(f"{path}: not an 8-bit binary PPM")
        width, height = int(fields[1]), int(fields[2])
        pos += 1
        return cls.from_rgb(width, height, data[pos:pos + width * height * 3])

    # --- looking at pixels ----------------------------------------------------------------------

    def value(self, x, y):
        return self.pixels[y * self.width + x]

    def pixel(self, x, y):
        """(red, green, blue) at x, y."""
        return _unpack(self.pixels[y * self.width + x])

    def crop(self, left, top, width, height):
        rows = array("I")
        for y in range(top, top + height):
            start = y * self.width + left
            rows.extend(self.pixels[start:start + width])
        return Frame(width, height, rows)

    def count(self, rgb):
        """How many pixels have exactly this colour."""
        return self.pixels.count(_pack(rgb))

    def colours(self):
        """The set of colours in the frame, as (r, g, b)."""
        return {_unpack(v) for v in set(self.pixels)}

    def __eq__(self, other):
        return (isinstance(other, Frame) and self.width == other.width
                and self.height == other.height and self.pixels == other.pixels)

    def differing_pixels(self, other):
        self._same_size(other)
        if self.pixels == other.pixels:
            return 0
        return sum(map(operator.ne, self.pixels, other.pixels))

    def fraction_differing(self, other):
        """Share of pixels, 0.0 to 1.0, whose colour differs from other's at the same place."""
        return self.differing_pixels(other) / (self.width * self.height)

    def rows_differing(self, other):
        """Indices of the rows that differ from other's."""
        self._same_size(other)
        w = self.width
        return [y for y in range(self.height)
                if self.pixels[y * w:(y + 1) * w] != other.pixels[y * w:(y + 1) * w]]

    def _same_size(self, other):
        if (self.width, self.height) != (other.width, other.height):
            raise ValueError(f"frames of different sizes: {self.width}x{self.height} and "
                             f"{other.width}x{other.height}")

    # --- bytes and files ------------------------------------------------------------------------

    def bgrx_bytes(self):
        return self.pixels.tobytes()

    def rgb_bytes(self):
        raw = self.pixels.tobytes()
        rgb = bytearray(self.width * self.height * 3)
        rgb[0::3] = raw[2::4]
        rgb[1::3] = raw[1::4]
        rgb[2::3] = raw[0::4]
        return bytes(rgb)

    def save(self, path):
        """Writes a PNG, or a PPM when the name ends in .ppm."""
        path = str(path)
        data = self._ppm() if path.endswith(".ppm") else self._png()
        with open(path, "wb") as f:
            f.write(data)
        return path

    def _ppm(self):
        return b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb_bytes()

    def _png(self):
        rgb = self.rgb_bytes()
        stride = self.width * 3
        raw = b"".join(b"\x00" + rgb[y * stride:(y + 1) * stride] for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def desktop_pattern(width, height):
    """A desktop picture in which every pixel of a screen up to 4096 x 4096 has its own colour:
    red is x mod 256, green y mod 256, blue holds x / 256 in its high and y / 256 in its low
    four bits. pattern_position() reads the place back from a colour, so a case can tell where
    a moved pixel came from."""
    if width > 4096 or height > 4096:
        raise ValueError("the pattern is unique up to 4096 x 4096 only")
    reds = bytes(x & 0xFF for x in range(width))
    blues = [bytes(((x >> 8) << 4) | band for x in range(width)) for band in range(16)]
    buf = bytearray(width * height * 4)
    for y in range(height):
        row = bytearray(width * 4)
        row[0::4] = blues[y >> 8]
        row[1::4] = bytes([y & 0xFF]) * width
        row[2::4] = reds
        buf[y * width * 4:(y + 1) * width * 4] = row
    return Frame.from_bgrx(width, height, buf)


def pattern_position(rgb):
    """The (x, y) at which desktop_pattern() has this colour."""
    r, g, b = rgb
    return ((b >> 4) << 8) | r, ((b & 0x0F) << 8) | g


def shifts(frame, step, top=0):
    """(x, y, dx, dy) on a grid of the frame: how far the desktop pixel shown at (x, y) is from
    its own place on desktop_pattern(). top is the frame's row on the screen, for a strip."""
    result = []
    for y in range(0, frame.height, step):
        for x in range(0, frame.width, step):
            px, py = pattern_position(frame.pixel(x, y))
            result.append((x, top + y, x - px, top + y - py))
    return result


def desktop_share(frame, near=16, step=8):
    """Share of a grid of the frame that shows desktop_pattern() from within near pixels of its
    own place: 1 for the desktop, high while the storm smears it, about 0 for any other
    picture (few colours of a picture land that close to the place they have on the pattern)."""
    grid = shifts(frame, step)
    return sum(1 for _, _, dx, dy in grid if abs(dx) <= near and abs(dy) <= near) / len(grid)


def _pack(rgb):
    r, g, b = rgb
    return (r << 16) | (g << 8) | b


def _unpack(value):
    return (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF
