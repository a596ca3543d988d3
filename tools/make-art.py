#!/usr/bin/env python3
"""Generates every picture that Orvane.scr carries.

Run from anywhere:

    python3 tools/make-art.py [--out FOLDER]

It writes into src/resources/art/, or FOLDER (the outputs are committed, so a
build never runs this script; `make test` makes them in a folder of its own and
compares them with the committed ones):

    skin_normal.bmp, skin_highlight.bmp, skin_pressed.bmp,
    skin_disable.bmp, skin_selected.bmp   the button skins, 64 x 25, 24-bit
    orvane.ico                            the program icon, 32 x 32, 256 colours
    hand.cur                              the link's hand cursor, 32 x 32, 1 bpp
    preview.jpg                           the preview picture, 152 x 112
    photo.jpg                             the dialog's photograph, 450 x 262

Only the Python 3 standard library is used; the two JPEGs are encoded by
cjpeg (Debian package libjpeg-turbo-progs) from PPM files in a temporary
directory.  Everything is procedural with fixed seeds and uses only integer
arithmetic, IEEE +-*/ and sqrt, so every run gives byte-identical files.
"""

import argparse
import math
import os
import random
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "src", "resources", "art")
CJPEG = ["cjpeg", "-baseline", "-quality", "92", "-optimize"]


# ---------------------------------------------------------------------------
# Small helpers
# ---------------------------------------------------------------------------

