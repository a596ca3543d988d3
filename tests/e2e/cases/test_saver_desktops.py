"""The real Orvane.scr on desktops as users have them: asked to close by other programs and by
the end of the session, hidden or put behind by other programs, on scaled displays (more dots per inch), and
over two monitors."""

import collections
import re
import subprocess
import time

from e2e.case import E2ECase, shared_session, smoke
from harness.frames import pattern_position, shifts
from harness.waiting import wait_for

SAVER = "Orvane_main"
DIALOG = "Orvane(Screen Saver)"
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"

# Two monitors on one 1824 x 768 X screen: the primary one, and a smaller one beside it.
WIDE_SCREEN = "1824x768x24"
PRIMARY_LEFT = ["1024/271x768/203+0+0", "800/212x600/159+1024+0"]
PRIMARY_RIGHT = ["1024/271x768/203+800+0", "800/212x600/159+0+0"]
# Monitors that put the virtual screen's corner, where the X screen starts, off the primary
# monitor's (0, 0): (xrandr monitors, Wine's virtual screen, Wine's monitors).
CORNER_OFF = [
    # A smaller one left of the primary one.
    (PRIMARY_RIGHT, [-800, 0, 1824, 768], [[0, 0, 1024, 768, 1], [-800, 0, 0, 600, 0]]),
    # A taller one left of a primary one that starts lower.
    (["1024/271x600/159+800+168", "800/212x768/203+0+0"], [-800, -168, 1824, 768],
     [[0, 0, 1024, 600, 1], [-800, -168, 0, 600, 0]]),
]


def host(session, *args, timeout=30):
    """Runs e2e_host with these arguments and returns the one report it prints."""
    process = session.start_host(*args)
    report = process.next_json(timeout)
    process.wait(30)
    return report


def screen_saving(session, set_to=None):
    """Screen saving as a program started now reads it (Wine keeps what a process read once)."""
    args = ["screen-saving"] + ([set_to] if set_to else [])
    return host(session, *args)["active"]


