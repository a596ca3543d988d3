"""The storm worked out by hand, apart from the program's code: what its random numbers are from
a seed, what each pass decides, and what the copies leave on the screen as Windows' BitBlt and
X's CopyArea define a copy. The front ends' frames are held to the frames of this model.

Its rules, as the storm is described to its developers:
- the generator: a 24-bit linear congruential generator, state' = state * 0x43FD43FD + 0xC39EC3
  mod 2^24, giving state' / 2^24; seeded with a Single (the seconds since midnight) by folding
  its bits ((bits >> 16) ^ bits, 16 bits) into the state's middle above its low byte (0 in a
  fresh generator);
- the start draws one number (the wind: right below 0.5); each pass draws four (the block's
  corner across and down, its drift across and down), each product rounded once, ties to even;
- a scatter pass copies a 128 x 128 block of the screen onto itself a drift away; after 30001
  passes at first, 30000 later, a sweep begins: each pass first copies the clean picture in
  from the wind's side, SweepX pixels short of its place, then a block whose top ranges over
  SweepX - 128, then moves SweepX on by 5; past 0 the sweep ends with the clean picture shown;
  every fourth sweep turns the wind;
- a copy takes only the pixels whose source and destination both lie on their pictures; the
  others keep what they had; a copy within one picture reads it as it was before the copy.
"""

import struct
from array import array

from harness.frames import Frame

BLOCK = 128
SWEEP_STEP = 5
SCATTER_PASSES = 30000
SWEEPS_PER_WIND = 4


def seconds_since_midnight(hour, minute, second, millisecond):
    """The seed a start at that time of day takes: the seconds as a Single."""
    seconds = hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0
    return struct.unpack("<f", struct.pack("<f", seconds))[0]


class Generator:
    def __init__(self, seed):
        bits = struct.unpack("<I", struct.pack("<f", seed))[0]
        self.state = (((bits >> 16) ^ bits) & 0xFFFF) << 8

    def next(self):
        self.state = (self.state * 0x43FD43FD + 0xC39EC3) & 0xFFFFFF
        return self.state / 16777216.0


def copy(target, source, width, height, x, y, w, h, src_x, src_y):
    """A w x h copy from (src_x, src_y) of source to (x, y) of target, both width x height
    pixel arrays, clipped to both."""
    left = max(0, -src_x, -x)
    right = min(w, width - src_x, width - x)
    top = max(0, -src_y, -y)
    bottom = min(h, height - src_y, height - y)
    if left >= right or top >= bottom:
        return
    rows = [source[(src_y + j) * width + src_x + left:(src_y + j) * width + src_x + right]
            for j in range(top, bottom)]
    for j, row in zip(range(top, bottom), rows):
        target[(y + j) * width + x + left:(y + j) * width + x + right] = row


class Storm:
    """The storm on picture (a Frame), started with seed."""

    def __init__(self, picture, seed):
        self.width, self.height = picture.width, picture.height
        self.master = array("I", picture.pixels)
        self.display = array("I", picture.pixels)
        self.random = Generator(seed)
        self.wind_right = self.random.next() < 0.5
        self.scatter = True
        self.count = 0
        self.sweep_x = self.width
        self.sweeps = 0
        self.passes = 0

    def _block(self, range_y):
        r = self.random
        src_x = round((self.width - BLOCK) * r.next())
        src_y = round(range_y * r.next())
        drift_x = round((6 if self.wind_right else -6) * r.next() - 1)
        drift_y = round(2 * r.next() - 1)
        return src_x, src_y, drift_x, drift_y

    def step(self):
        """One pass."""
        w, h = self.width, self.height
        if self.scatter:
            src_x, src_y, drift_x, drift_y = self._block(h - BLOCK)
        else:
            src_x, src_y, drift_x, drift_y = self._block(self.sweep_x - BLOCK)
            if self.wind_right:
                copy(self.display, self.master, w, h, self.sweep_x, 0, w - self.sweep_x, h, 0, 0)
            else:
                copy(self.display, self.master, w, h, -self.sweep_x, 0, w, h, 0, 0)
        copy(self.display, self.display, w, h, src_x + drift_x, src_y + drift_y, BLOCK, BLOCK,
             src_x, src_y)
        if not self.scatter:
            self.sweep_x -= SWEEP_STEP
            if self.sweep_x < 0:
                self.display[:] = self.master
                self.sweep_x = w
                self.sweeps += 1
                if self.sweeps == SWEEPS_PER_WIND:
                    self.sweeps = 0
                    self.wind_right = not self.wind_right
                self.scatter = True
                self.count = 0
        self.count += 1
        if self.count > SCATTER_PASSES:
            self.count = 0
            self.scatter = False
        self.passes += 1

    def frame(self):
        return Frame(self.width, self.height, array("I", self.display))


def frames_after(picture, seed, pass_counts):
    """{passes: Frame} for each of pass_counts: what the screen shows after that many passes."""
    storm = Storm(picture, seed)
    frames = {}
    for n in sorted(set(pass_counts)):
        while storm.passes < n:
            storm.step()
        frames[n] = storm.frame()
    return frames


def starts_wind_right(seed):
    return Generator(seed).next() < 0.5
