"""For every visitor: every control from the keyboard with its focus shown, names for the canvas
and the messages; with less motion asked for, nothing moves until the visitor starts the storm
with a control (a ?picture= address too) and the start screen says the page shows fast motion;
words that fit the device (a tap on a phone, no screen-sharing offer without screen sharing)."""

from harness.waiting import wait_for
from web.case import NO_CAPTURE, WebCase

# Headless Firefox's documents never have the focus (document.hasFocus() stays false): Tab
# moves it from control to control, but it does not show and Enter activates nothing.
NEVER_FOCUSED = {"firefox"}

FOCUSED = ("const e = document.activeElement, s = getComputedStyle(e);"
           "return [e.id, e.matches(':focus-visible'), s.outlineStyle, s.outlineWidth]")


class Keyboard(WebCase):
    browser_scripts = NO_CAPTURE

    def tab(self):
        self.browser.press_key("\ue004")  # WebDriver's Tab
        return self.browser.js(FOCUSED)

    def test_every_control_from_the_keyboard_with_its_focus_shown(self):
        self.open_page()
        self.wait_until_ready()
        for control in ("go", "choose"):
            with self.subTest(control=control):
                name, visible, style, width = self.tab()
                self.assertEqual(name, control)
                if self.browser.name in NEVER_FOCUSED:
                    continue
                self.assertTrue(visible, "the focus is not shown")
                self.assertNotEqual(style, "none")
                self.assertNotEqual(width, "0px")
        if self.browser.name in NEVER_FOCUSED:
            return  # nor does Enter activate what has the focus there
        # The picture chooser opens from the keyboard.
        self.browser.press_key("\ue007")  # Enter
        self.assertTrue(wait_for(lambda: self.browser.js("return __probe.choosers"), 10),
                        "Enter on the chooser opened no file chooser")
        # Back to the start button, which starts the storm.
        self.browser.js("document.querySelector('#go').focus()")
        self.browser.press_key("\ue007")
        self.assertTrue(self.wait_for_frames(3), "Enter on the start button started nothing")
        self.assertTrue(self.storming())
        self.browser.press_key("\ue007")
        self.assertTrue(wait_for(lambda: not self.storming(), 10))
        self.assertEqual(self.browser.js(FOCUSED)[0], "go", "the focus is not back on the button")

    def test_the_canvas_and_the_messages_have_names(self):
        self.open_page()
        self.wait_until_ready()
        canvas = self.browser.js("const c = document.querySelector('#storm');"
                                 "return [c.getAttribute('role'), c.getAttribute('aria-label')]")
        self.assertEqual(canvas[0], "img")
        self.assertRegex(canvas[1], "storm")
        # Inside the page's main landmark, as all its content is.
        self.assertTrue(self.browser.js("return !!document.querySelector('main #storm')"
                                        " && !!document.querySelector('main #start')"))
        for region in ("#message", "#chosen"):
            self.assertIn(self.browser.js("return document.querySelector(arguments[0])"
                                          ".getAttribute('aria-live')", region),
                          ("polite", "assertive"), region)
        self.assertEqual(self.browser.js("return document.documentElement.lang"), "en")


class LessMotion(WebCase):
    less_motion = True

    def test_nothing_moves_until_the_visitor_starts_it_even_from_an_address(self):
        self.open_page("?picture=" + self.pattern_url)
        self.wait_until_ready()
        self.assertTrue(wait_for(lambda: self.browser.displayed("#motion"), 10),
                        "no word of fast motion")
        self.assertRegex(self.browser.js("return document.querySelector('#motion').textContent"),
                         "fast, flickering motion")
        self.assertTrue(wait_for(lambda: self.browser.js(
            "return document.querySelector('#chosen').textContent"), 10),
            "no word that the address's picture waits")
        self.assertFalse(self.storming())
        self.assertEqual(self.frame_count(), 0, "a frame was drawn")
        self.browser.click_element("#go")
        self.assertTrue(self.wait_for_frames(2), "the start button started nothing")
        self.assertTrue(self.storming())
        # The address's picture, fitted to the screen, as without less motion.
        self.assertFitted(self.frame(self.frames()[0]["n"]))


class Phone(WebCase):
    phone = True
    browser_scripts = NO_CAPTURE

    def text(self, css):
        """The element's words as they show (those of another device are in the page, unseen)."""
        return self.browser.js("return document.querySelector(arguments[0]).innerText", css)

    def test_a_phones_words_tap_and_no_screen_sharing(self):
        self.open_page()
        self.wait_until_ready()
        self.assertEqual(self.text("#ending"), "A tap ends it.")
        self.assertFalse(self.browser.displayed("#drop"), "a drop offered without a mouse")
        self.assertNotRegex(self.text("#start"), "(?i)shar")
        self.assertRegex(self.text("#start"), "built-in picture")


class Desktop(WebCase):
    capture = {"chromium": "refuse"}

    def test_a_desktops_words_keys_clicks_and_screen_sharing(self):
        self.open_page()
        self.wait_until_ready()
        self.assertEqual(self.browser.js("return document.querySelector('#ending').innerText"),
                         "A key or a click ends it.")
        self.assertTrue(self.browser.displayed("#drop"))
        self.assertRegex(self.browser.js("return document.querySelector('#sharing').textContent"),
                         "which screen to share")
