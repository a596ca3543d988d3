"""The preview of the real Orvane.scr inside a host window of another process, as the display
settings' little monitor holds it: the pane it lays over the host, and how the process ends.

Wine draws no pixels of a child window that belongs to another process, so the pane's pixels
are compared in process by tests/win/preview; here the pane is checked as the host sees it."""

import time

from e2e.case import E2ECase, ManagedWindowsCase, smoke

SAVER = "Orvane_main"
PREVIEW = "Preview Window"

WS_POPUP = 0x80000000
WS_CHILD = 0x40000000


class PreviewPane(E2ECase):
    """/p <host>: a child titled "Preview Window" covers the host's client area exactly, and the
    process ends when the host closes or destroys it, or when the host is gone without a word."""

    def _assert_pane_covers_host(self, width, height, ending):
        reports = self.session.host_preview(width, height, ending)
        self.assertEqual([r.get("event") for r in reports], ["preview", "closed"], reports)
        pane, closed = reports
        self.assertTrue(pane["found"], f"no child titled {PREVIEW!r} in the host: {pane}")
        self.assertEqual((pane["client_width"], pane["client_height"]), (width, height), pane)
        self.assertTrue(pane["ws_child"], pane)
        self.assertTrue(pane["visible"], pane)
        self.assertTrue(pane["parent_is_host"], pane)
        # Only WS_CHILD is added to the form's own style: its popup bit stays.
        self.assertTrue(int(pane["style"], 16) & WS_POPUP, pane)
        self.assertEqual((pane["left"], pane["top"], pane["right"], pane["bottom"]),
                         (0, 0, width, height), "the pane covers the host's client area exactly")
        self.assertFalse(pane["ended_already"], pane)
        self.assertTrue(closed["ended"], f"Orvane.scr still runs after the host's {ending}")
        self.assertEqual(closed["exit_code"], 0, closed)

    @smoke
    def test_covers_the_host_and_ends_with_it(self):
        for width, height, ending in [(152, 112, "close"), (152, 112, "destroy"),
                                      (200, 150, "destroy"), (100, 80, "close")]:
            with self.subTest(f"{width}x{height}, host {ending}"):
                self._assert_pane_covers_host(width, height, ending)
        self.assertNoOrvaneLeft()

    @smoke
    def test_ends_when_the_hosts_process_ends_without_a_word(self):
        # The host's process ends itself, its windows never destroyed: nothing is sent to the
        # pane, which finds within a second or so that its host is gone.
        host = self.session.start_host("preview", 152, 112, self.session.scr_windows_path,
                                       "exit")
        pane = host.next_json(60)
        host_ends = time.monotonic()  # it ends its process right after saying so
        self.assertIsNotNone(pane, "the host said nothing")
        self.assertTrue(pane["found"], pane)
        self.assertFalse(pane["ended_already"], pane)
        self.assertEqual(host.wait(20), 0)
        left = self.session.wait_no_orvane(5)
        self.assertEqual(left, [], "the preview stays after its host's process ended")
        print(f"    host ends its process -> preview gone in "
              f"{(time.monotonic() - host_ends) * 1000:.0f} ms", flush=True)

    def test_a_handle_that_names_no_window_ends_at_once(self):
        # Nothing could ever close a pane without a host: the process does not stay behind.
        for args in (["/p", "0"], ["/p"], ["/p", "abc"], ["/p", "1"], ["/p", "4294967296"]):
            what = " ".join(args)
            with self.subTest(what):
                self.assertEndsAtOnceWithoutWindow(self.session.run(*args), what)

    def test_the_desktop_is_no_host(self):
        # Laid over the desktop, the pane would be a black window as large as the screen that
        # nothing closes.
        desktop = self.session.start_host("desktop")
        report = desktop.next_json(30)
        self.assertEqual(desktop.wait(20), 0)
        self.assertEqual(report.get("event"), "desktop", report)
        result = self.session.run("/p", report["hwnd"])
        self.assertEndsAtOnceWithoutWindow(result, f"/p {report['hwnd']}, the desktop")
        print(f"    /p with the desktop's handle ended in {result.seconds * 1000:.0f} ms",
              flush=True)

    def test_refused_while_the_saver_window_exists(self):
        with self.session.host_window(SAVER):
            reports = self.session.host_preview(152, 112)
        self.assertEqual([r.get("event") for r in reports], ["preview", "closed"], reports)
        pane, closed = reports
        self.assertFalse(pane["found"], f"a preview appeared beside {SAVER!r}: {pane}")
        self.assertTrue(pane["ended_already"], pane)
        self.assertEqual(closed["exit_code"], 0, closed)
        self.assertNoOrvaneLeft()


class BesideARunningPreview(ManagedWindowsCase):
    """The preview's title blocks nothing: a second preview and the saver still start."""

    def test_second_preview_and_saver_start(self):
        with self.session.host_window("Display Properties") as host:
            first = self.session.start("/p", host.hwnd)
            second = self.session.start("/p", host.hwnd)
            # A refused start, or a preview without a host, ends within a second.
            self.assertIsNone(self._ended_within(first, 3), "the first preview ended")
            self.assertIsNone(self._ended_within(second, 1), "the second preview was refused")

            saver = self.session.start("/s")
            self.assertIsNotNone(self.session.find_window(SAVER, timeout=20),
                                 f"no saver beside the previews: {self.session.titles()}")
            self.session.key("space")
            self.assertEqual(saver.wait(20), 0)
            self.assertTrue(first.is_running and second.is_running,
                            "the saver's end ended a preview")

            # Closing the host window destroys both panes with it; each process ends by itself.
            self.session.close_window(host.x_window)
            self.assertEqual(first.wait(10), 0)
            self.assertEqual(second.wait(10), 0)
        self.assertNoOrvaneLeft()

    @staticmethod
    def _ended_within(process, seconds):
        try:
            return process.wait(seconds)
        except TimeoutError:
            return None
