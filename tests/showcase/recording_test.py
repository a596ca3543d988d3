#!/usr/bin/env python3
"""The pictures that make run's showcases choose, from frames of a known kind: a storm's
scatter frames, drawn by block copies a few pixels long as the storm draws them, and its sweep
frames, the clean picture entering from one edge as the sweep draws it. The storm at its
fullest is a scatter frame even where sweep frames differ more from the desktop; the sweep
half-way is the sweep frame nearest half-way, a band of a third to two thirds of the width, and
where a cycle's sweep shows none (quicker than the frames) the next cycles' are looked at; the
storm's start is its first frame that differs from the desktop; the GIF runs from the clean
desktop to the clean picture again, thinned to its frame count.

    PYTHONPATH=tests tests/showcase/recording_test.py
"""

import os
import random
import shutil
import sys
import tempfile
import unittest
from array import array

from harness import REPO_ROOT
from harness.frames import Frame

sys.path.insert(0, os.path.join(REPO_ROOT, "tools", "showcase"))
from recording import (StormRecording, damage, desktop_picture, sweep_band,  # noqa: E402
                       sweep_rows)

W, H = 320, 240  # the frames' size; the showcases' own, 1024 x 768, where it matters


def copy_block(frame, rng, block):
    """One pass of a storm on the frame's pixels: a block moved a few pixels, mostly with the
    wind (to the right)."""
    w, h, pixels = frame.width, frame.height, frame.pixels
    x, y = rng.randrange(w - block), rng.randrange(h - block)
    dx, dy = rng.randrange(-1, 6), rng.randrange(-1, 2)
    rows = [pixels[(y + j) * w + x:(y + j) * w + x + block] for j in range(block)]
    for j, row in enumerate(rows):
        ty = y + j + dy
        left, right = max(0, x + dx), min(w, x + dx + block)
        if 0 <= ty < h and left < right:
            pixels[ty * w + left:ty * w + right] = row[left - x - dx:right - x - dx]


def swept(frame, desktop, band, from_right, rows=None):
    """The frame with band pixels of the clean picture in, as the sweep draws them (in these
    rows, default all): its left part entering at the right edge, or its right part at the
    left edge."""
    w = frame.width
    out = Frame(w, frame.height, array("I", frame.pixels))
    for y in range(frame.height) if rows is None else rows:
        row = y * w
        if from_right:
            out.pixels[row + w - band:row + w] = desktop.pixels[row:row + band]
        else:
            out.pixels[row:row + band] = desktop.pixels[row + w - band:row + w]
    return out


class Storm:
    """A storm over the desktop: scatter frames every few hundred passes, then sweep frames."""

    def __init__(self, desktop, seed=7):
        self.desktop = desktop
        self.rng = random.Random(seed)
        self.frame = Frame(desktop.width, desktop.height, array("I", desktop.pixels))
        self.block = desktop.width // 10

    def scatter(self, frames, passes=150):
        result = []
        for _ in range(frames):
            for _ in range(passes):
                copy_block(self.frame, self.rng, self.block)
            result.append(Frame(self.frame.width, self.frame.height, array("I", self.frame.pixels)))
        return result

    def sweep(self, bands, from_right=True):
        """A frame for each band width, each with the storm's last block on top."""
        result = []
        for band in bands:
            frame = swept(self.frame, self.desktop, band, from_right)
            copy_block(frame, self.rng, self.block)
            result.append(frame)
        return result


class ShowcaseTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="orvane-recording-test.")
        cls.desktop = desktop_picture(W, H, cls.folder)
        if cls.desktop is None:
            raise unittest.SkipTest("no ImageMagick to make the desktop picture")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def record(self, frames, gif_frames=60):
        folder = tempfile.mkdtemp(dir=self.folder)
        recording = StormRecording(folder, self.desktop, gif_frames)
        for n, frame in enumerate(frames):
            recording.add(n * 0.04, frame)
        return recording, folder

    def gif_frames(self, recording):
        return [Frame.load(path) for _, path in recording.gif_entries()]


