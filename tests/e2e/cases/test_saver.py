"""The full-screen saver of the real Orvane.scr on a known desktop picture: the desktop as it was,
the storm blowing it apart in the wind's direction, the clean snapshot sweeping back, and the
ways out (a key, a typed character, a click; never the mouse moving)."""

import collections
import time

from harness import E2ECase, smoke
from harness.frame import pattern_position

SAVER = "Orvane_main"


def shifts(frame, step):
    """(x, y, dx, dy) on a grid of the frame: how far the desktop pixel shown at (x, y) is from
    its own place on the desktop picture (desktop_pattern gives every pixel its own colour)."""
    result = []
    for y in range(0, frame.height, step):
        for x in range(0, frame.width, step):
            px, py = pattern_position(frame.pixel(x, y))
            result.append((x, y, x - px, y - py))
    return result


class SaverCase(E2ECase):
    def start_saver(self, *args):
        self.session.set_desktop()
        process = self.session.start(*args)
        window = self.session.find_window(SAVER, timeout=20)
        self.assertIsNotNone(window, f"no {SAVER} window; {self.session.titles()}")
        return process, window

    def assertEndsAndLeavesNothing(self, process, what):
        self.assertEqual(process.wait(20), 0, f"{what}: exit code")
        self.assertTrue(self.session.wait_window_gone(SAVER, 10), f"{what}: window left")
        self.assertNoOrvaneLeft()