def foreign_colours(frame, width, height):
    """Colours in the frame that are no pixel of the desktop picture (desktop_pattern gives
    every place its own colour; white, the saver form's background, is none of them)."""
    foreign = []
    for value in set(frame.pixels):
        x, y = pattern_position(((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF))
        if x >= width or y >= height:
            foreign.append(f"#{value:06x}")
    return foreign


def monitor_area(geometry):
    """(left, top, width, height) on the X screen of an xrandr monitor geometry."""
    width, height, left, top = map(int, re.fullmatch(r"(\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+)",
                                                     geometry).groups())
    return left, top, width, height


def twips_division(spare_pixels, parts, twips_per_pixel):
    """Where the dialog goes along one side, in pixels: the spare room in twips divided with
    truncation toward zero, back to pixels rounded half to even as the form layer does."""
    spare = spare_pixels * twips_per_pixel
    share = abs(spare) // parts * (1 if spare >= 0 else -1)
    return round(share / twips_per_pixel)


class DesktopCase(E2ECase):
    def start_saver(self, width, height):
        """Starts /s on the known desktop and returns the moment its window maps with the size
        given."""
        session = self.session
        session.set_desktop()
        with session.watch() as watch:
            process = session.start("/s")
            deadline = time.monotonic() + 20
            while not any(w.geometry == (0, 0, width, height) for w in watch.poll()):
                self.assertLess(time.monotonic(), deadline,
                                f"no {width}x{height} saver window; {session.windows()}")
        return process

    def start_saver_and_grab(self, width, height):
        """Starts /s on the known desktop and grabs the screen the moment its window maps with
        the size given; returns the process, the first frame checked."""
        session = self.session
        process = self.start_saver(width, height)
        first = session.grab()
        desktop = session.desktop
        # The storm starts as soon as the snapshot is on the screen: the first frame is the
        # desktop as it was, the storm's first smears at most, with no black or white of a
        # window's own (the desktop is black only at its corner, and nowhere white).
        stray = first.pixels.count(0) + first.pixels.count(0xFFFFFF)
        self.assertLess(stray, 1024, "black or white pixels in the first frame")
        self.assertDesktopInPlace(first, (0, 0, desktop.width, desktop.height))
        return process

    def first_changes(self, areas):
        """For each area (left, top, width, height) of the screen, the first grab of it that
        differs from the desktop under it: the saver's paint there when its snapshot is not the
        desktop under it, else the storm's first smears. Small grabs in turn, fast enough to
        catch those before they add up."""
        desktops = [self.session.desktop.crop(*area) for area in areas]
        changed = [None] * len(areas)
        deadline = time.monotonic() + 20
        while None in changed and time.monotonic() < deadline:
            for i, area in enumerate(areas):
                if changed[i] is None:
                    frame = self.session.grab(*area)
                    if frame.pixels != desktops[i].pixels:
                        changed[i] = frame
        self.assertNotIn(None, changed, f"areas that never changed: {areas}")
        return changed

    def assertDesktopInPlace(self, frame, area):
        """The frame of the area (left, top, width, height) of the screen shows the desktop's
        pixels from their own places more often than from any one other offset: so the storm's
        first smears leave it, while a snapshot taken from elsewhere shows that offset instead
        (black, Wine's unpainted surface and the pattern's corner, says nothing)."""
        left, top = area[:2]
        inside = [(x, y, dx + left, dy) for x, y, dx, dy in shifts(frame, 16, top)]
        seen = collections.Counter((dx, dy) for x, y, dx, dy in inside
                                   if frame.pixel(x, y - top) != (0, 0, 0))
        shown = sum(seen.values())
        what = (f"the area at {left}, {top}: {len(inside) - shown} of {len(inside)} points "
                f"black, the others most often shifted by {seen.most_common(3)}")
        self.assertGreater(2 * shown, len(inside), what)
        offset, count = seen.most_common(1)[0]
        if offset != (0, 0):
            # On a busy machine the first grab may come after the storm's first passes: their
            # smears spread the points over small offsets, where a snapshot from elsewhere
            # shows its one offset at most of them.
            dx, dy = offset
            self.assertTrue(abs(dx) <= 16 and abs(dy) <= 16 and 2 * count < len(inside), what)

    def assertOnlyDesktopPixels(self, seconds):
        """Every pixel of the screen, in frames over these seconds of storm, is one of the
        desktop's."""
        session = self.session
        width, height = session.x.width, session.x.height
        for at, frame in session.frames(seconds, seconds / 4):
            self.assertEqual(foreign_colours(frame, width, height)[:5], [],
                             f"colours that are not the desktop's at {at:.1f} s")

    def assertEachEndsTheSaverAtOnce(self, command, ways):
        """For each way, `e2e_host command SAVER way` done to a running saver ends it within a
        second, with screen saving on again; its title gone with it, the next start is not
        refused."""
        session = self.session
        process = self.start_saver_and_grab(session.x.width, session.x.height)
        for how in ways:
            with self.subTest(how):
                self.assertFalse(screen_saving(session, "off"))
                report = host(session, command, SAVER, how)
                self.assertTrue(report["found"], report)
                self.assertTrue(report["ended"], f"the saver still runs after {how}: {report}")
                self.assertEqual(report["exit_code"], 0, report)
                print(f"    {how}: the process gone {report['ms']} ms after", flush=True)
                self.assertLess(report["ms"], 1000, f"{how} took {report['ms']} ms")
                self.assertEqual(process.wait(10), 0)
                self.assertNoOrvaneLeft(timeout=2)
                self.assertTrue(screen_saving(session), "screen saving is on again")
                process = self.start_saver_and_grab(session.x.width, session.x.height)
        self.end_with_a_key(process)

    def end_with_a_key(self, process):
        self.session.key("a")
        self.assertEqual(process.wait(20), 0)
        self.assertNoOrvaneLeft()


class CloseRequests(DesktopCase):
    """A close request from another program, or the end of the session, is a way out of the
    saver like a key; the dialog closes the same way."""

    def taskkill(self, pid):
        """`taskkill /pid` without /f: WM_CLOSE to every top-level window of the process."""
        started = time.monotonic()
        subprocess.run(["wine", "taskkill", "/pid", str(pid)], env=self.session.env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60, check=False)
        return started

    @smoke
    def test_every_close_request_ends_the_saver_at_once(self):
        self.assertEachEndsTheSaverAtOnce("close", ("close", "sysclose", "endsession"))

    def test_taskkill_without_force_ends_the_saver(self):
        session = self.session
        process = self.start_saver_and_grab(session.x.width, session.x.height)
        pid = host(session, "geometry", SAVER)["pid"]
        self.assertFalse(screen_saving(session, "off"))
        started = self.taskkill(pid)
        self.assertEqual(process.wait(10), 0)
        self.assertLess(time.monotonic() - started, 5)
        self.assertNoOrvaneLeft(timeout=2)
        self.assertTrue(screen_saving(session), "screen saving is on again")

    def test_the_dialog_closes_when_asked_and_with_the_session(self):
        for how in ("close", "endsession"):
            with self.subTest(how):
                process = self.session.start("/c")
                self.assertIsNotNone(self.session.find_window(DIALOG, timeout=20))
                report = host(self.session, "close", DIALOG, how)
                self.assertTrue(report["ended"], f"the dialog still runs after {how}: {report}")
                self.assertEqual(report["exit_code"], 0, report)
                if how == "endsession":
                    self.assertEqual(report["answer"], 1, "the dialog lets the session end")
                self.assertEqual(process.wait(10), 0)
                self.assertNoOrvaneLeft()


class HiddenByOthers(DesktopCase):
    """Another program hiding or minimising the saver: the saver ends as at a key, with screen
    saving on again, and nothing is left behind to refuse the next start."""

    @smoke
    def test_hidden_or_minimised_the_saver_ends(self):
        self.assertEachEndsTheSaverAtOnce("hide", ("hide", "minimize"))


class OtherProgramsWindows(DesktopCase):
    """Another program's window that takes the foreground (a program starting, a dialog coming
    up) ends the saver, as the system's own savers end; one that appears without taking it (a
    notification) changes nothing, and a key still ends the saver."""

    @smoke
    def test_a_window_that_takes_the_foreground_ends_the_saver(self):
        session = self.session
        for how in ("normal", "foreground"):
            with self.subTest(how):
                process = self.start_saver_and_grab(session.x.width, session.x.height)
                with session.host_window("Another program", 60, how) as other:
                    self.assertTrue(other.foreground, "the other window took the foreground")
                    self.assertEqual(process.wait(10), 0, "the saver ended")
                    ms = (time.monotonic() - other.shown_at) * 1000
                    print(f"    {how}: the process gone {ms:.0f} ms after", flush=True)
                self.assertNoOrvaneLeft(timeout=2)

    def test_a_notification_changes_nothing(self):
        session = self.session
        process = self.start_saver_and_grab(session.x.width, session.x.height)
        with session.host_window("Notification", 60, "notification") as note:
            self.assertFalse(note.foreground, "the notification took the foreground")
            frame = session.grab()
            for _ in range(3):
                frame = session.wait_screen_change(frame)
                self.assertIsNotNone(frame, "the storm stopped beside the notification")
            self.assertTrue(process.is_running, "the notification ended the saver")
            self.end_with_a_key(process)


class ScaledDisplays(DesktopCase):
    """At 150 % and 200 % (144 and 192 dots per inch) the saver covers every pixel and the
    dialog keeps its layout, scaled by whole twips per pixel: 10 and 8."""

    def set_dpi(self, dpi):
        # Seen by every program started afterwards.
        self.session.reg("add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                         str(dpi), "/f")
        self.addCleanup(self.session.reg, "delete", DESKTOP_KEY, "/v", "LogPixels", "/f")

    def test_the_saver_covers_every_pixel_at_144_dpi(self):
        self.saver_covers_every_pixel(144)

    @smoke
    def test_the_saver_covers_every_pixel_at_192_dpi(self):
        self.saver_covers_every_pixel(192)

    def saver_covers_every_pixel(self, dpi):
        self.set_dpi(dpi)
        session = self.session
        process = self.start_saver_and_grab(session.x.width, session.x.height)
        self.assertEqual(host(session, "geometry", SAVER)["dpi"], dpi)
        self.assertOnlyDesktopPixels(1.0)
        self.end_with_a_key(process)

    def test_the_preview_pane_covers_its_host_at_192_dpi(self):
        self.set_dpi(192)
        for width, height in [(152, 112), (200, 150)]:
            with self.subTest(f"{width}x{height}"):
                reports = self.session.host_preview(width, height, "close")
                self.assertEqual([r.get("event") for r in reports], ["preview", "closed"])
                pane, closed = reports
                self.assertTrue(pane["found"], pane)
                self.assertEqual((pane["left"], pane["top"], pane["right"], pane["bottom"]),
                                 (0, 0, width, height), "the pane covers the host exactly")
                self.assertTrue(closed["ended"], closed)
        self.assertNoOrvaneLeft()

    def test_the_dialog_keeps_its_layout_at_192_dpi(self):
        self.set_dpi(192)
        session = self.session
        process = session.start("/c")
        self.assertIsNotNone(session.find_window(DIALOG, timeout=20))
        g = host(session, "geometry", DIALOG)
        self.assertEqual(g["dpi"], 192)
        # 7155 x 4860 twips at 8 twips per pixel: 894.375 and 607.5, rounded half to even.
        cx, cy, cw, ch = g["client"]
        self.assertEqual((cw, ch), (894, 608), "client area")
        left, top, right, bottom = g["window"]
        screen_w, screen_h = g["screen"]
        self.assertEqual(left, twips_division(screen_w - (right - left), 2, 8), "left")
        self.assertEqual(top, twips_division(screen_h - (bottom - top), 3, 8), "top")
        self.assertTrue(0 <= left and right <= screen_w and 0 <= top and bottom <= screen_h,
                        f"the dialog lies on the screen: {g['window']}")
        # The photograph at 180, 180 twips keeps its 450 x 262 pixels; the Exit button at
        # 5700, 4260 twips is 1215 x 375 twips.
        self.assertEqual(sorted(map(tuple, g["children"])),
                         [(22, 22, 450, 262), (712, 532, 152, 47)])

        # The credit line and the link, white, inside the client area and nothing of them cut.
        white = 0xFFFFFF
        deadline = time.monotonic() + 10
        while True:
            client = session.grab(cx, cy, cw, ch)
            rows = [y for y in range(ch) if white in client.pixels[y * cw:(y + 1) * cw]]
            if (rows and rows[-1] - rows[0] > 40) or time.monotonic() > deadline:
                break
        self.assertTrue(rows, "no text on the dialog")
        self.assertGreaterEqual(rows[0], 525, "the credit line starts at 4200 twips")
        self.assertLess(rows[-1], ch - 4, "the link's underline is above the bottom edge")
        longest, ends_at = 0, 0
        for y in rows:
            run = 0
            for x in range(cw):
                run = run + 1 if client.pixels[y * cw + x] == white else 0
                if run > longest:
                    longest, ends_at = run, x
        self.assertGreater(longest, 240, "the link's underline, twice as long as at 96 dpi")
        self.assertLess(ends_at, cw - 4, "the link ends before the right edge")
        session.save_picture("settings-dialog-192dpi.png")

        self.assertTrue(host(session, "close", DIALOG, "close", 20)["ended"])
        self.assertEqual(process.wait(10), 0)
        self.assertNoOrvaneLeft()


class TwoMonitors(DesktopCase):
    """Two monitors, the second one right of the primary one and later left of it (and above):
    the saver covers both, the dialog stays on the primary one."""

    @classmethod
    def setUpClass(cls):
        # The run's prefix on a wide display of its own: no second prefix to make.
        cls.screen = shared_session().other_screen(WIDE_SCREEN, PRIMARY_LEFT)
        cls.screen.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.screen.__exit__(None, None, None)

    def assertMonitors(self, report, virtual, monitors):
        """The monitors set up are the ones the programs see (xrandr's monitors live on while
        the X server does not reset)."""
        self.assertEqual(report["virtual"], virtual, "Wine's virtual screen")
        self.assertEqual(report["monitors"], monitors, "Wine's monitors")

    def test_the_saver_spans_both_and_its_storm_reaches_the_second(self):
        session = self.session
        process = self.start_saver_and_grab(1824, 768)
        g = host(session, "geometry", SAVER)
        self.assertMonitors(g, [0, 0, 1824, 768], [[0, 0, 1024, 768, 1], [1024, 0, 1824, 600, 0]])
        self.assertEqual(g["window"], [0, 0, 1824, 768])
        self.assertEqual(g["client"], [0, 0, 1824, 768])
        second = (1024, 0, 800, 600)
        desktop_part = session.desktop.crop(*second)
        reached = None
        for at, frame in session.frames(10.0, 0.1, region=second):
            if frame.differing_pixels(desktop_part) > 128 * 128:
                reached = at
                break
        self.assertIsNotNone(reached, "the storm never reached the second monitor")
        self.assertOnlyDesktopPixels(0.5)
        self.end_with_a_key(process)

    def test_the_dialog_stays_on_the_primary_monitor(self):
        session = self.session
        process = session.start("/c")
        self.assertIsNotNone(session.find_window(DIALOG, timeout=20))
        g = host(session, "geometry", DIALOG)
        self.assertMonitors(g, [0, 0, 1824, 768], [[0, 0, 1024, 768, 1], [1024, 0, 1824, 600, 0]])
        self.assertEqual(g["screen"], [1024, 768])
        left, top, right, bottom = g["window"]
        self.assertEqual(left, twips_division(1024 - (right - left), 2, 15), "left")
        self.assertEqual(top, twips_division(768 - (bottom - top), 3, 15), "top")
        self.assertTrue(right <= 1024, g["window"])
        self.assertTrue(host(session, "close", DIALOG, "close", 20)["ended"])
        self.assertEqual(process.wait(10), 0)

    def test_a_monitor_left_of_the_primary_one_or_above_it(self):
        session = self.session
        self.addCleanup(session.set_monitors, PRIMARY_LEFT)
        for monitors, virtual, wine_monitors in CORNER_OFF:
            with self.subTest(virtual[:2]):
                session.set_monitors(monitors)
                # The middle of each monitor, from the moment its picture changes.
                middles = [(x + w // 2 - 128, y + h // 2 - 128, 256, 256)
                           for x, y, w, h in map(monitor_area, monitors)]
                process = self.start_saver(1824, 768)
                changed = zip(middles, self.first_changes(middles))
                g = host(session, "geometry", SAVER)
                self.assertMonitors(g, virtual, wine_monitors)
                left, top, width, height = virtual
                self.assertEqual(g["window"], [left, top, left + width, top + height])
                # Each monitor shows the desktop under it: the snapshot starts at the virtual
                # screen's corner, not at the primary monitor's.
                for area, frame in changed:
                    self.assertDesktopInPlace(frame, area)
                self.assertOnlyDesktopPixels(0.5)
                self.end_with_a_key(process)
