"""The settings dialog of the real Orvane.scr (/c): where it appears, its shaded background, the
Exit button, the storm miniature on its photograph, the link, and the ways it ends."""

import os
import subprocess
import tempfile
import time

from e2e.case import E2ECase, shared_session, smoke
from e2e.session import windows_path
from harness.frames import Frame
from harness.waiting import wait_for

DIALOG = "Orvane(Screen Saver)"
HOME_PAGE = "http://www.example.com/telvik/"
REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
PHOTO = os.path.join(REPO, "src", "resources", "art", "photo.jpg")

TWIPS_PER_PIXEL = 15  # the prefix runs at 96 dots per inch
CLIENT = (477, 324)  # 7155 x 4860 twips
DISPLAY = (12, 12, 450, 262)  # the photograph, in client pixels
BUTTON = (380, 284, 81, 25)  # Cmd_Can
CREDIT = (12, 280)  # lbl(9)
LINK = (12, 296)  # lbl_URL
FREE_COLUMN = 470  # right of the photograph and of the button: only the shading

X11_DRIVER = r"HKCU\Software\Wine\X11 Driver"
HTTP_COMMAND = r"HKLM\Software\Classes\http\shell\open\command"


def reg(session, *args):
    """Runs `wine reg`; returns (exit code, what it printed). The output goes through a file: the
    prefix's background programs would keep a pipe open."""
    with tempfile.TemporaryFile() as out:
        done = subprocess.run(["wine", "reg", *args], env=session.env, stdin=subprocess.DEVNULL,
                              stdout=out, stderr=subprocess.DEVNULL, timeout=60, check=False)
        out.seek(0)
        return done.returncode, out.read().decode("utf-8", "replace")


def truncating_share(spare, parts):
    """spare / parts as a whole-number division that truncates toward zero."""
    share = abs(spare) // parts
    return share if spare >= 0 else -share


def expected_place(screen, outer, parts):
    """Where the load handler puts one side of the dialog, in pixels: (screen - form) in twips,
    divided with truncation, then back to pixels rounded half to even as the form layer does."""
    twips = truncating_share((screen - outer) * TWIPS_PER_PIXEL, parts)
    return round(twips / TWIPS_PER_PIXEL)