def hexrgb(text):
    """'#RRGGBB' -> (r, g, b)."""
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16))


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, v):
    t = clamp((v - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    """Linear blend of two colours (float tuples)."""
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def mix_int(a, b, t):
    """Blend of two integer colours, rounded half up."""
    return tuple(int(a[i] + (b[i] - a[i]) * t + 0.5) for i in range(3))


def fade(a, b, i, n):
    """Step i of n of a linear fade from a (i = 0) to b (i = n), exact at both ends."""
    return tuple((2 * (a[k] * (n - i) + b[k] * i) + n) // (2 * n) for k in range(3))


def sq(v):
    return v * v


def bump(x, centre, half):
    """A rounded bump: 1 at centre, 0 at distance half and beyond."""
    u = (x - centre) / half
    return 1.0 - u * u if -1.0 < u < 1.0 else 0.0


def to_byte(v):
    v = int(v + 0.5)
    return 0 if v < 0 else 255 if v > 255 else v


# ---------------------------------------------------------------------------
# Deterministic value noise (integer hash lattice, smooth interpolation)
# ---------------------------------------------------------------------------

def _hash(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 982451653) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return h / 4294967296.0


def noise(x, y, seed):
    ix = math.floor(x)
    iy = math.floor(y)
    fx = x - ix
    fy = y - iy
    fx = fx * fx * (3.0 - 2.0 * fx)
    fy = fy * fy * (3.0 - 2.0 * fy)
    a = _hash(ix, iy, seed)
    b = _hash(ix + 1, iy, seed)
    c = _hash(ix, iy + 1, seed)
    d = _hash(ix + 1, iy + 1, seed)
    top = a + (b - a) * fx
    bot = c + (d - c) * fx
    return top + (bot - top) * fy


def fbm(x, y, seed, octaves=5, gain=0.5, lacunarity=2.0):
    """Fractal sum of value noise, normalised to 0..1."""
    total = 0.0
    amp = 1.0
    norm = 0.0
    for o in range(octaves):
        total += amp * noise(x, y, seed + 101 * o)
        norm += amp
        amp *= gain
        x *= lacunarity
        y *= lacunarity
    return total / norm


def fbm1(x, seed, octaves=5):
    return fbm(x, 0.5, seed, octaves)


# ---------------------------------------------------------------------------
# File writers
# ---------------------------------------------------------------------------

def write_file(folder, name, data):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(data)
    print("wrote", os.path.relpath(path, ROOT), len(data), "bytes")


def bmp24(rows):
    """24-bit BI_RGB bitmap, bottom-up, rows padded to 4 bytes."""
    height = len(rows)
    width = len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        pixels += line
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + bytes(pixels)


def ico8(rows, palette, indices):
    """ICO with one 32 x 32, 8 bpp image and an all-opaque AND mask."""
    size = len(rows)
    xor = bytearray()
    for y in reversed(range(size)):
        xor += bytes(indices[y])
    and_stride = ((size + 31) // 32) * 4
    mask = b"\0" * (and_stride * size)
    pal = bytearray()
    for r, g, b in palette:
        pal += bytes((b, g, r, 0))
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + bytes(pal) + bytes(xor) + mask
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(image), 6 + 16)
    return head + entry + image


def cur1(art, hotspot):
    """CUR with one 32 x 32 monochrome image. art: strings of '.', '#' (black), 'o' (white)."""
    size = len(art)
    stride = 4
    xor = bytearray()
    andm = bytearray()
    for y in reversed(range(size)):
        xrow = 0
        arow = 0
        for x in range(size):
            ch = art[y][x]
            bit = 1 << (31 - x)
            if ch == "o":
                xrow |= bit
            elif ch == ".":
                arow |= bit
        xor += struct.pack(">I", xrow)
        andm += struct.pack(">I", arow)
    assert len(xor) == stride * size
    pal = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, len(xor) + len(andm), 0, 0, 2, 2)
    image = info + pal + bytes(xor) + bytes(andm)
    head = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return head + entry + image


def jpeg(rows, tmpdir, stem):
    """Encode float RGB rows as a baseline JPEG through cjpeg."""
    height = len(rows)
    width = len(rows[0])
    ppm = bytearray(b"P6\n%d %d\n255\n" % (width, height))
    for row in rows:
        for r, g, b in row:
            ppm += bytes((to_byte(r), to_byte(g), to_byte(b)))
    src = os.path.join(tmpdir, stem + ".ppm")
    with open(src, "wb") as f:
        f.write(ppm)
    return subprocess.run(CJPEG + [src], check=True, stdout=subprocess.PIPE).stdout


# ---------------------------------------------------------------------------
# Button skins, 64 x 25
# ---------------------------------------------------------------------------

SKIN_W = 64
SKIN_H = 25
OUTLINE = hexrgb("#003C74")
MARGIN = hexrgb("#ECE9D8")  # the dialog colour around the pressed and disabled frames

# Halo around the outline, blending into the dialog colour.
HALO_TOP = hexrgb("#E0DCC9")
HALO_TOP_MID = hexrgb("#DCD6C2")
HALO_BOTTOM = hexrgb("#F8F7F0")
HALO_BOTTOM_MID = hexrgb("#FAFAF6")
HALO_LEFT = hexrgb("#E2DECB")
HALO_RIGHT = hexrgb("#F0EEE0")
HALO_MID_X = range(32, 57)  # the slightly different stretch of the top and bottom halo

# Corner pixels of the outline in a frame w x h, as (u, v) from the frame's own
# top-left corner.  The outline turns through two blended pixels at each end of
# every edge; the right-hand and lower ends are a shade darker.
def outline_corners(w, h, outer_lu, outer_rd, inner_lu, inner_rd):
    r = w - 1
    b = h - 1
    return {
        # top-left
        (2, 1): outer_lu["tl_row"], (1, 2): outer_lu["tl_col"],
        (3, 1): inner_lu, (1, 3): inner_lu,
        # top-right
        (r - 3, 1): inner_rd, (r - 2, 1): outer_rd["tr_row"],
        (r - 1, 2): outer_lu["tr_col"], (r - 1, 3): inner_lu,
        # bottom-left
        (1, b - 3): inner_rd, (1, b - 2): outer_rd["bl_col"],
        (2, b - 1): outer_lu["bl_row"], (3, b - 1): inner_lu,
        # bottom-right
        (r - 1, b - 3): inner_rd, (r - 1, b - 2): outer_rd["br_col"],
        (r - 2, b - 1): outer_rd["br_row"], (r - 3, b - 1): inner_rd,
    }


BLUE_CORNERS = dict(
    outer_lu={"tl_row": hexrgb("#7A95A8"), "tl_col": hexrgb("#7A95A8"),
              "tr_col": hexrgb("#7B95A9"), "bl_row": hexrgb("#7D99AA")},
    outer_rd={"tr_row": hexrgb("#6788A0"), "bl_col": hexrgb("#6687A0"),
              "br_col": hexrgb("#6A8BA2"), "br_row": hexrgb("#6C8CA4")},
    inner_lu=hexrgb("#255783"),
    inner_rd=hexrgb("#164D7E"),
)


def blank_skin(colour):
    return [[colour] * SKIN_W for _ in range(SKIN_H)]


def draw_edges(img, x0, y0, x1, y1, colours, corner):
    """The straight parts of the edges of the rectangle (x0, y0) to (x1, y1), each stopping
    corner pixels short of its ends; colours are (top, bottom, left, right)."""
    top, bottom, left, right = colours
    for x in range(x0 + corner, x1 - corner + 1):
        img[y0][x] = top
        img[y1][x] = bottom
    for y in range(y0 + corner, y1 - corner + 1):
        img[y][x0] = left
        img[y][x1] = right


def draw_blue_frame(img, d):
    """Halo and rounded #003C74 outline of a frame inset by d pixels."""
    w = SKIN_W - 2 * d
    h = SKIN_H - 2 * d
    x0, y0 = d, d
    x1, y1 = d + w - 1, d + h - 1
    # halo ring
    for x in range(x0, x1 + 1):
        img[y0][x] = HALO_TOP_MID if x in HALO_MID_X else HALO_TOP
        img[y1][x] = HALO_BOTTOM_MID if x in HALO_MID_X else HALO_BOTTOM
    for y in range(y0 + 1, y1):
        img[y][x0] = HALO_LEFT
        img[y][x1] = HALO_RIGHT
    draw_edges(img, x0 + 1, y0 + 1, x1 - 1, y1 - 1, (OUTLINE,) * 4, 3)
    # rounded corners
    for (u, v), c in outline_corners(w, h, **BLUE_CORNERS).items():
        img[y0 + v][x0 + u] = c
    # the corner pixel itself belongs to the halo: a blend of its two halo neighbours
    img[y0 + 1][x0 + 1] = mix_int(HALO_TOP, HALO_LEFT, 0.5)
    img[y0 + 1][x1 - 1] = mix_int(HALO_TOP, HALO_RIGHT, 0.5)
    img[y1 - 1][x0 + 1] = mix_int(HALO_BOTTOM, HALO_LEFT, 0.5)
    img[y1 - 1][x1 - 1] = mix_int(HALO_BOTTOM, HALO_RIGHT, 0.5)


def soften_inner_corners(img, d, amount=0.3):
    """Anti-alias the pixel just inside each rounded corner towards the outline."""
    lo_x, hi_x = d + 2, SKIN_W - 3 - d
    lo_y, hi_y = d + 2, SKIN_H - 3 - d
    for x, y in ((lo_x, lo_y), (hi_x, lo_y), (lo_x, hi_y), (hi_x, hi_y)):
        img[y][x] = mix_int(img[y][x], OUTLINE, amount)


def glow_skin(rows_top, rows_bottom, left_cols, right_cols, face):
    """A skin of the common frame: inner glow two pixels wide, then the face.

    rows_top / rows_bottom: colours of rows 2, 3 and 21, 22 (across x 2..61).
    left_cols / right_cols: (top, bottom) fades of columns 2, 3 and 60, 61 over y 4..20.
    face(x, y): colour of the face, x 4..59, y 4..20.
    """
    img = blank_skin(HALO_TOP)
    draw_blue_frame(img, 0)
    for x in range(2, 62):
        img[2][x] = rows_top[0]
        img[3][x] = rows_top[1]
        img[21][x] = rows_bottom[0]
        img[22][x] = rows_bottom[1]
    for y in range(4, 21):
        for x, (top, bottom) in zip((2, 3, 60, 61), left_cols + right_cols):
            img[y][x] = fade(top, bottom, y - 4, 16)
        for x in range(4, 60):
            img[y][x] = face(x, y)
    soften_inner_corners(img, 0)
    return img


def skin_normal():
    white_fade = (hexrgb("#FDFDFC"), hexrgb("#ECEBE6"))
    return glow_skin(
        (hexrgb("#F3F3EE"), hexrgb("#F3F3EE")),
        (hexrgb("#E2DFD6"), hexrgb("#D6D0C5")),
        [white_fade, white_fade],
        [(hexrgb("#FBFBFA"), hexrgb("#E4E2DA")), (hexrgb("#F6F4F2"), hexrgb("#E0DDD4"))],
        lambda x, y: hexrgb("#F3F3EE"))


def skin_highlight():
    left = (hexrgb("#FEDF9A"), hexrgb("#F9B435"))
    right = (hexrgb("#FCD279"), hexrgb("#F8B535"))
    top, bottom = hexrgb("#FCFCFB"), hexrgb("#ECEBE6")
    return glow_skin(
        (hexrgb("#FFF0CF"), hexrgb("#FDD889")),
        (hexrgb("#F8B330"), hexrgb("#E59700")),
        [left, left], [right, right],
        lambda x, y: fade(top, bottom, y - 4, 16))


def skin_selected():
    left = (hexrgb("#B7D0F4"), hexrgb("#8BADE4"))
    right = (hexrgb("#B1CCF2"), hexrgb("#8BAFE5"))
    margin = hexrgb("#F3F3EE")
    top, bottom = hexrgb("#FCFCFB"), hexrgb("#F0F0EA")

    def face(x, y):
        if 7 <= x <= 58 and 4 <= y <= 19:
            return fade(top, bottom, y - 4, 15)
        return margin

    return glow_skin(
        (hexrgb("#CEE7FF"), hexrgb("#CEE7FF")),
        (hexrgb("#6982EE"), hexrgb("#6982EE")),
        [left, left], [right, right], face)


def skin_pressed():
    """The common frame one pixel smaller, sunken inside."""
    img = blank_skin(MARGIN)
    draw_blue_frame(img, 1)
    shadow_row, shadow_col = hexrgb("#D1CCC1"), hexrgb("#D8D5CB")
    light_row, light_col = hexrgb("#F2F1EE"), hexrgb("#E5E4DD")
    draw_edges(img, 3, 3, 60, 21, (shadow_row, light_row, shadow_col, light_col), 1)
    for y in range(4, 21):
        for x in range(4, 60):
            img[y][x] = hexrgb("#DCD8CF") if y == 4 else hexrgb("#EAE9E3") if y == 20 \
                else hexrgb("#E2E1D9")
    # inner corners: where the shadow and the light meet
    img[3][3] = shadow_row
    img[3][60] = mix_int(shadow_row, light_col, 0.5)
    img[21][3] = mix_int(light_row, shadow_col, 0.5)
    img[21][60] = light_row
    soften_inner_corners(img, 1)
    return img


def skin_disable():
    """Flat grey, with a lighter rounded outline."""
    img = blank_skin(MARGIN)
    inside = hexrgb("#F5F4EA")
    line = hexrgb("#C9C7BA")
    for y in range(2, 23):
        for x in range(2, 62):
            img[y][x] = inside
    draw_edges(img, 1, 1, 62, 23, (line,) * 4, 3)
    lu = hexrgb("#D8D5C7")
    rd = hexrgb("#D5D2C4")
    corners = outline_corners(
        SKIN_W, SKIN_H,
        outer_lu={"tl_row": lu, "tl_col": lu, "tr_col": lu, "bl_row": lu},
        outer_rd={"tr_row": rd, "bl_col": rd, "br_col": rd, "br_row": rd},
        inner_lu=hexrgb("#CBC9BC"), inner_rd=hexrgb("#CBC9BC"))
    for (u, v), c in corners.items():
        img[v][u] = c
    # just inside each corner: the diagonal pixel, its two neighbours, then the next one in
    diag, side, deep = hexrgb("#D8D6CA"), hexrgb("#EAE9DE"), hexrgb("#EEEDE2")
    for cx, sx in ((2, 1), (61, -1)):
        for cy, sy in ((2, 1), (22, -1)):
            img[cy][cx] = diag
            img[cy][cx + sx] = side
            img[cy + sy][cx] = side
            img[cy + sy][cx + sx] = deep
    return img


# ---------------------------------------------------------------------------
# Program icon, 32 x 32, 256 colours
# ---------------------------------------------------------------------------

def median_cut(colours, count):
    """colours: {rgb: weight}.  Returns at most count palette colours."""
    boxes = [sorted(colours.items())]
    while len(boxes) < count:
        best = None
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            spans = [max(c[0][k] for c in box) - min(c[0][k] for c in box) for k in range(3)]
            key = (max(spans), sum(w for _, w in box), -i)
            if best is None or key > best[0]:
                best = (key, i, spans.index(max(spans)))
        if best is None:
            break
        _, i, axis = best
        box = sorted(boxes[i], key=lambda c: (c[0][axis], c[0]))
        total = sum(w for _, w in box)
        acc = 0
        cut = 1
        for j, (_, w) in enumerate(box[:-1]):
            acc += w
            cut = j + 1
            if acc * 2 >= total:
                break
        boxes[i:i + 1] = [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        total = sum(w for _, w in box)
        palette.append(tuple((sum(c[k] * w for c, w in box) * 2 + total) // (2 * total)
                             for k in range(3)))
    return palette


def icon_scene(x, y):
    """Colour of the icon landscape at a point, x and y in pixels (0..32)."""
    # sky: deep blue at the top, lighter towards the horizon
    t = clamp(y / 20.0)
    sky = mix((22, 62, 170), (96, 156, 232), t)
    # wind-blown streaks of cloud, long and thin, with tails to the left
    streaks = (
        # (centre x, centre y, half length, half thickness, slope)
        (19.0, 4.2, 12.0, 1.25, -0.04),
        (9.0, 8.6, 9.5, 1.05, -0.03),
        (23.0, 11.2, 8.5, 0.95, -0.02),
        (12.5, 15.0, 11.0, 0.85, -0.015),
        (28.0, 17.4, 6.0, 0.7, 0.0),
    )
    cloud = 0.0
    for cx, cy, hl, ht, slope in streaks:
        u = (x - cx) / hl
        if u <= -1.0 or u >= 1.0:
            continue
        # thicker towards the right-hand head, tapering into a tail on the left
        taper = (1.0 - u * u) * (0.55 + 0.45 * (u + 1.0) / 2.0)
        thick = ht * taper
        if thick <= 0.05:
            continue
        v = (y - (cy + slope * (x - cx))) / thick
        cloud = max(cloud, clamp(1.2 - v * v) * clamp(taper * 2.2))
    cloud = clamp(cloud)
    sky = mix(sky, (250, 252, 255), cloud * 0.97)
    # distant dark hills on the horizon
    hill = 20.6 - 1.4 * bump(x, 8.0, 11.0) - 0.9 * bump(x, 25.0, 9.0)
    field_top = 22.0 + 1.2 * (1.0 - sq((x - 20.0) / 18.0))
    if y < hill:
        return sky
    if y < field_top:
        return mix((30, 74, 62), (38, 92, 56), clamp((y - hill) / 3.0))
    # the field: bright green, darker towards the front, with sideways streaks
    t = clamp((y - field_top) / (32.0 - field_top))
    grass = mix((112, 190, 58), (44, 128, 34), t)
    band = noise(x / 9.0, y / 1.6, 77)
    grass = mix(grass, (150, 214, 86), clamp((band - 0.55) * 2.2) * (1.0 - t * 0.5))
    grass = mix(grass, (30, 100, 28), clamp((0.35 - band) * 2.0))
    return grass


def make_icon():
    size = 32
    ss = 4
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    c = icon_scene(px + (sx + 0.5) / ss, py + (sy + 0.5) / ss)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            row.append([a / (ss * ss) for a in acc])
        rows.append(row)
    # a thin darker frame so that the picture holds together on any background
    for py in range(size):
        for px in range(size):
            edge = px in (0, size - 1) or py in (0, size - 1)
            if edge:
                rows[py][px] = [c * 0.62 for c in rows[py][px]]
    rows = [[tuple(to_byte(c) for c in p) for p in row] for row in rows]
    weights = {}
    for row in rows:
        for p in row:
            weights[p] = weights.get(p, 0) + 1
    palette = sorted(weights) if len(weights) <= 256 else median_cut(weights, 256)
    lookup = {}
    indices = []
    for row in rows:
        line = []
        for p in row:
            if p not in lookup:
                lookup[p] = min(range(len(palette)),
                                key=lambda i: (sum((palette[i][k] - p[k]) ** 2 for k in range(3)), i))
            line.append(lookup[p])
        indices.append(line)
    palette = palette + [(0, 0, 0)] * (256 - len(palette))
    return rows, palette, indices


# ---------------------------------------------------------------------------
# Hand cursor, 32 x 32 monochrome, hot spot at the fingertip (12, 10)
# ---------------------------------------------------------------------------

HAND = [
    "................................",  # 0
    "................................",  # 1
    "................................",  # 2
    "................................",  # 3
    "................................",  # 4
    "................................",  # 5
    "................................",  # 6
    "................................",  # 7
    "................................",  # 8
    "................................",  # 9
    "...........###..................",  # 10 fingertip, hot spot (12, 10)
    "..........#ooo#.................",  # 11
    "..........#ooo#.................",  # 12
    "..........#ooo#.................",  # 13
    "..........#ooo#.................",  # 14
    "..........#ooo#.................",  # 15
    "..........#ooo###...............",  # 16
    "..........#ooo#oo###............",  # 17
    "..........#ooo#oo#oo###.........",  # 18
    "..........#ooo#oo#oo#oo#........",  # 19
    "...###....#ooo#oo#oo#oo#........",  # 20
    "..#ooo#...#oooooooooooo#........",  # 21
    "..#oooo#..#oooooooooooo#........",  # 22
    "...#oooo#.#oooooooooooo#........",  # 23
    "....#oooo##oooooooooooo#........",  # 24
    ".....#ooooooooooooooooo#........",  # 25
    "......#oooooooooooooooo#........",  # 26
    ".......#ooooooooooooooo#........",  # 27
    "........#ooooooooooooo#.........",  # 28
    ".........#oooooooooooo#.........",  # 29
    ".........#oooooooooooo#.........",  # 30
    ".........##############.........",  # 31
]
HAND_HOTSPOT = (12, 10)


# ---------------------------------------------------------------------------
# Storm smears: square blocks copied a few pixels sideways, as the saver does
# ---------------------------------------------------------------------------

def smear(rows, passes, block, seed, max_dx=3, tilt=0.25):
    """tilt: the share of blocks that also move one pixel up or down."""
    rng = random.Random(seed)
    height = len(rows)
    width = len(rows[0])
    for _ in range(passes):
        sx = rng.randrange(0, width - block + 1)
        sy = rng.randrange(0, height - block + 1)
        dx = -rng.randint(1, max_dx)
        dy = rng.choice((-1, 1)) if rng.random() < tilt else 0
        piece = [rows[sy + j][sx:sx + block] for j in range(block)]
        for j in range(block):
            ty = sy + dy + j
            if not 0 <= ty < height:
                continue
            for i in range(block):
                tx = sx + dx + i
                if 0 <= tx < width:
                    rows[ty][tx] = piece[j][i]


# ---------------------------------------------------------------------------
# Preview picture, 152 x 112: a landscape seen through the storm
# ---------------------------------------------------------------------------

def make_preview():
    w, h = 152, 112
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            row.append(preview_scene(x + 0.5, y + 0.5))
        rows.append(row)
    smear(rows, 320, 16, seed=1998)
    tear_away(rows, seed=4242)
    return rows


def preview_hills(x):
    rolling = 4.0 * (fbm1(x / 30.0, 311, 4) - 0.5) * 2.0 - 2.0 * noise(x / 9.0, 3.3, 17)
    knoll = 5.0 * smoothstep(40.0, 0.0, abs(x - 104.0)) + 3.0 * smoothstep(26.0, 0.0, abs(x - 36.0))
    return 64.0 + rolling - knoll


def preview_streaks(x, y):
    """0..1: long white streaks of cloud, drawn out sideways."""
    warp = noise(x / 60.0, y / 16.0, 5)
    n = fbm(x / 100.0, y / 4.0 + warp, 501, 3)
    ridge = 1.0 - abs(2.0 * n - 1.0)
    gaps = noise(x / 35.0, y / 10.0, 9)
    return smoothstep(0.58, 0.9, ridge) * smoothstep(0.18, 0.5, gaps)


def preview_scene(x, y):
    hills = preview_hills(x)
    if y < hills:
        # deep blue, a little lighter towards the horizon
        t = clamp(y / hills)
        sky = mix((10, 32, 124), (46, 90, 182), t * t)
        haze = noise(x / 50.0, y / 6.0, 41)
        sky = mix(sky, (120, 150, 215), smoothstep(0.55, 0.9, haze) * 0.35)
        streak = preview_streaks(x, y)
        sky = mix(sky, (250, 251, 255), streak * 0.96)
        # soft edge of the hills against the sky
        return mix((24, 36, 44), sky, clamp(hills - y))
    meadow_top = 69.0 + 1.5 * noise(x / 20.0, 9.1, 23)
    if y < meadow_top:
        t = clamp((y - hills) / (meadow_top - hills))
        return mix((18, 30, 36), (34, 72, 40), t * t)
    # the meadow, with sideways smears of lighter and darker grass
    t = clamp((y - meadow_top) / (112.0 - meadow_top))
    grass = mix((70, 142, 50), (44, 120, 36), t)
    grass = mix(grass, (104, 176, 64), smoothstep(0.0, 0.25, t) * (1.0 - t))
    warp = noise(x / 50.0, y / 12.0, 911)
    s = fbm(x / 70.0, y / 3.0 + warp, 907, 3)
    grass = mix(grass, (148, 204, 90), smoothstep(0.58, 0.78, s))
    grass = mix(grass, (28, 86, 30), smoothstep(0.42, 0.24, s) * 0.8)
    return grass


def tear_away(rows, seed):
    """Ragged white band along the left edge and the lower-left corner."""
    rng = random.Random(seed)
    h = len(rows)
    w = len(rows[0])
    paper = (250, 250, 248)
    edge = (214, 214, 210)
    # width of the band on each row: a few pixels, growing towards the bottom
    width = []
    cur = 4.0
    for y in range(h):
        cur += rng.uniform(-1.6, 1.6)
        cur = clamp(cur, 2.0, 8.0)
        extra = 0.0
        if y > h - 30:
            extra = sq((y - (h - 30)) / 30.0) * 34.0
        width.append(cur + extra)
    # height of the band along the bottom edge, fading out to the right
    height = []
    cur = 3.0
    for x in range(w):
        cur += rng.uniform(-1.2, 1.2)
        cur = clamp(cur, 1.0, 5.0)
        reach = clamp(1.0 - x / 64.0)
        height.append(cur * reach + reach * reach * 8.0)
    for y in range(h):
        for x in range(w):
            d = max(width[y] - x, height[x] - (h - 1 - y))
            if d >= 1.0:
                rows[y][x] = paper
            elif d > -1.0:
                rows[y][x] = mix(rows[y][x], edge if d < 0.2 else paper, (d + 1.0) / 2.0)


# ---------------------------------------------------------------------------
# The dialog's photograph, 450 x 262: a landscape against the setting sun
# ---------------------------------------------------------------------------

PHOTO_W, PHOTO_H = 450, 262
HORIZON = 206.0
SUN = (306.0, 199.0)


class Coverage:
    """Supersampled silhouette mask over the lower part of the photograph."""

    def __init__(self, top, ss=4):
        self.top = top
        self.ss = ss
        self.w = PHOTO_W * ss
        self.h = (PHOTO_H - top) * ss
        self.rows = [bytearray(self.w) for _ in range(self.h)]

    def sub(self, y):
        return (y - self.top) * self.ss

    def fill_span(self, sy, x0, x1):
        """Fill subrow sy between x0 and x1 given in photograph pixels."""
        if not 0 <= sy < self.h:
            return
        a = max(0, int(math.ceil(x0 * self.ss - 0.5)))
        b = min(self.w, int(math.floor(x1 * self.ss - 0.5)) + 1)
        if b > a:
            self.rows[sy][a:b] = b"\1" * (b - a)

    def subrow_y(self, sy):
        return self.top + (sy + 0.5) / self.ss

    def heightfield(self, height):
        """Fill everything below height(x)."""
        hs = [height((sx + 0.5) / self.ss) for sx in range(self.w)]
        for sy in range(self.h):
            y = self.subrow_y(sy)
            row = self.rows[sy]
            for sx in range(self.w):
                if y >= hs[sx]:
                    row[sx] = 1

    def polygon(self, pts):
        n = len(pts)
        ys = [p[1] for p in pts]
        lo = max(0, int(self.sub(min(ys))) - 1)
        hi = min(self.h, int(self.sub(max(ys))) + 2)
        for sy in range(lo, hi):
            y = self.subrow_y(sy)
            xs = []
            for i in range(n):
                x0, y0 = pts[i]
                x1, y1 = pts[(i + 1) % n]
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                self.fill_span(sy, xs[i], xs[i + 1])

    def ellipse(self, cx, cy, rx, ry):
        lo = max(0, int(self.sub(cy - ry)) - 1)
        hi = min(self.h, int(self.sub(cy + ry)) + 2)
        for sy in range(lo, hi):
            v = (self.subrow_y(sy) - cy) / ry
            if v * v < 1.0:
                half = rx * math.sqrt(1.0 - v * v)
                self.fill_span(sy, cx - half, cx + half)

    def rect(self, x0, y0, x1, y1):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])

    def line(self, x0, y0, x1, y1, width):
        dx, dy = x1 - x0, y1 - y0
        n = math.sqrt(dx * dx + dy * dy)
        ox, oy = -dy / n * width / 2.0, dx / n * width / 2.0
        self.polygon([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)])

    def value(self, x, y):
        """Coverage 0..1 of photograph pixel (x, y)."""
        if y < self.top:
            return 0.0
        ss = self.ss
        base = (y - self.top) * ss
        total = 0
        for j in range(ss):
            total += sum(self.rows[base + j][x * ss:(x + 1) * ss])
        return total / (ss * ss)


