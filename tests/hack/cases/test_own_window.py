"""--window, for trying it by hand: a key or a click ends it, like the Windows saver, and so does
the window manager's close button; moving the mouse does not."""

from hack.case import HackCase
from harness.waiting import wait_for


class OwnWindow(HackCase):
    def start_own(self):
        process = self.start("--window")
        self.wait_until_stormed()
        window = wait_for(self.own_window, 10, 0.02)
        self.assertIsNotNone(window, "no window titled Orvane")
        self.assertEqual(window.geometry, (0, 0, self.display.x.width, self.display.x.height))
        return process, window

    def test_a_key_or_a_click_ends_it(self):
        for what, action in [("a key", ("key", "--clearmodifiers", "a")),
                             ("a lone shift", ("key", "shift")),
                             ("a click", ("click", "1")),
                             ("a right click", ("click", "3"))]:
            with self.subTest(what):
                process, _ = self.start_own()
                self.xdotool(*action)
                self.assertEndsCleanly(process, process.wait(30), what)
                self.assertTrue(wait_for(lambda: self.own_window() is None, 10, 0.02),
                                f"{what}: the window stayed")

    def test_moving_the_mouse_does_not(self):
        process, _ = self.start_own()
        # xdotool's requests are carried out by the time it has ended (it closes its connection);
        # the events are read at the end of every frame, so by the second frame since.
        for x, y in [(10, 10), (630, 470), (320, 240), (0, 479)]:
            self.xdotool("mousemove", str(x), str(y))
        self.wait_for_frames(2)
        self.assertTrue(process.is_running, "moving the mouse ended it")
        self.xdotool("key", "Escape")
        self.assertEndsCleanly(process, process.wait(30), "Escape after the motion")

    def test_the_close_button_ends_it(self):
        process, window = self.start_own()
        self.display.x.close_window(window.window)
        self.assertEndsCleanly(process, process.wait(30), "WM_DELETE_WINDOW")