class SweepBandTest(ShowcaseTest):
    def test_the_band_of_each_kind_of_frame(self):
        rows = sweep_rows(self.desktop)
        storm = Storm(self.desktop)
        scatter = storm.scatter(12)
        cases = [("the clean desktop", self.desktop, 0)]
        cases += [(f"scatter frame {n}", frame, 0) for n, frame in enumerate(scatter)]
        for from_right in (True, False):
            edge = "right" if from_right else "left"
            for band, frame in zip((5, 40, 160, 300, 315), storm.sweep(
                    (5, 40, 160, 300, 315), from_right)):
                cases.append((f"a band of {band} at the {edge}", frame, band))
        shifted = swept(self.desktop, self.desktop, W - 5, True)
        cases.append(("the clean picture moved 5 pixels", shifted, W - 5))
        for name, frame, band in cases:
            with self.subTest(name):
                self.assertEqual(sweep_band(frame, self.desktop, rows), band)

    def test_at_the_showcases_size(self):
        # Its smooth sky and dark ground match themselves moved by a pixel or two, in part.
        desktop = desktop_picture(1024, 768, self.folder)
        rows = sweep_rows(desktop)
        storm = Storm(desktop)
        stormed = storm.scatter(1, passes=3000)[0]
        # A frame caught before the screen was brought up to date: the band's top a storm.
        caught = swept(stormed, desktop, 355, True, rows=range(300, 768))
        # The band's edge under the storm's last blocks, in every row: its first 40 pixels.
        covered = swept(stormed, desktop, 325, True)
        for y in range(768):
            edge = slice(y * 1024 + 1024 - 325, y * 1024 + 1024 - 285)
            covered.pixels[edge] = stormed.pixels[edge]
        cases = [("the clean desktop", desktop, 0), ("the storm", stormed, 0),
                 ("the sweep all but done", swept(stormed, desktop, 1023, True), 1023),
                 ("the sweep caught half drawn", caught, 355),
                 ("the sweep's edge covered", covered, 325)]
        for name, frame, band in cases:
            with self.subTest(name):
                self.assertEqual(sweep_band(frame, desktop, rows), band)


