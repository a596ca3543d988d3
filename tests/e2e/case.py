"""The base class of the end-to-end cases, the smoke marker, and the one Session they share."""

import os
import unittest

from e2e.session import Session

_session = None


def use_session(session):
    """Makes session the one every case uses (the runner calls this)."""
    global _session
    _session = session


def shared_session():
    """The runner's Session; run outside the runner (python3 -m unittest), one made from
    $ORVANE_SCR and $ORVANE_E2E_HOST, ended with the Python process."""
    global _session
    if _session is None:
        scr = os.environ.get("ORVANE_SCR")
        if not scr:
            raise RuntimeError("set ORVANE_SCR (and ORVANE_E2E_HOST), or use run_cases.py")
        _session = Session(scr=scr, host=os.environ.get("ORVANE_E2E_HOST"))
    return _session


def smoke(test):
    """Marks a case (method or class) as one of the few that the i686 build runs."""
    test.smoke = True
    return test


def is_smoke(test):
    method = getattr(test, getattr(test, "_testMethodName", ""), None)
    return bool(getattr(method, "smoke", False) or getattr(type(test), "smoke", False))


class E2ECase(unittest.TestCase):
    """A case against the real Orvane.scr. Every case starts with no program of the Session
    running and leaves none behind."""

    @property
    def session(self):
        return shared_session()

    def setUp(self):
        self.session.end_programs()
        self.addCleanup(self.session.end_programs)

    def assertEndsAtOnceWithoutWindow(self, result, what=""):
        """result (Session.run): ended by itself, exit code 0, mapped no window."""
        label = f"{what}: " if what else ""
        self.assertTrue(result.ended, f"{label}still running after {result.seconds:.0f} s")
        self.assertEqual(result.exit_code, 0, f"{label}exit code")
        self.assertEqual(result.windows, [], f"{label}windows appeared")

    def assertNoOrvaneLeft(self, timeout=10):
        left = self.session.wait_no_orvane(timeout)
        self.assertEqual(left, [], "Orvane.scr processes still running")


X11_DRIVER = r"HKCU\Software\Wine\X11 Driver"


class ManagedWindowsCase(E2ECase):
    """Cases run with Wine's own set-up of windows, each handed to a window manager (none runs),
    instead of the test prefix's Managed="N". They need it where another program's window is up
    when the saver starts and a key must reach the saver: with Managed="N" Wine gives the X
    keyboard focus itself, to a window as it is activated and mapped, and the saver takes
    activation while still hidden, so the host window keeps the focus and the key. Handed to a
    window manager, Wine leaves the focus to follow the pointer, onto the saver. The price is
    Wine's wait for the manager (up to 2 s) as a managed window goes."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        shared_session().reg("delete", X11_DRIVER, "/v", "Managed", "/f")

    @classmethod
    def tearDownClass(cls):
        shared_session().reg("add", X11_DRIVER, "/v", "Managed", "/d", "N", "/f")
        super().tearDownClass()
