"""Leaving the storm: a key or a click ends it and brings the start screen back (full screen
left when it was started from there); moving the mouse does not; a hidden tab does no work."""

import time

from harness.waiting import wait_for
from web.case import WebCase


class Endings(WebCase):
    def test_a_key_ends_it(self):
        self.storm_pattern()
        self.browser.press_key("a")
        self.assertEnded()

    def test_a_lone_shift_ends_it(self):
        self.storm_pattern()
        self.browser.press_key("\ue008")  # WebDriver's Shift
        self.assertEnded()

    def test_a_click_ends_it(self):
        self.storm_pattern()
        self.browser.mouse(("move", 300, 200), ("down",), ("up",))
        self.assertEnded()

    def test_moving_the_mouse_does_not_end_it(self):
        self.storm_pattern()
        self.browser.mouse(*[("move", x, 100 + x // 3) for x in range(0, self.width, 97)])
        before = self.frame_count()
        self.assertTrue(self.wait_for_frames(before + 10), "the storm stopped")
        self.assertTrue(self.storming(), "the start screen came back")

    def assertEnded(self):
        self.assertTrue(wait_for(lambda: not self.storming(), 10), "the storm goes on")
        self.assertTrue(self.browser.displayed("#go"), "no start screen")
        # No more frames: the storm has stopped, not just been hidden.
        count = self.frame_count()
        callbacks = self.browser.js("return __probe.callbacks")
        time.sleep(0.3)
        self.assertEqual(self.frame_count(), count)
        self.assertLessEqual(self.browser.js("return __probe.callbacks"), callbacks + 1)


class HiddenTab(WebCase):
    HIDDEN_SECONDS = 1.5

    def test_a_hidden_tab_does_no_work_and_the_storm_goes_on_when_seen_again(self):
        self.storm_pattern()
        self.assertTrue(self.wait_for_frames(10))
        page = self.browser.command("GET", "/window")
        other = self.browser.new_tab()
        self.browser.switch_to(other)
        # The page is hidden for this long: the time under test, not a wait for something.
        time.sleep(self.HIDDEN_SECONDS)
        self.browser.switch_to(page)
        self.browser.cdp("Target.activateTarget", {"targetId": page})
        visibility = self.browser.js("return __probe.visibility")
        self.assertEqual([state for state, _ in visibility[-2:]], ["hidden", "visible"])
        (_, hidden_at), (_, shown_at) = visibility[-2:]
        self.assertGreater(shown_at - hidden_at, 1000 * self.HIDDEN_SECONDS * 0.9)
        self.assertEqual(self.browser.js("return __probe.hiddenCallbacks"), 0,
                         "animation frames or timers ran while hidden")
        drawn_while_hidden = [f for f in self.frames() if hidden_at < f["at"] < shown_at]
        self.assertEqual(drawn_while_hidden, [])
        count = self.frame_count()
        self.assertTrue(self.wait_for_frames(count + 10), "the storm did not go on")
        self.assertTrue(self.storming())
