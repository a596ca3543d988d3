"""Leaving the storm: a key, a click or a tap ends it and brings the start screen back (full
screen left when it was started from there), and nothing starts it again until the visitor
does; moving the mouse does not; a hidden tab does no work."""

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

    def test_a_key_held_down_does_not_start_it_again(self):
        self.storm_pattern()
        self.browser.actions({"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": "\ue007"}, {"type": "keyDown", "value": "\ue007"},
            {"type": "keyDown", "value": "\ue007"}, {"type": "keyUp", "value": "\ue007"}]})
        self.assertEnded()  # Enter's repeats on the start button that has the focus again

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
    HIDDEN_SECONDS = 2
    lacks = {"webkit": "MiniBrowser opens a new tab as a window of its own: the page stays seen"}

    def test_a_hidden_tab_does_no_work_and_the_storm_goes_on_when_seen_again(self):
        self.storm_pattern()
        self.assertTrue(self.wait_for_frames(10))
        page = self.browser.window()
        other = self.browser.new_tab()
        self.browser.switch_to(other)
        # The page is hidden for this long: the time under test, not a wait for something.
        time.sleep(self.HIDDEN_SECONDS)
        self.browser.switch_to(page)
        visibility = self.browser.js("return __probe.visibility")
        self.assertEqual([state for state, _ in visibility[-2:]], ["hidden", "visible"])
        (_, hidden_at), (_, shown_at) = visibility[-2:]
        # Hidden long enough for some sixty frames to have run; a busy browser tells the page
        # it is hidden a few hundred ms after the switch.
        self.assertGreater(shown_at - hidden_at, 1000)
        self.assertEqual(self.browser.js("return __probe.hiddenCallbacks"), 0,
                         "animation frames or timers ran while hidden")
        drawn_while_hidden = [f for f in self.frames() if hidden_at < f["at"] < shown_at]
        self.assertEqual(drawn_while_hidden, [])
        count = self.frame_count()
        self.assertTrue(self.wait_for_frames(count + 10), "the storm did not go on")
        self.assertTrue(self.storming())


class Touch(WebCase):
    phone = (390, 844, 3)
    # Headless Firefox makes the touch's pointer events of a tap, but no click of it.
    makes_no_click = {"firefox"}
    # The gesture that ended the storm is over once no finger has been down this long: the
    # time under test (a double tap's pause is far shorter).
    GESTURE_OVER = 1.0

    def tap_ends_with(self):
        return "pointerUps" if self.browser.name in self.makes_no_click else "clicks"

    def taps(self, x, y, count=1, pause=100):
        """count taps at (x, y), pause ms apart: one, a double tap, ..."""
        actions = [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport"}]
        for i in range(count):
            if i:
                actions.append({"type": "pause", "duration": pause})
            actions += [{"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 60},
                        {"type": "pointerUp", "button": 0}]
        self.browser.actions({"type": "pointer", "id": "finger",
                              "parameters": {"pointerType": "touch"}, "actions": actions})

    def tap(self, x, y):
        self.taps(x, y)

    def button_centre(self):
        return self.browser.js("const r = document.querySelector('#go').getBoundingClientRect();"
                               "return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)]")

    def assertNothingStarted(self):
        self.assertFalse(self.storming(), "the storm started again")
        self.assertEqual(self.browser.js(
            "return [document.querySelector('#go').disabled,"
            " document.querySelector('#message').textContent]"), [False, ""])
        self.assertEqual(self.browser.js("return __probe.streams.length"), 0)

    def test_a_tap_ends_it_wherever_it_lands_and_nothing_starts_it_again(self):
        self.open_page()
        self.wait_until_ready()
        centre = self.button_centre()  # where the start button comes back
        for count, (x, y) in ((1, centre), (1, (20, 30)), (2, centre), (3, centre),
                              (2, (20, 30))):
            with self.subTest(taps=count, at=(x, y)):
                self.storm_pattern()
                seen = self.browser.js(f"return __probe.{self.tap_ends_with()}")
                self.taps(x, y, count)
                self.assertTrue(wait_for(lambda: not self.storming(), 10), "the tap did not end it")
                self.assertEqual(self.button_centre(), centre)
                # Every tap's click has come, and the start button took none of them: nothing
                # asks for the screen, waits or storms.
                self.assertTrue(wait_for(lambda: self.browser.js(
                    f"return __probe.{self.tap_ends_with()}") >= seen + count, 10),
                    "the taps never ended")
                self.assertNothingStarted()

    def test_a_tap_on_the_start_button_starts_it(self):
        if self.browser.name in self.makes_no_click:
            self.skipTest("headless Firefox makes no click of a tap")
        self.open_page()
        self.wait_until_ready()
        self.tap(*self.button_centre())
        # It asks for the screen to share (the start button waiting), or storms.
        self.assertStarted()

    def test_once_the_gesture_that_ended_it_is_over_a_tap_starts_it(self):
        if self.browser.name in self.makes_no_click:
            self.skipTest("headless Firefox makes no click of a tap")
        self.open_page()
        self.wait_until_ready()
        centre = self.button_centre()
        self.storm_pattern()
        seen = self.browser.js("return __probe.clicks")
        self.taps(*centre, 2)
        self.assertTrue(wait_for(lambda: self.browser.js("return __probe.clicks") >= seen + 2,
                                 10), "the taps never ended")
        self.assertNothingStarted()
        time.sleep(self.GESTURE_OVER)
        self.tap(*centre)
        self.assertStarted()

    def assertStarted(self):
        self.assertTrue(wait_for(lambda: self.storming() or self.browser.js(
            "return document.querySelector('#go').disabled"), 10), "the tap started nothing")
