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


# The page's layout shifts so far (Chromium's Layout Instability API): each shift's score.
LAYOUT_SHIFTS = """
const done = arguments[0], shifts = [];
const observer = new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) shifts.push(entry.value);
});
observer.observe({ type: "layout-shift", buffered: true });
requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => {
  observer.disconnect();
  done(shifts);
}, 0)));
"""


class NothingMoves(WebCase):
    """A phone on a slow network, with screen sharing, so that the start screen's words for it
    replace the ones the style guessed for a touch screen: nothing moves as the page gets
    ready."""
    phone = True
    lacks = {"firefox": "no Layout Instability API to tell a layout shift"}

    def test_no_layout_shift_as_the_page_gets_ready(self):
        held = self.server.hold("storm.wasm")
        self.open_page()
        self.assertTrue(held.asked.wait(30), "the page never asked for its module")
        self.assertEqual(self.browser.js_async(LAYOUT_SHIFTS), [], "shifts while loading")
        before = self.browser.js("return document.querySelector('#start').innerText")
        held.release()
        self.assertTrue(wait_for(lambda: not self.browser.js(CONTROLS)[0], 30),
                        "the start button never got ready")
        self.assertNotEqual(self.browser.js("return document.querySelector('#start').innerText"),
                            before, "the words did not change: nothing to move")
        self.assertEqual(self.browser.js_async(LAYOUT_SHIFTS), [], "the start screen moved")


class NoModule(WebCase):
    """The module's bytes or its script never coming (a network gone, a server missing them):
    the start screen says so, its controls still disabled."""
    lacks = {"firefox": "no blocking of a page's own files by address",
             "webkit": "no DevTools protocol to block a page's own files by address"}

    def test_a_module_that_never_comes_is_said(self):
        self.browser.cdp("Network.enable")
        self.addCleanup(self.browser.cdp, "Network.setBlockedURLs", {"urls": []})
        for blocked in ("*/storm.wasm", "*/storm.js"):
            with self.subTest(blocked=blocked):
                self.browser.cdp("Network.setBlockedURLs", {"urls": [blocked]})
                self.open_page()
                self.assertTrue(wait_for(lambda: self.browser.js(
                    "return document.querySelector('#message').textContent"), 30),
                    "no words for the module that never came")
                self.assertRegex(self.browser.js(
                    "return document.querySelector('#message').textContent"),
                    "could not be loaded. Reload the page")
                self.assertTrue(self.browser.displayed("#message"))
                self.assertEqual(self.browser.js(CONTROLS)[0::2], [True, True])