def conifer(cov, x, base, height, width, rng):
    """A spruce: a trunk and stacked, slightly ragged tiers."""
    cov.rect(x - 0.6, base - height * 0.2, x + 0.6, base + 2)
    tiers = max(4, int(height / 4.5))
    for i in range(tiers):
        t = i / (tiers - 1)
        y_bot = base - height * 0.12 - t * height * 0.78
        half = width * (1.0 - t * 0.85) * rng.uniform(0.85, 1.1)
        y_top = y_bot - height * 0.24
        cov.polygon([(x - half, y_bot), (x + half * rng.uniform(0.9, 1.1), y_bot),
                     (x + 0.3, y_top), (x - 0.3, y_top)])
    cov.polygon([(x - 0.9, base - height * 0.8), (x + 0.9, base - height * 0.8), (x, base - height)])


def round_tree(cov, x, base, height, width, rng):
    """A broad-leaved tree: a trunk and a crown of overlapping blobs."""
    cov.polygon([(x - 1.2, base + 2), (x + 1.2, base + 2), (x + 0.7, base - height * 0.5),
                 (x - 0.7, base - height * 0.5)])
    cov.line(x, base - height * 0.35, x + width * 0.35, base - height * 0.6, 0.9)
    cov.line(x, base - height * 0.4, x - width * 0.3, base - height * 0.62, 0.9)
    cov.ellipse(x, base - height * 0.66, width * 0.3, height * 0.2)
    placed = 0
    while placed < 34:
        a = rng.uniform(-1.0, 1.0)
        b = rng.uniform(-1.0, 1.0)
        if a * a + b * b > 1.0:
            continue
        placed += 1
        r = width * rng.uniform(0.08, 0.17)
        cx = x + a * (width * 0.5 - r)
        cy = base - height * 0.66 + b * (height * 0.32 - r)
        cov.ellipse(cx, cy, r * 1.15, r)


