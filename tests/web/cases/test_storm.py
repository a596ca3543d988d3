"""The page storming a known picture from ?picture=: the picture exactly as the first frame,
blocks blown downwind, the clean picture sweeping back in from the side the wind blows to and
held through the pause, and the wind turning after every fourth sweep."""

import collections
import time

from harness.waiting import wait_for
from web.case import WebCase

SWEEPS = 5  # four with the first wind, the fifth with the other


class Storm(WebCase):
    def test_the_picture_first_then_the_storm_the_sweeps_and_the_wind(self):
        # On the screen: the picture exactly, held before the page's first animation frame
        # and again at the end of the first sweep.
        self.hold_from_the_start(True)
        self.addCleanup(self.hold_from_the_start, False)
        self.open_page("?picture=" + self.pattern_url)
        self.assertTrue(wait_for(lambda: self.browser.js("return __probe.held"), 30),
                        "the page never asked for an animation frame")
        self.assertEqual(self.screenshot().differing_pixels(self.pattern), 0,
                         "the screen before the first pass")
        self.browser.js("__probe.holdWhenClean = true; __probe.hold = false")
        self.assertTrue(wait_for(lambda: self.browser.js("return __probe.hold"), 60),
                        "the clean picture never came back")
        self.assertEqual(self.screenshot().differing_pixels(self.pattern), 0,
                         "the screen at the end of the first sweep")
        self.browser.js("__probe.holdWhenClean = false; __probe.hold = false")

        frames = self.wait_for_cycles(SWEEPS, timeout=150)
        self.assertEqual(frames[0]["n"], 0)
        self.assertEqual(frames[0]["differing"], 0, "the first frame is the picture exactly")
        self.assertGreater(frames[1]["differing"], 0, "the storm begins with the next frame")

        cycles = self.cycles(frames)
        self.assertGreaterEqual(len(cycles), SWEEPS, f"{len(cycles)} sweeps")
        winds = []
        for number, (storm, clean, after) in enumerate(cycles[:SWEEPS], 1):
            with self.subTest(sweep=number):
                self.assertGreater(max(f["differing"] for f in storm), 0.5 * self.width
                                   * self.height, "the storm broke most of the picture up")
                # The pause: the clean picture stays until 100 ms after the sweep's end.
                if after is not None:
                    self.assertGreaterEqual(after["t"] - clean["t"], 100)
                winds.append(self.wind(storm[len(storm) // 2]))
                # Late in the sweep the snapshot covers most of the screen, moved sideways.
                band = self.sweep_side(storm[-8])
                self.assertEqual(band, winds[-1], "the sweep comes from where the wind blows")
        self.assertEqual(winds[:4], [winds[0]] * 4, "one wind for the first four sweeps")
        self.assertEqual(winds[4], -winds[0], "the other wind after the fourth")

    def test_the_screen_shows_the_canvas_pixel_for_pixel(self):
        self.storm_pattern()
        self.assertTrue(self.wait_for_frames(60))
        canvas, shot = self.held_canvas_and_screen()
        self.assertNotEqual(canvas.pixels, self.pattern.pixels, "no storm")
        self.assertEqual((canvas.width, canvas.height), (self.width, self.height))
        self.assertEqual(shot.differing_pixels(canvas), 0, "the screen is not the canvas")

    def wait_for_cycles(self, count, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            frames = self.frames()
            if len(self.cycles(frames)) >= count:
                return frames
            time.sleep(0.5)
        self.fail(f"fewer than {count} sweeps in {timeout} s: {len(self.cycles(frames))}")

    @staticmethod
    def cycles(frames):
        """(the storm's frames, the clean frame that ends its sweep, the first frame after it
        that differs, or None yet) for every cycle from the first frame on."""
        result = []
        storm = []
        for i, f in enumerate(frames[1:], 1):
            if f["differing"] != 0:
                storm.append(f)
                continue
            if storm:
                after = next((g for g in frames[i + 1:] if g["differing"] != 0), None)
                result.append((storm, f, after))
            storm = []
        return result

    def wind(self, frame):
        """+1 when the frame's pixels came from their left, -1 from their right: the wind's
        way, from a frame well into a storm."""
        grid = self.shifts(self.frame(frame["n"]))
        moved = [(dx, dy) for _, _, dx, dy in grid if (dx, dy) != (0, 0)]
        self.assertGreater(len(moved), len(grid) // 2, "most of the picture has moved")
        mean_dx = sum(dx for dx, _ in moved) / len(moved)
        mean_dy = sum(dy for _, dy in moved) / len(moved)
        self.assertGreater(abs(mean_dx), 5 * abs(mean_dy), "blown sideways, not up or down")
        self.assertGreater(abs(mean_dx), 10, "blown well along")
        return 1 if mean_dx > 0 else -1

    def sweep_side(self, frame):
        """+1 when the frame shows the snapshot moved right, coming in from the right edge, -1
        from the left: a fifth of the grid moved along x by one offset that is the width less a
        multiple of 5, the sweep's position."""
        grid = self.shifts(self.frame(frame["n"]))
        offsets = collections.Counter(dx for _, _, dx, dy in grid if dy == 0 and abs(dx) >= 10
                                      and abs(dx) % 5 == self.width % 5)
        self.assertTrue(offsets, "no snapshot sweeping in")
        offset, count = offsets.most_common(1)[0]
        self.assertGreaterEqual(count, len(grid) // 5, "no snapshot sweeping in")
        return 1 if offset > 0 else -1
