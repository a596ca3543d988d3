"""On a slow network: the start screen shows as soon as its words and style have come, and its
controls say the page is getting ready (disabled, and in words that a screen reader reads as
the button's name) until the storm's module runs; a press meanwhile starts nothing later
behind the visitor's back, and the first press once ready starts the storm."""

from harness.waiting import wait_for
from web.case import NO_CAPTURE, WebCase

CONTROLS = ("const go = document.querySelector('#go'), choose = document.querySelector('#choose');"
            "return [go.disabled, go.innerText.trim(), choose.disabled]")


class SlowNetwork(WebCase):
    browser_scripts = NO_CAPTURE

    def test_the_controls_say_the_page_is_getting_ready_until_it_is(self):
        # The module's bytes on their way (a fetch, which the page's load does not wait for).
        held = self.server.hold("storm.wasm")
        self.open_page()
        self.assertTrue(held.asked.wait(30), "the page never asked for its module")
        self.assertTrue(self.browser.displayed("#go"), "no start screen while the page loads")
        self.assertEqual(self.browser.js(CONTROLS), [True, "Getting ready\u2026", True])
        # A press now is taken by nothing.
        x, y = self.browser.js("const r = document.querySelector('#go').getBoundingClientRect();"
                               "return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)]")
        self.browser.mouse(("move", x, y), ("down",), ("up",))  # dispatched once it returns
        held.release()
        self.assertTrue(wait_for(lambda: not self.browser.js(CONTROLS)[0], 30),
                        "the start button never got ready")
        self.assertEqual(self.browser.js(CONTROLS), [False, "Start the storm", False])
        self.assertFalse(self.storming(), "the press made while loading started the storm")
        self.assertEqual(self.frame_count(), 0, "a frame was drawn")
        # Ready: the first press starts it.
        self.browser.mouse(("move", x, y), ("down",), ("up",))
        self.assertTrue(self.wait_for_frames(2), "the press once ready started nothing")
        self.assertTrue(self.storming())