def channel_gap(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


def share_unlike(frame, other, tolerance):
    """Share of pixels whose colour is more than tolerance off other's in some channel."""
    off = 0
    for y in range(frame.height):
        for x in range(frame.width):
            if channel_gap(frame.pixel(x, y), other.pixel(x, y)) > tolerance:
                off += 1
    return off / (frame.width * frame.height)


class Dialog:
    """The dialog's X window (the whole window: the prefix draws its frame) and its client area."""

    def __init__(self, process, window):
        self.process = process
        self.window = window
        border = (window.width - CLIENT[0]) // 2
        self.border = border
        self.left = window.x + border
        self.top = window.y + window.height - CLIENT[1] - border
        self.caption_height = window.height - CLIENT[1] - 2 * border

    def at(self, x, y):
        """A client pixel's place on the screen."""
        return self.left + x, self.top + y

    def close_button(self):
        return (self.window.x + self.window.width - self.border - 10,
                self.window.y + self.border + self.caption_height // 2)


class SettingsDialog(E2ECase):
    """Orvane.scr /c on the private display."""

    @classmethod
    def setUpClass(cls):
        # No window manager runs: with this the prefix draws the frame itself, so the X window
        # is the whole window (its outer place can be measured) and the close button is there.
        reg(shared_session(), "add", X11_DRIVER, "/v", "Decorated", "/d", "N", "/f")

    @classmethod
    def tearDownClass(cls):
        reg(shared_session(), "delete", X11_DRIVER, "/v", "Decorated", "/f")

    def park_pointer(self):
        """Moves the pointer out of the dialog's way."""
        self.session.move_mouse(2, 2)

    def open_dialog(self):
        self.park_pointer()
        process = self.session.start("/c")
        window = self.session.find_window(DIALOG, timeout=20)
        self.assertIsNotNone(window, "no dialog appeared")
        return Dialog(process, window)

    def grab_client(self, dialog, x, y, width, height):
        return self.session.grab(dialog.left + x, dialog.top + y, width, height)

    def wait_shown(self, dialog):
        """Waits until the dialog has painted its shading and its button."""
        outline = (0x00, 0x3C, 0x74)
        x, y, width, height = BUTTON

        def painted():
            return (self.grab_client(dialog, FREE_COLUMN, 162, 1, 1).pixel(0, 0) == (220, 220, 250)
                    and self.grab_client(dialog, x + width // 2, y + 1, 1, 1).pixel(0, 0) == outline)

        self.assertTrue(wait_for(painted, 10), "the dialog never painted its shading and button")

    def wait_demo(self, dialog):
        """Waits until the storm miniature has begun to smear the photograph."""
        x, y, width, height = DISPLAY
        photo = self.grab_client(dialog, x, y, width, height)
        moved = self.session.wait_screen_change(
            photo, 10, region=(dialog.left + x, dialog.top + y, width, height))
        self.assertIsNotNone(moved, "the demo never started")

    def point_at_button(self, dialog):
        """Rests the pointer on the Exit button, as a user's does before a click, until the
        button shows that it is hovered (its orange glow)."""
        bx, by, bw, bh = BUTTON
        self.session.move_mouse(*dialog.at(bx + bw // 2, by + bh // 2))
        glow = (0xFD, 0xD8, 0x89)
        self.assertTrue(wait_for(lambda: self.grab_client(dialog, bx + bw // 2, by + 3, 1, 1)
                                 .pixel(0, 0) == glow, 10), "the button never showed its hover")

    def assertEndsCleanly(self, dialog, what):
        self.assertEqual(dialog.process.wait(15), 0, f"{what}: exit code")
        self.assertTrue(self.session.wait_window_gone(DIALOG, 5), f"{what}: dialog still shown")
        self.assertNoOrvaneLeft()

    # --- what it shows --------------------------------------------------------------------------

    @smoke
    def test_placed_shaded_with_its_button_credit_and_link(self):
        dialog = self.open_dialog()
        w = dialog.window
        screen_w, screen_h = self.session.x.width, self.session.x.height
        self.assertEqual((w.width - 2 * dialog.border, w.height - dialog.caption_height
                          - 2 * dialog.border), CLIENT, "client area")
        # Centred across, a third of the spare height above: truncating divisions of twips.
        self.assertEqual(w.x, expected_place(screen_w, w.width, 2), "left")
        self.assertEqual(w.y, expected_place(screen_h, w.height, 3), "top")
        self.wait_shown(dialog)

        column = self.grab_client(dialog, FREE_COLUMN, 0, 1, CLIENT[1])
        self.assertEqual(column.pixel(0, 0), (0, 0, 30), "row 0")
        self.assertEqual(column.pixel(0, 1), (2, 2, 32), "row 1")
        self.assertEqual(column.pixel(0, 162), (220, 220, 250), "row 162")
        self.assertEqual(column.pixel(0, 323), (2, 2, 32), "row 323")
        left_edge = self.grab_client(dialog, 0, 0, 1, CLIENT[1])
        self.assertEqual(left_edge.pixel(0, 162), (220, 220, 250), "row 162 at the left edge")

        # The Exit button in its normal skin: dark-blue outline, white face fading to lavender,
        # a dark caption in the middle.
        x, y, width, height = BUTTON
        button = self.grab_client(dialog, x, y, width, height)
        outline = (0x00, 0x3C, 0x74)
        for px, py in [(width // 2, 1), (width // 2, height - 2), (1, height // 2),
                       (width - 2, height // 2)]:
            self.assertEqual(button.pixel(px, py), outline, f"outline at {px},{py}")
        top_face, bottom_face = button.pixel(8, 5), button.pixel(8, height - 6)
        self.assertGreater(sum(top_face), sum(bottom_face) + 30, "gradient runs light to dark")
        self.assertGreater(bottom_face[2], bottom_face[0], "lavender at the bottom")
        caption = button.crop(20, 5, width - 40, height - 10)
        self.assertGreater(sum(1 for p in caption.colours() if sum(p) < 200), 0, "caption text")

        # The credit line and the underlined link, white on the shading.
        credit = self.grab_client(dialog, CREDIT[0], CREDIT[1], 200, 14)
        self.assertGreater(credit.count((255, 255, 255)), 60, "credit line")
        link = self.grab_client(dialog, LINK[0], LINK[1], 260, 16)
        longest = 0
        for row in range(link.height):
            run = 0
            for col in range(link.width):
                run = run + 1 if link.pixel(col, row) == (255, 255, 255) else 0
                longest = max(longest, run)
        self.assertGreater(longest, 120, "the link's underline")
        self.session.save_picture("settings-dialog.png")

        self.session.close_window(w)
        self.assertEndsCleanly(dialog, "closed")

    def test_demo_smears_the_photograph_leftward_after_about_a_second(self):
        reference = os.path.join(self.session.root, "photo.ppm")
        subprocess.run(["convert", PHOTO, f"ppm:{reference}"], check=True, timeout=60)
        photo = Frame.load(reference)

        dialog = self.open_dialog()
        x, y, width, height = DISPLAY
        frames = self.session.sample(3.5, 0.1, region=(dialog.left + x, dialog.top + y, width,
                                                       height))
        # Shortly after the window maps, and before Timer1's first tick, the photograph is shown
        # as it is (the two decoders may differ by a little).
        shown = next((i for i, (seconds, frame) in enumerate(frames)
                      if seconds < 0.9 and share_unlike(frame, photo, 24) < 0.01), None)
        self.assertIsNotNone(shown, "the untouched photograph was never shown")
        first = frames[shown][1]

        def column(frame, x):
            return [frame.pixel(x, row) for row in range(height)]

        def assertRightmostKept(frames):
            for seconds, frame in frames:
                self.assertEqual(column(frame, width - 1), column(first, width - 1),
                                 f"rightmost column changed at {seconds:.1f} s")

        onset = next((seconds for seconds, frame in frames[shown:]
                      if frame.differing_pixels(first) > 0.005 * width * height), None)
        assertRightmostKept(frames[shown:])
        self.assertIsNotNone(onset, "the photograph never changed")
        self.assertGreater(onset, 0.5, "the demo started before Timer1's first tick")
        self.assertLess(onset, 2.5, "the demo did not start about one second in")

        # Blocks only move left: the left edge takes copies, the right edge never does. How
        # soon the smear reaches the left edge is the machine's pace: watched until it has.
        def smeared(frame):
            return (frame.fraction_differing(first) > 0.05
                    and column(frame, 0) != column(first, 0))

        last = frames[-1][1]
        deadline = time.monotonic() + 30
        while not smeared(last) and time.monotonic() < deadline:
            more = self.session.sample(0.5, 0.1, region=(dialog.left + x, dialog.top + y, width,
                                                         height))
            assertRightmostKept(more)
            last = more[-1][1]
        self.assertGreater(last.fraction_differing(first), 0.05, "too little smear")
        self.assertNotEqual(column(last, 0), column(first, 0), "left edge untouched")
        self.session.save_picture("settings-demo.png")

        self.session.close_window(dialog.window)
        self.assertEndsCleanly(dialog, "closed during the demo")

    # --- the ways it ends -----------------------------------------------------------------------

    @smoke
    def test_exit_ends_the_process(self):
        for what, demo in [("before the first tick", False), ("while the demo runs", True)]:
            with self.subTest(what):
                dialog = self.open_dialog()
                if demo:
                    self.wait_demo(dialog)
                self.point_at_button(dialog)
                self.session.click()
                self.assertEndsCleanly(dialog, what)

    def test_closing_while_the_demo_runs_ends_the_process(self):
        def close_button(dialog):
            self.session.click(*dialog.close_button())

        def alt_f4(dialog):
            self.session.click(*dialog.at(FREE_COLUMN, 200))  # the keyboard goes to the dialog
            self.session.key("alt+F4")

        def window_manager(dialog):
            self.session.close_window(dialog.window)

        for what, close in [("close button", close_button), ("Alt+F4", alt_f4),
                            ("window manager's close", window_manager)]:
            with self.subTest(what):
                dialog = self.open_dialog()
                self.wait_demo(dialog)
                self.assertTrue(dialog.process.is_running)
                close(dialog)
                self.assertEndsCleanly(dialog, what)

    def test_a_second_start_ends_at_once(self):
        dialog = self.open_dialog()
        for args in [("/c",), ("/s",), ()]:
            with self.subTest(" ".join(args) or "no switch"):
                self.assertEndsAtOnceWithoutWindow(self.session.run(*args), " ".join(args))
        self.assertTrue(dialog.process.is_running)
        self.assertIsNotNone(self.session.find_window(DIALOG))
        self.session.close_window(dialog.window)
        self.assertEndsCleanly(dialog, "closed")

    # --- the link -------------------------------------------------------------------------------

    def test_link_hands_the_address_to_the_shell(self):
        # The program registered for http: the cases' own, which writes the address it is given
        # to a file and ends, showing nothing.
        record = os.path.join(self.session.root, "link-opened.txt")
        if os.path.exists(record):
            os.remove(record)
        before = reg(self.session, "query", HTTP_COMMAND, "/ve")[1]
        old = next((line.split("REG_SZ", 1)[1].strip() for line in before.splitlines()
                    if "REG_SZ" in line), None)
        if old is not None:
            self.addCleanup(reg, self.session, "add", HTTP_COMMAND, "/ve", "/d", old, "/f")
        else:
            self.addCleanup(reg, self.session, "delete", HTTP_COMMAND, "/ve", "/f")
        handler = os.path.join(os.path.dirname(self.session.host), "e2e_url_handler.exe")
        command = f'"{windows_path(handler)}" "{windows_path(record)}" "%1"'
        self.assertEqual(reg(self.session, "add", HTTP_COMMAND, "/ve", "/d", command, "/f")[0], 0)

        def recorded():
            try:
                with open(record, encoding="utf-8") as f:
                    return f.read()
            except OSError:
                return None

        dialog = self.open_dialog()
        with self.session.watch() as watch:
            self.session.move_mouse(*dialog.at(LINK[0] + 40, LINK[1] + 6))
            self.session.click()
            self.assertEqual(wait_for(recorded, 30), HOME_PAGE, "the address the shell opened")
            self.assertEqual([w for w in watch.poll() if w.title != DIALOG], [],
                             "windows that the link brought up")
        self.assertTrue(dialog.process.is_running, "the link must not end the dialog")

        self.session.close_window(dialog.window)
        self.assertEndsCleanly(dialog, "closed")
