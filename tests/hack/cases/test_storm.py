"""orvane on a known desktop: the desktop pixel for pixel as the first frame, the storm smearing
it in the wind's direction, the clean snapshot sweeping back in from the side the wind blows
to, and the ways it ends (SIGTERM, its window destroyed) without an X error, and the X server going
away with a message."""

import collections
import time

from hack.case import HackCase, orvane_program
from hack.orvane import GETIMAGE_DIR, MAGENTA, PLAIN_PATH, Orvane
from harness.display import PrivateDisplay
from harness.frames import pattern_position, shifts
from harness.waiting import wait_for

WITH_GETIMAGE = f"{GETIMAGE_DIR}:{PLAIN_PATH}"


class FirstFrame(HackCase):
    """With a long delay the first frame stays on the screen long enough to be looked at, and
    with a batch of one the frame after it copies one block."""

    DELAY = 600_000  # microseconds

    def test_a_window_given_by_id_through_xscreensaver_getimage(self):
        # Given by id, the user's image settings decide: here they allow desktop grabs.
        self.check_first_frames(["--window-id", hex(self.window(MAGENTA))], WITH_GETIMAGE,
                                self.home(True))

    def test_its_own_window_with_the_root_read_before_it_is_mapped(self):
        self.check_first_frames(["--window"], PLAIN_PATH)

    def test_its_own_window_through_xscreensaver_getimage(self):
        self.check_first_frames(["--window"], WITH_GETIMAGE)

    def test_its_own_window_away_from_the_corner_with_the_screen_read_there(self):
        # Without getimage orvane reads the screen itself, where its window lies.
        self.check_first_frames(["--window", "-geometry", "400x300+200+150"], PLAIN_PATH,
                                window=(200, 150, 400, 300))

    def check_first_frames(self, target, path, env=None, window=None):
        """window: the place (left, top, width, height) of the window stormed, when it does not
        cover the screen."""
        process = self.start(*target, "--delay", self.DELAY, "--batch", 1, path=path, env=env)
        before, first = self.first_pass(process)
        self.assertIsNotNone(first, "the storm never started")
        self.assertIsNotNone(before, "no frame before the first pass")
        self.assertEqual(before.differing_pixels(self.display.desktop), 0,
                         "the frame before the first pass is the desktop")
        self.assertOneBlockMoved(first, window or (0, 0, first.width, first.height))
        code, _ = process.terminate()
        self.assertEndsBySigterm(process, code, "SIGTERM")

    def first_pass(self, process):
        """(the last frame before the first one that shows a pass, that one): neither the
        desktop nor the test's magenta window."""
        desktop = self.display.desktop
        before = None
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and process.is_running:
            frame = self.display.grab()
            if frame.pixels != desktop.pixels and frame.count((255, 0, 255)) == 0:
                return before, frame
            before = frame
        return before, None

    def assertOneBlockMoved(self, frame, window):
        """The frame is the desktop, each pixel in its own place, but for one block of the
        window moved a little: the window shows the desktop that lies under it."""
        desktop = self.display.desktop
        changed = [(x, y) for y in range(frame.height) for x in range(frame.width)
                   if frame.value(x, y) != desktop.value(x, y)]
        xs = [x for x, _ in changed]
        ys = [y for _, y in changed]
        left, top, width, height = window
        self.assertTrue(left <= min(xs) and max(xs) < left + width and
                        top <= min(ys) and max(ys) < top + height,
                        f"changes from {min(xs)}, {min(ys)} to {max(xs)}, {max(ys)} are not all "
                        f"inside the window at {window}")
        # A 128 x 128 block, at most 7 pixels sideways and 1 up or down.
        for x, y in changed[::97]:
            px, py = pattern_position(frame.pixel(x, y))
            self.assertLessEqual(abs(x - px), 7, f"pixel {x},{y} came from {px},{py}")
            self.assertLessEqual(abs(y - py), 1, f"pixel {x},{y} came from {px},{py}")
        self.assertLessEqual(max(xs) - min(xs) + 1, 128 + 7, "width of the change")
        self.assertLessEqual(max(ys) - min(ys) + 1, 128 + 1, "height of the change")


