"""The real Orvane.scr at the edges of a session, put there by other programs and by the system:
made a child of another program's window, a popup of another program shown over the storm, a
topmost window beside it, and a screen that changes its size under the storm."""

import subprocess
import time

from e2e.case import shared_session, smoke
from harness.waiting import wait_for
from e2e.cases.test_saver_desktops import (SAVER, DesktopCase, foreign_colours, host,
                                           screen_saving)


class EdgeCase(DesktopCase):
    def assertEndedAndGone(self, process, what):
        """Ended with exit code 0, nothing of it left, screen saving on again."""
        self.assertEqual(process.wait(10), 0, f"{what}: exit code")
        self.assertNoOrvaneLeft(timeout=2)
        self.assertTrue(screen_saving(self.session), f"{what}: screen saving is on again")


class MadeAChild(EdgeCase):
    """Another program makes the saver's window a child of a window of its own (SetParent),
    without taking activation: the storm would run on clipped inside it, the cursor hidden, and no
    title check would find it. The saver ends, as at a key."""

    @smoke
    def test_made_a_child_of_another_programs_window_the_saver_ends(self):
        session = self.session
        process = self.start_saver_and_grab(session.x.width, session.x.height)
        self.assertFalse(screen_saving(session, "off"))
        report = host(session, "reparent", SAVER)
        self.assertTrue(report["found"], report)
        self.assertTrue(report["child"], f"SetParent made no child: {report}")
        self.assertTrue(report["ended"], f"the saver still runs inside the window: {report}")
        self.assertEqual(report["exit_code"], 0, report)
        print(f"    made a child: the process gone {report['ms']} ms after", flush=True)
        self.assertLess(report["ms"], 1000)
        self.assertEndedAndGone(process, "made a child")
        # Its title went with it: the next start is not refused.
        self.end_with_a_key(self.start_saver_and_grab(session.x.width, session.x.height))


class AboveTheOthers(EdgeCase):
    """The saver's window is above every window that is not topmost itself, as the system's own
    savers are: a plain popup of another program shown without activation stays under the storm;
    a topmost one shows above it. Neither ends the saver."""

    def assertOnlyStormIn(self, area, seconds, what):
        """Every pixel of the area, in frames over these seconds, is one of the desktop's (the
        storm only moves them)."""
        left, top, width, height = area
        screen = self.session.x
        for at, frame in self.session.frames(seconds, 0.05, region=area):
            foreign = foreign_colours(frame, screen.width, screen.height)
            self.assertEqual(foreign[:5], [], f"{what} at {at:.2f} s")

    @smoke
    def test_a_popup_shown_without_activation_stays_under_the_storm(self):
        session = self.session
        process = self.start_saver_and_grab(session.x.width, session.x.height)
        with session.host_window("Another program's popup", 60, "popup") as popup:
            self.assertFalse(popup.foreground, "the popup took the foreground")
            area = session.find_window("Another program's popup", 10).geometry
            screen = session.x

            def covered():
                frame = session.grab(*area)
                return not foreign_colours(frame, screen.width, screen.height)

            self.assertTrue(wait_for(covered, 5, interval=0.005),
                            "the popup's white stays drawn over the storm")
            ms = (time.monotonic() - popup.shown_at) * 1000
            print(f"    the popup under the storm {ms:.0f} ms after it was shown", flush=True)
            self.assertOnlyStormIn(area, 2.0, "the popup's own pixels over the storm")
            self.assertIsNotNone(session.wait_screen_change(session.grab(*area), region=area),
                                 "the storm stopped where the popup is")
            self.assertTrue(process.is_running, "the popup ended the saver")
        self.end_with_a_key(process)

    @smoke
    def test_a_topmost_window_of_another_program_still_shows(self):
        session = self.session
        process = self.start_saver_and_grab(session.x.width, session.x.height)
        with session.host_window("Another program's notice", 60, "notification") as notice:
            area = session.find_window("Another program's notice", 10).geometry
            white = (255, 255, 255)
            for at, frame in session.frames(2.0, 0.1, region=area):
                self.assertGreater(frame.count(white), frame.width * frame.height // 2,
                                   f"the topmost window went under the storm at {at:.1f} s")
            self.assertFalse(notice.foreground)
            self.assertTrue(process.is_running, "the topmost window ended the saver")
        self.end_with_a_key(process)


class AChangingScreen(EdgeCase):
    """The screen changes its size under the storm (xrandr switching the display's mode, which
    Wine follows and tells no program of): the saver would keep covering the old area and leave
    the rest of the desktop in view, or cover what is no longer there. It ends, as the system's
    own savers end on a display change; the system starts it again when the time comes."""

    WIDE, NARROW = (1824, 768), (1024, 768)

    @classmethod
    def setUpClass(cls):
        # One RandR output whose mode is switched: Wine reads the display through RandR (no
        # UseXRandR="N", which only the several-monitor set-ups need), and RandR tells it of
        # every change while programs run.
        cls.screen = shared_session().other_screen("1824x768x24")
        cls.screen.__enter__()
        cls.xrandr("--newmode", "1024x768", "40", "1024", "1040", "1100", "1200",
                   "768", "769", "770", "800")
        cls.xrandr("--addmode", "screen", "1024x768")

    @classmethod
    def tearDownClass(cls):
        cls.screen.__exit__(None, None, None)

    @classmethod
    def xrandr(cls, *args):
        subprocess.run(["xrandr", *args], env=shared_session().env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30,
                       check=True)

    def set_mode(self, size):
        self.xrandr("--output", "screen", "--mode", "%dx%d" % size)

    def start_covering(self, size):
        """Starts /s and returns once its window covers the screen of this size and the storm
        runs on it (its corner only is looked at: the X screen may be larger)."""
        session = self.session
        width, height = size
        process = session.start("/s")
        window = session.find_window(SAVER, 20)
        self.assertIsNotNone(window, "no saver window")
        self.assertTrue(wait_for(lambda: session.find_window(SAVER).geometry
                                 == (0, 0, width, height), 10),
                        f"the saver does not cover {width}x{height}: {session.find_window(SAVER)}")
        corner = (0, 0, 512, 384)
        self.assertIsNotNone(session.wait_screen_change(session.desktop.crop(*corner),
                                                        region=corner), "no storm")
        return process

    @smoke
    def test_a_larger_or_smaller_screen_ends_the_saver(self):
        # The display starts wide; each change ends the saver that the screen before it started.
        for before, after in ((self.WIDE, self.NARROW), (self.NARROW, self.WIDE)):
            what = "%dx%d to %dx%d" % (*before, *after)
            with self.subTest(what):
                process = self.start_covering(before)
                self.assertFalse(screen_saving(self.session, "off"))
                changed = time.monotonic()
                self.set_mode(after)
                try:
                    code = process.wait(10)
                except TimeoutError:
                    self.fail(f"{what}: the saver still runs over the screen it covered")
                ms = (time.monotonic() - changed) * 1000
                print(f"    {what}: the process gone {ms:.0f} ms after the change", flush=True)
                self.assertEqual(code, 0)
                self.assertEndedAndGone(process, what)