def house(cov, x, base):
    """A small farmhouse with a gabled roof, a chimney and a lean-to."""
    w, hw = 34.0, 13.0
    cov.rect(x, base - hw, x + w, base + 2)
    cov.polygon([(x - 2.5, base - hw), (x + w + 2.5, base - hw), (x + w - 6.0, base - hw - 10.0),
                 (x + 6.0, base - hw - 10.0)])
    cov.rect(x + w - 12.0, base - hw - 15.0, x + w - 8.5, base - hw - 5.0)
    cov.polygon([(x + w, base - 9.0), (x + w + 12.0, base - 5.0), (x + w + 12.0, base + 2),
                 (x + w, base + 2)])


def photo_ground(x):
    return 236.0 + 5.0 * (fbm1(x / 90.0, 1201, 4) - 0.5) * 2.0 + 1.2 * noise(x / 6.0, 7.7, 1203)


def photo_far_hills(x):
    ridge = 203.0 - 11.0 * (fbm1(x / 110.0, 1301, 5) - 0.35) * 1.6
    # a broad hill on the left and a lower one behind the sun
    if x < 200.0:
        ridge -= 12.0 * smoothstep(200.0, 60.0, x) * (1.0 - smoothstep(60.0, -20.0, x) * 0.3)
    return ridge


