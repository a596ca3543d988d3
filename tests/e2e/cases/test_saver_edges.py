"""The real Orvane.scr at the edges of a session, put there by other programs and by the system:
made a child of another program's window."""

from e2e.case import shared_session, smoke
from e2e.cases.test_saver_desktops import SAVER, X11_DRIVER, DesktopCase, host, screen_saving


def setUpModule():
    # No window manager runs: without this Wine waits two seconds for one whenever a full-screen
    # window goes, the test display's delay and not the program's.
    shared_session().reg("add", X11_DRIVER, "/v", "Managed", "/d", "N", "/f")


def tearDownModule():
    shared_session().reg("delete", X11_DRIVER, "/v", "Managed", "/f")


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

