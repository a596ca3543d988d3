"""The full-screen saver of the real Orvane.scr on a known desktop picture: the desktop as it was,
the storm blowing it apart in the wind's direction, the clean snapshot sweeping back, and the
ways out (a key, a typed character, a click; never the mouse moving)."""

import collections
import time

from e2e.case import E2ECase, smoke
from harness.frames import pattern_position, shifts
from harness.waiting import wait_for

SAVER = "Orvane_main"


class SaverCase(E2ECase):
    def start_saver(self, *args):
        """Starts the saver and returns once its storm runs."""
        desktop = self.session.set_desktop()
        process = self.session.start(*args)
        window = self.session.find_window(SAVER, timeout=20)
        self.assertIsNotNone(window, f"no {SAVER} window; {self.session.titles()}")
        self.assertIsNotNone(self.session.wait_screen_change(desktop), "no storm")
        return process, window

    def assertStormGoesOn(self, process, what):
        """The storm draws twice more, so a pass has looked at the messages since what was
        done; the saver is still there."""
        frame = self.session.grab()
        for _ in range(2):
            frame = self.session.wait_screen_change(frame)
            self.assertIsNotNone(frame, f"the storm stopped after {what}")
        self.assertTrue(process.is_running, f"{what} ended the saver")
        self.assertIsNotNone(self.session.find_window(SAVER), f"{what} took the window away")

    def assertEndsAndLeavesNothing(self, process, what):
        self.assertEqual(process.wait(20), 0, f"{what}: exit code")
        self.assertTrue(self.session.wait_window_gone(SAVER, 10), f"{what}: window left")
        self.assertNoOrvaneLeft()


class SaverPicture(SaverCase):
    """What the screen shows from the start through the first sweep."""

    # The row that the sweeps are watched on: blocks never reach it late in a sweep, since a
    # sweep's blocks come from above the part still to be restored.
    SWEEP_ROW = 760

    @smoke
    def test_desktop_then_storm_in_the_wind_then_the_clean_snapshot(self):
        desktop = self.session.set_desktop()
        with self.session.watch() as watch:
            process = self.session.start("/s")
            self.assertTrue(wait_for(lambda: any(w.geometry == (0, 0, desktop.width,
                                                                 desktop.height)
                                                 for w in watch.poll()), 20),
                            "the saver's window never mapped")
            # The storm starts within milliseconds: grab at once, and a few more.
            first = [self.session.grab() for _ in range(8)]
        # Wine's window surface starts out black, and while the first paint fills it the X
        # server may already show it: pixels still black are Wine's, not the saver's (the
        # desktop pattern is black only at its corner). The storm starts at once, and on a busy
        # machine the first grab may come hundreds of passes late (a tenth of a second leaves
        # about a twentieth of the screen unmoved): the first frame is the desktop where no block
        # has landed yet, and that is still the shift seen far more often than any other (a
        # snapshot a pixel off would show that pixel's shift instead, another picture no shift
        # twice).
        grid = [s for s in shifts(first[0], 16) if first[0].pixel(s[0], s[1]) != (0, 0, 0)]
        seen = collections.Counter((dx, dy) for *_, dx, dy in grid).most_common(2)
        (most, count), runner_up = seen[0], (seen[1][1] if len(seen) > 1 else 0)
        self.assertEqual(most, (0, 0), f"the first frame is the desktop as it was: {seen}")
        self.assertGreater(count, 3 * runner_up,
                           f"the first frame is the desktop as it was: {seen}")
        for i, frame in enumerate(first):
            # Nothing but the desktop with the storm's first smears: every pixel shows the
            # desktop from close by (a white frame, the form's own colour, would come from far
            # away).
            far = [s for s in shifts(frame, 16)
                   if abs(s[3]) > 32 and frame.pixel(s[0], s[1]) != (0, 0, 0)]
            self.assertEqual(far, [], f"frame {i} is not the desktop smeared")

        # Torn up in a wind: most pixels show the desktop from elsewhere, on the whole far
        # along x and hardly at all along y. However fast the machine, this comes long before
        # the first sweep.
        def blown():
            found = shifts(self.session.grab(), 8)
            moved = sum(1 for *_, dx, dy in found if (dx, dy) != (0, 0))
            mean_dx = sum(s[2] for s in found) / len(found)
            mean_dy = sum(s[3] for s in found) / len(found)
            if moved > len(found) // 2 and abs(mean_dx) > 50 and abs(mean_dy) < abs(mean_dx) / 10:
                return mean_dx
            return None

        mean_dx = wait_for(blown, 120, interval=0.1)
        self.assertIsNotNone(mean_dx, "the storm never tore the picture up along x")
        wind_right = mean_dx > 0

        # The sweep: one row watched fast until the whole screen is the clean snapshot again,
        # which it stays for the 100 ms pause. A cycle is some 30000 passes: its length follows
        # the machine, the bound is only there to end a broken run.
        row = self.SWEEP_ROW
        clean_row = desktop.crop(0, row, desktop.width, 1)
        recent = collections.deque(maxlen=600)
        clean = None
        deadline = time.monotonic() + 300
        while clean is None and time.monotonic() < deadline:
            strip = self.session.grab(0, row, desktop.width, 1)
            if strip.pixels != clean_row.pixels:
                recent.append(strip)
            elif self.session.grab().pixels == desktop.pixels:
                clean = True
            time.sleep(0.001)
        self.assertIsNotNone(clean, "the screen never showed the clean snapshot again")
        self.assertTrue(process.is_running)

        # Late in the sweep, the snapshot filled a band that entered at the right edge for a
        # wind to the right and at the left edge for one to the left, every pixel of it the
        # desktop's from the sweep's position away along x (give or take a pass or two that a
        # grab catches at once).
        bands = [band for band in map(lambda strip: sweep_band(strip, row), recent) if band]
        self.assertTrue(bands, "no grab caught the snapshot sweeping in")
        offset, width = max(bands, key=lambda band: band[1])
        self.assertEqual(offset > 0, wind_right, f"the sweep at offset {offset} against the wind")
        self.assertGreater(width, 200, "the widest band caught")

        # And the storm goes on over it.
        self.assertIsNotNone(self.session.wait_screen_change(desktop), "the storm stopped")
        self.session.key("a")
        self.assertEndsAndLeavesNothing(process, "after the sweep")