def make_photo():
    rng = random.Random(7311)
    top = 100
    far = Coverage(top)
    far.heightfield(photo_far_hills)
    near = Coverage(top)
    near.heightfield(photo_ground)
    # a row of spruces on the left, a farmstead with trees, a pole line, a lone tree
    for x, hgt in ((10, 52), (22, 44), (31, 60), (42, 47), (54, 38), (63, 30)):
        conifer(near, x + rng.uniform(-2, 2), photo_ground(x) + 1, hgt * rng.uniform(0.9, 1.1),
                hgt * 0.2, rng)
    round_tree(near, 112.0, photo_ground(112) + 1, 54.0, 50.0, rng)
    house(near, 134.0, photo_ground(150) + 1)
    round_tree(near, 190.0, photo_ground(190) + 1, 40.0, 34.0, rng)
    for x, hgt in ((206, 22), (214, 27), (221, 19)):
        conifer(near, x, photo_ground(x) + 1, hgt, hgt * 0.22, rng)
    poles = [(250.0, 40.0), (318.0, 36.0), (380.0, 33.0), (436.0, 31.0)]
    for px, ph in poles:
        base = photo_ground(px) + 1
        near.rect(px - 0.8, base - ph, px + 0.8, base + 2)
        near.rect(px - 5.0, base - ph + 3.0, px + 5.0, base - ph + 4.2)
    for (ax, ah), (bx, bh) in zip(poles, poles[1:]):
        ay, by = photo_ground(ax) + 1 - ah + 3.6, photo_ground(bx) + 1 - bh + 3.6
        for off in (-4.0, 4.0):
            pts = []
            for k in range(17):
                t = k / 16.0
                sag = 4.0 * t * (1.0 - t) * 3.0
                pts.append((ax + off + (bx - ax) * t, ay + (by - ay) * t + sag))
            for p, q in zip(pts, pts[1:]):
                near.line(p[0], p[1], q[0], q[1], 0.55)
    round_tree(near, 398.0, photo_ground(398) + 1, 60.0, 58.0, rng)
    conifer(near, 428.0, photo_ground(428) + 1, 34.0, 7.0, rng)
    # a few birds high over the fields
    for bx, by, span in ((262.0, 118.0, 4.0), (276.0, 111.0, 3.2), (251.0, 126.0, 2.6)):
        near.line(bx - span, by - span * 0.45, bx, by, 0.8)
        near.line(bx, by, bx + span, by - span * 0.55, 0.8)
    # grass tufts along the ground line
    for k in range(180):
        gx = rng.uniform(0, PHOTO_W)
        gy = photo_ground(gx) + 1.5
        lean = rng.uniform(-1.5, 1.5)
        near.line(gx, gy, gx + lean, gy - rng.uniform(2.0, 5.5), 0.6)

    # dense cloud field, stretched sideways, sampled with a margin for the lighting
    margin = 12
    cw, ch = PHOTO_W + 2 * margin, PHOTO_H + 2 * margin
    dens = []
    for j in range(ch):
        y = j - margin
        line = []
        for i in range(cw):
            x = i - margin
            n = fbm(x / 150.0, y / 42.0, 2001, 6)
            n2 = fbm(x / 40.0, y / 16.0, 2203, 3)
            cover = 0.7 - 0.58 * smoothstep(30.0, 190.0, y)
            line.append(clamp((n * 0.85 + n2 * 0.25 - (1.0 - cover) * 0.95) * 2.6))
        dens.append(line)

    grain = random.Random(99)
    rows = []
    for y in range(PHOTO_H):
        row = []
        for x in range(PHOTO_W):
            row.append(photo_pixel(x, y, dens, margin, far, near, grain))
        rows.append(row)
    return rows