class SaverPicture(SaverCase):
    """What the screen shows from the start through the first sweep."""

    @smoke
    def test_desktop_then_storm_in_the_wind_then_the_clean_snapshot(self):
        desktop = self.session.set_desktop()
        with self.session.watch() as watch:
            process = self.session.start("/s")
            deadline = time.monotonic() + 20
            while not any(w.geometry == (0, 0, desktop.width, desktop.height)
                          for w in watch.poll()):
                self.assertLess(time.monotonic(), deadline, "the saver's window never mapped")
            # The storm starts within milliseconds: grab at once, and a few more.
            first = [self.session.grab() for _ in range(8)]
        self.assertEqual(first[0].differing_pixels(desktop), 0,
                         "the first frame is the desktop as it was")
        for i, frame in enumerate(first[1:], 1):
            # Nothing but the desktop with the storm's first smears: every pixel shows the
            # desktop from close by (a black or white frame would come from far away).
            far = [s for s in shifts(frame, 16) if abs(s[3]) > 32]
            self.assertEqual(far, [], f"frame {i} after the first is not the desktop smeared")

        # Under Wine a cycle takes about 2.5 s and the clean snapshot stays for the 100 ms pause
        # only: every frame is grabbed (several a second hundred) and compared at once, and
        # the few worth a closer look are kept.
        storm = None
        clean_at = None
        before_clean = collections.deque(maxlen=8)
        for seconds, frame in self.session.frames(8.0):
            if frame.pixels == desktop.pixels:
                if storm is not None:
                    clean_at = seconds
                    break
                continue
            if storm is None and seconds > 1.0:
                storm = frame
            if storm is not None:
                before_clean.append((seconds, frame))
        self.assertIsNotNone(storm, "the storm never changed the screen")
        self.assertIsNotNone(clean_at, "the screen never showed the clean snapshot again")
        self.assertTrue(process.is_running)

        # Smeared: most pixels show the desktop from elsewhere, and mostly from one side.
        storm_shifts = shifts(storm, 8)
        moved = sum(1 for *_, dx, dy in storm_shifts if (dx, dy) != (0, 0))
        self.assertGreater(moved, len(storm_shifts) // 2, "the storm has torn the picture up")
        mean_dx = sum(s[2] for s in storm_shifts) / len(storm_shifts)
        mean_dy = sum(s[3] for s in storm_shifts) / len(storm_shifts)
        self.assertGreater(abs(mean_dx), 50, f"a wind along x: mean shift {mean_dx:.1f}")
        self.assertLess(abs(mean_dy), abs(mean_dx) / 10, f"and hardly any along y: {mean_dy:.1f}")
        wind_right = mean_dx > 0

        # Late in the sweep the snapshot fills a band that entered at the right edge for a wind
        # to the right, at the left edge for one to the left, each pixel the desktop's from the
        # sweep's position away along x. A grab may catch several passes at once (Wine hands
        # the X server memory that the storm goes on drawing into), so the band may show a few
        # positions 5 pixels apart.
        _, late = before_clean[len(before_clean) // 2]
        late_shifts = shifts(late, 16)
        offsets = collections.Counter(dx for _, _, dx, dy in late_shifts if dy == 0 and dx != 0)
        self.assertTrue(offsets, "no part of the screen shows the snapshot moved along x")
        offset, _ = offsets.most_common(1)[0]
        self.assertEqual(offset > 0, wind_right, f"sweep offset {offset} against the wind")

        def in_sweep(dx, dy):
            return dy == 0 and dx * offset > 0 and (dx - offset) % 5 == 0

        family = [d for d, n in offsets.items() if in_sweep(d, 0) and n >= 20]
        oldest = max(family, key=abs)  # the narrowest band of those caught
        width = late.width
        band = [s for s in late_shifts
                if (s[0] >= oldest if oldest > 0 else s[0] < width + oldest)]
        in_band = sum(1 for s in band if in_sweep(s[2], s[3]))
        self.assertGreater(in_band, len(band) * 9 // 10,
                           f"the band of the snapshot at offsets {sorted(family)}")

        # And the storm goes on over it.
        time.sleep(0.3)
        self.assertNotEqual(self.session.grab().pixels, desktop.pixels)
        self.session.key("a")
        self.assertEndsAndLeavesNothing(process, "after the sweep")


class SaverWaysOut(SaverCase):
    """A key, a typed character and a click each end the saver; moving the mouse never does."""

    def test_mouse_movement_never_ends_it(self):
        process, _ = self.start_saver("/s")
        for x, y in [(10, 10), (1000, 700), (512, 384), (0, 767), (1023, 0), (300, 600)]:
            self.session.move_mouse(x, y)
            time.sleep(0.1)
        time.sleep(0.5)
        self.assertTrue(process.is_running, "moving the mouse ended the saver")
        self.assertIsNotNone(self.session.find_window(SAVER))
        before = self.session.grab()
        time.sleep(0.2)
        self.assertNotEqual(self.session.grab().pixels, before.pixels, "the storm goes on")
        self.session.key("Escape")
        self.assertEndsAndLeavesNothing(process, "a key after the mouse moved")

    @smoke
    def test_a_key_ends_it(self):
        process, _ = self.start_saver("/s")
        time.sleep(0.3)
        self.session.key("shift")  # a key that types nothing
        self.assertEndsAndLeavesNothing(process, "a lone Shift")

    def test_a_typed_character_or_a_click_ends_it(self):
        ways = [("a typed character", lambda: self.session.type_text("q")),
                ("a click", lambda: self.session.click(512, 384)),
                ("a right click", lambda: self.session.click(200, 200, button=3))]
        for what, act in ways:
            with self.subTest(what):
                process, _ = self.start_saver("/s")
                time.sleep(0.3)
                act()
                if what == "a right click":
                    # Only the left button clicks; the right one is no way out.
                    time.sleep(0.5)
                    self.assertTrue(process.is_running, "a right click ended the saver")
                    self.session.click(512, 384)
                self.assertEndsAndLeavesNothing(process, what)

    def test_without_a_switch_a_key_ends_it_too(self):
        process, _ = self.start_saver()
        time.sleep(0.3)
        self.session.key("space")
        self.assertEndsAndLeavesNothing(process, "no switch")


class SaverSecondStart(SaverCase):
    """While the saver runs, a second /s or /c ends at once and leaves the first running."""

    def test_a_second_start_ends_at_once(self):
        process, _ = self.start_saver("/s")
        for args in (["/s"], ["/c"], []):
            what = " ".join(args) or "no switch"
            with self.subTest(what):
                self.assertEndsAtOnceWithoutWindow(self.session.run(*args), what)
                self.assertTrue(process.is_running, f"the first saver survives {what}")
        self.session.key("a")
        self.assertEndsAndLeavesNothing(process, "the first saver")