def sweep_band(strip, row):
    """(offset, width) of the snapshot sweeping in on one row of the screen: a run from one
    edge in which every pixel shows the desktop from offset pixels away along x (to within two
    sweep steps), offset > 0 for a band at the right edge. None when there is no such band."""
    dx = [None] * strip.width
    for x in range(strip.width):
        px, py = pattern_position(strip.pixel(x, 0))
        if py == row:
            dx[x] = x - px
    for edge, step in ((strip.width - 1, -1), (0, 1)):
        offset = dx[edge]
        if not offset or (offset > 0) != (step < 0):
            continue
        width = 0
        x = edge
        while 0 <= x < strip.width and dx[x] is not None and abs(dx[x] - offset) <= 10:
            width += 1
            x += step
        # The band reaches from the edge to where the snapshot's own edge is.
        if abs(width - (strip.width - abs(offset))) <= 10:
            return offset, width
    return None


class SaverWaysOut(SaverCase):
    """A key, a typed character and a click each end the saver; moving the mouse never does."""

    def test_mouse_movement_never_ends_it(self):
        process, _ = self.start_saver("/s")
        for x, y in [(10, 10), (1000, 700), (512, 384), (0, 767), (1023, 0), (300, 600)]:
            self.session.move_mouse(x, y)
            self.assertStormGoesOn(process, f"moving the mouse to {x}, {y}")
        self.session.key("Escape")
        self.assertEndsAndLeavesNothing(process, "a key after the mouse moved")

    @smoke
    def test_a_key_ends_it(self):
        process, _ = self.start_saver("/s")
        self.session.key("shift")  # a key that types nothing
        self.assertEndsAndLeavesNothing(process, "a lone Shift")

    def test_a_typed_character_or_a_click_ends_it(self):
        ways = [("a typed character", lambda: self.session.type_text("q")),
                ("a click", lambda: self.session.click(512, 384)),
                ("a right click", lambda: self.session.click(200, 200, button=3))]
        for what, act in ways:
            with self.subTest(what):
                process, _ = self.start_saver("/s")
                act()
                if what == "a right click":
                    # Only the left button clicks; the right one is no way out.
                    self.assertStormGoesOn(process, what)
                    self.session.click(512, 384)
                self.assertEndsAndLeavesNothing(process, what)

    def test_without_a_switch_a_key_ends_it_too(self):
        process, _ = self.start_saver()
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