def photo_sky(x, y):
    """The clear sky: dusk at the top, a glowing band at the horizon, the sun."""
    t = clamp(y / HORIZON)
    if t < 0.55:
        sky = mix((26, 24, 46), (104, 62, 86), t / 0.55)
    elif t < 0.82:
        sky = mix((104, 62, 86), (236, 128, 68), (t - 0.55) / 0.27)
    else:
        sky = mix((236, 128, 68), (255, 214, 128), (t - 0.82) / 0.18)
    dx = (x - SUN[0]) / 1.6
    dy = y - SUN[1]
    d2 = dx * dx + dy * dy
    halo = 1.0 / (1.0 + d2 / 900.0)
    sky = mix(sky, (255, 236, 170), halo * 0.8)
    wide = 1.0 / (1.0 + d2 / 9000.0)
    sky = mix(sky, (255, 190, 110), wide * 0.35)
    d = math.sqrt(sq(x - SUN[0]) + dy * dy)
    disc = clamp(10.5 - d)
    sky = mix(sky, (255, 252, 232), disc)
    return sky


def photo_pixel(x, y, dens, margin, far, near, grain):
    px, py = x + 0.5, y + 0.5
    col = photo_sky(px, py)
    d = dens[y + margin][x + margin]
    if d > 0.0:
        # light comes from the sun, low on the horizon: clouds are lit from below
        sx, sy = SUN[0] - px, SUN[1] - py
        n = math.sqrt(sx * sx + sy * sy) + 1e-6
        ox = int(round(sx / n * 8.0))
        oy = int(round(sy / n * 8.0))
        d_sun = dens[y + margin + oy][x + margin + ox]
        lit = clamp((d - d_sun) * 2.2 + 0.15)
        near_sun = 1.0 / (1.0 + (sq((px - SUN[0]) / 2.2) + sq(py - SUN[1])) / 12000.0)
        low = smoothstep(60.0, 190.0, py)
        body = mix((20, 16, 26), (70, 42, 56), low)
        rim = mix((140, 76, 78), (255, 170, 90), clamp(near_sun * 1.2 + low * 0.3))
        cloud = mix(body, rim, lit * (0.35 + 0.65 * clamp(near_sun + low * 0.5)))
        col = mix(col, cloud, clamp(d * 1.4))
    # thin bright streaks of cloud across the glow at the horizon
    if 150.0 < py < HORIZON:
        s = fbm(px / 90.0, py / 2.2, 2401, 4)
        band = smoothstep(0.56, 0.74, s) * smoothstep(150.0, 175.0, py)
        col = mix(col, (120, 60, 70), band * 0.55)
    # the silhouettes: hazy far hills, then the near land almost black
    f = far.value(x, y)
    if f > 0.0:
        haze = smoothstep(230.0, 196.0, py)
        hill = mix((44, 26, 40), (108, 58, 64), haze * 0.6)
        col = mix(col, hill, f)
    c = near.value(x, y)
    if c > 0.0:
        col = mix(col, (14, 9, 13), c)
    # a little film grain
    g = (grain.random() - 0.5) * 6.0
    return (col[0] + g, col[1] + g, col[2] + g)