class Storm(HackCase):
    def test_smeared_in_the_wind_then_swept_clean_from_downwind(self):
        process = self.start("--window-id", hex(self.window(MAGENTA)), path=WITH_GETIMAGE,
                             env=self.home(True))
        # Generous: a cycle (scatter, sweep, pause) takes about 5 s at the default pace.
        width = self.display.x.width
        deadline = time.monotonic() + 90

        desktop = self.display.desktop
        cycles = []  # (wind sign, band sign) of each cycle ended by the clean snapshot
        wind = band = None
        in_cycle = False
        smeared = None
        while time.monotonic() < deadline and process.is_running:
            frame = self.display.grab()
            if frame.pixels == desktop.pixels:
                if in_cycle and (wind is not None or band is not None):
                    cycles.append((wind, band))
                    if wind is not None and band is not None:
                        break
                in_cycle = True
                wind = band = None
                continue
            grid = shifts(frame, 16)
            offset = self.sweep_offset(grid, width)
            if offset is not None:
                band = 1 if offset > 0 else -1
                continue
            moved = [(dx, dy) for _, _, dx, dy in grid if (dx, dy) != (0, 0)]
            if len(moved) > len(grid) // 2:
                mean_dx = sum(dx for dx, _ in moved) / len(moved)
                mean_dy = sum(dy for _, dy in moved) / len(moved)
                if abs(mean_dx) > 10 and abs(mean_dx) > 5 * abs(mean_dy):
                    wind = 1 if mean_dx > 0 else -1
                    smeared = frame
        self.assertTrue(process.is_running, "orvane ended by itself")
        self.assertIsNotNone(smeared, "never a frame smeared along x")
        complete = [c for c in cycles if None not in c]
        self.assertTrue(complete, f"no cycle showed both storm and sweep before the clean "
                                  f"snapshot: {cycles}")
        for wind, band in complete:
            self.assertEqual(wind, band, "the snapshot sweeps in from the side the wind blows to")
        code, _ = process.terminate()
        self.assertEndsBySigterm(process, code, "SIGTERM after the sweep")

    @staticmethod
    def sweep_offset(grid, width):
        """The sweep's position when a fifth of the grid shows the snapshot moved along x by
        one offset (a pass puts it ScreenW - 5k away, k passes into the sweep), else None."""
        offsets = collections.Counter(dx for _, _, dx, dy in grid
                                      if dy == 0 and abs(dx) >= 10 and abs(dx) % 5 == width % 5)
        if not offsets:
            return None
        offset, count = offsets.most_common(1)[0]
        return offset if count >= len(grid) // 5 else None


class Endings(HackCase):
    def test_sigterm_ends_even_a_long_pause_at_once(self):
        process = self.start("--window-id", hex(self.window(MAGENTA)), "--delay", 10_000_000,
                             path=WITH_GETIMAGE, env=self.home(True))
        self.assertTrue(wait_for(lambda: self.display.grab().count((255, 0, 255)) == 0, 30),
                        "the snapshot never showed")
        code, seconds = process.terminate()
        self.assertEndsBySigterm(process, code, "SIGTERM in the delay")
        self.assertLess(seconds, 5, "the 10 s delay was slept out")

    def test_a_destroyed_window_ends_it_without_an_x_error(self):
        for then_sigterm in (False, True):
            with self.subTest(then_sigterm=then_sigterm):
                x = self.display.x
                window = x.create_window(0, 0, x.width, x.height, MAGENTA)
                process = self.start("--window-id", hex(window))
                self.wait_until_stormed()
                self.display.x.destroy_window(window)
                if then_sigterm:
                    code, _ = process.terminate()
                else:
                    code = process.wait(30)
                if then_sigterm and code != 0:
                    # The signal came before orvane had seen the window go.
                    self.assertEndsBySigterm(process, code, "window destroyed, then SIGTERM")
                else:
                    self.assertEndsCleanly(process, code, "window destroyed")

    def test_the_x_server_going_away_ends_it_with_a_message(self):
        # On a display of its own: the class's display outlives the case.
        display = PrivateDisplay(self.screen)
        self.addCleanup(display.close)
        process = Orvane(orvane_program(), ["--window"], display.env)
        self.addCleanup(process.kill)
        desktop = display.desktop
        self.assertTrue(wait_for(lambda: display.grab().pixels != desktop.pixels, 30),
                        "the storm never ran")
        display.close()
        self.assertEqual(process.wait(30), 1)
        self.assertEqual(process.lines, ["orvane: the connection to the X server was lost"])

    def test_a_window_that_is_not_there(self):
        process = self.start("--window-id", "0x7fffff0")
        self.assertEqual(process.wait(30), 1)
        self.assertEqual(process.lines, ["orvane: there is no window 0x7fffff0"])


class Root(HackCase):
    def test_on_the_root_window_the_desktop_is_given_back_as_it_was(self):
        desktop = self.display.desktop
        process = self.start("--root")
        self.assertTrue(wait_for(lambda: self.display.grab().pixels != desktop.pixels, 30),
                        "the root window never changed")
        code, _ = process.terminate()
        self.assertEndsBySigterm(process, code, "SIGTERM")
        self.assertEqual(self.display.grab().differing_pixels(desktop), 0,
                         "the root window's own background is back")


class Preview(HackCase):
    def test_a_small_child_window_like_the_settings_preview(self):
        x = self.display.x
        dialog = self.window(0x202020)
        preview = x.create_child_window(dialog, 20, 20, 100, 75, MAGENTA)
        process = self.start("--window-id", hex(preview), path=WITH_GETIMAGE,
                             env=self.home(True))
        self.wait_until_stormed((20, 20, 100, 75))
        code, _ = process.terminate()
        self.assertEndsBySigterm(process, code, "SIGTERM")