class ChoiceTest(ShowcaseTest):
    def setUp(self):
        storm = Storm(self.desktop)
        self.scatter = storm.scatter(30)
        self.bands = list(range(5, W, 15))
        self.sweep = storm.sweep(self.bands)
        self.next_storm = Storm(self.desktop, seed=8).scatter(3)

    def test_the_storm_at_its_fullest_is_a_scatter_frame(self):
        # The fault this guards: the clean picture entering counts as damage, so by damage
        # alone a sweep frame would be the storm at its fullest.
        most = max(damage(f, self.desktop) for f in self.scatter)
        self.assertGreater(max(damage(f, self.desktop) for f in self.sweep), most)
        frames = [self.desktop, self.desktop, *self.scatter, *self.sweep, self.desktop,
                  *self.next_storm]
        recording, _ = self.record(frames)
        self.assertIs(recording.storm, self.scatter[-1], "not the scatter's last frame")

    def test_the_sweep_half_way(self):
        recording, _ = self.record([self.desktop, *self.scatter, *self.sweep, self.desktop])
        half = min(self.bands, key=lambda b: abs(b - W / 2))
        self.assertIs(recording.sweep[1], self.sweep[self.bands.index(half)])

    def test_the_gif_runs_from_the_clean_desktop_to_the_clean_picture(self):
        recording, _ = self.record([self.desktop, self.desktop, *self.scatter, *self.sweep,
                                    self.desktop, *self.next_storm], gif_frames=20)
        self.assertTrue(recording.done)
        gif = self.gif_frames(recording)
        self.assertLessEqual(len(gif), 20)
        self.assertEqual(gif[0], self.desktop)
        self.assertEqual(gif[-1], self.desktop)
        self.assertIn(gif[len(gif) // 2], self.scatter + self.sweep)
        self.assertTrue(any(f in self.sweep for f in gif), "no sweep frame in the GIF")
        times = [t for t, _ in recording.gif_entries()]
        self.assertEqual(times, sorted(times))

    def test_the_storms_start(self):
        recording, _ = self.record([self.desktop, self.desktop, *self.scatter, *self.sweep])
        self.assertIs(recording.start, self.scatter[0])

    def test_a_sweep_quicker_than_the_frames_is_caught_in_a_later_cycle(self):
        # Caught only near its start and its end: neither is the sweep half-way.
        ends = [self.sweep[0], self.sweep[-1]]
        recording, _ = self.record([self.desktop, *self.scatter, *ends, self.desktop])
        self.assertTrue(recording.cycle_over)
        self.assertIs(recording.storm, self.scatter[-1])
        self.assertIsNone(recording.halfway)
        self.assertFalse(recording.done, "done without the sweep half-way")
        self.assertTrue(recording.eager)
        gif = len(recording.gif_entries())
        # The next cycle: its sweep quicker than a frame, then one caught half-way.
        storm = Storm(self.desktop, seed=9)
        later = [*storm.scatter(5), self.desktop, *storm.scatter(5)]
        half = min(self.bands, key=lambda b: abs(b - W / 2))
        middle = storm.sweep([half])[0]
        for frame in (*later, middle):
            self.assertFalse(recording.done)
            recording.add(recording.seconds + 0.04, frame)
        self.assertTrue(recording.done)
        self.assertFalse(recording.eager)
        self.assertIs(recording.halfway, middle)
        self.assertEqual(len(recording.gif_entries()), gif, "later cycles in the GIF")

    def test_a_sweep_never_caught_half_way_is_none(self):
        # Bands of a fifth and four fifths of the width only.
        storm = Storm(self.desktop)
        frames = [self.desktop, *storm.scatter(10), *storm.sweep([W // 5, W * 4 // 5]),
                  self.desktop]
        recording, _ = self.record(frames)
        self.assertTrue(recording.cycle_over)
        self.assertIsNone(recording.halfway)
        self.assertFalse(recording.done)

    def test_without_the_sweep_half_way_wanted_the_first_cycle_is_all(self):
        folder = tempfile.mkdtemp(dir=self.folder)
        recording = StormRecording(folder, self.desktop, 60, halfway_wanted=False)
        for n, frame in enumerate([self.desktop, *self.scatter, self.desktop]):
            recording.add(n * 0.04, frame)
        self.assertTrue(recording.done)
        self.assertFalse(recording.eager)

    def test_the_clean_picture_missed_between_two_frames(self):
        # The next storm has begun: the first scatter is over, the cycle only at the next
        # clean picture.
        storm = Storm(self.desktop, seed=8)
        next_scatter, next_sweep = storm.scatter(30), storm.sweep(self.bands)
        recording, _ = self.record([self.desktop, *self.scatter, *next_scatter])
        self.assertTrue(recording.sweep_seen)
        self.assertFalse(recording.done)
        self.assertIs(recording.storm, self.scatter[-1])
        for frame in (*next_sweep, self.desktop):
            recording.add(recording.seconds + 0.04, frame)
        self.assertTrue(recording.done)
        self.assertIs(recording.storm, self.scatter[-1])
        times = [t for t, _ in recording.gif_entries()]
        self.assertEqual(times, sorted(times))


class ThinningTest(ShowcaseTest):
    def test_a_long_storm_is_spread_evenly_and_only_the_gifs_frames_stay(self):
        scatter = Storm(self.desktop).scatter(200, passes=20)
        recording, folder = self.record([self.desktop, *scatter], gif_frames=20)
        entries = recording.gif_entries()
        self.assertLessEqual(len(entries), 20)
        self.assertGreaterEqual(len(entries), 8)
        self.assertEqual(sorted(os.listdir(folder)), sorted(os.path.basename(p)
                                                             for _, p in entries))
        gaps = [b - a for (a, _), (b, _) in zip(entries[1:], entries[2:])]
        self.assertEqual(len(set(round(g, 6) for g in gaps)), 1, "frames not evenly spread")
        self.assertGreater(entries[-1][0], 0.04 * 200 * 3 / 4, "the storm's end left out")


if __name__ == "__main__":
    import argparse
    argparse.ArgumentParser(description=__doc__,
                            formatter_class=argparse.RawDescriptionHelpFormatter).parse_known_args()
    unittest.main(verbosity=2)