# ---------------------------------------------------------------------------

def main():
    p = argparse.ArgumentParser(description="Generates every picture that Orvane.scr carries.")
    p.add_argument("--out", default=OUT, help="the folder to write into (default: %(default)s)")
    out = p.parse_args().out
    # Ctrl-C as every entry point ends on it (the harness's reaper): its temporary folder goes.
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
    from harness.reaper import interruptible
    interruptible()
    os.makedirs(out, exist_ok=True)
    skins = {
        "skin_normal.bmp": skin_normal(),
        "skin_highlight.bmp": skin_highlight(),
        "skin_pressed.bmp": skin_pressed(),
        "skin_disable.bmp": skin_disable(),
        "skin_selected.bmp": skin_selected(),
    }
    for name, img in skins.items():
        write_file(out, name, bmp24(img))

    rows, palette, indices = make_icon()
    write_file(out, "orvane.ico", ico8(rows, palette, indices))

    assert HAND[HAND_HOTSPOT[1]][HAND_HOTSPOT[0]] != "."
    write_file(out, "hand.cur", cur1(HAND, HAND_HOTSPOT))

    with tempfile.TemporaryDirectory() as tmp:
        write_file(out, "preview.jpg", jpeg(make_preview(), tmp, "preview"))
        write_file(out, "photo.jpg", jpeg(make_photo(), tmp, "photo"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
