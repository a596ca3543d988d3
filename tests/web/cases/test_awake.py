"""Awake: while the storm runs the page holds a screen wake lock, takes it again when the tab
is seen again (the browser lets a hidden page's lock go), and lets it go when the storm ends;
where the browser has none or grants none, the storm runs and ends as ever, and the start screen
says that the screen may dim."""

import time

from harness.waiting import wait_for
from web.case import WebCase

# The locks the page is given, watched from outside the page.
WATCH_LOCKS = ("""(() => {
  const lock = navigator.wakeLock;
  window.__locks = [];
  if (!lock) return;
  const request = lock.request.bind(lock);
  lock.request = async (...args) => {
    const sentinel = await request(...args);
    const seen = { sentinel, taken: performance.now(), released: null };
    sentinel.addEventListener("release", () => { seen.released = performance.now(); });
    __locks.push(seen);
    return sentinel;
  };
})();""",)


class Awake(WebCase):
    browser_scripts = WATCH_LOCKS
    lacks = {"webkit": "WebKitGTK grants no screen wake lock (RefusedWakeLock)"}

    def held(self):
        """The locks given so far: whether each is still held."""
        return self.browser.js("return __locks.map(l => !l.sentinel.released)")

    def test_held_while_it_runs_taken_again_when_seen_and_let_go_at_the_end(self):
        self.storm_pattern()
        self.assertTrue(self.browser.js("return !!navigator.wakeLock"), "no wake lock here")
        self.assertEqual(wait_for(lambda: self.held() or None, 10), [True], "no lock taken")
        page = self.browser.window()
        self.browser.switch_to(self.browser.new_tab())
        self.browser.switch_to(page)
        self.assertEqual(wait_for(lambda: self.held() if len(self.held()) == 2 else None, 10),
                         [False, True], "no lock taken again when seen")
        (_, hidden_at), (_, shown_at) = self.browser.js("return __probe.visibility")[-2:]
        first, second = self.browser.js("return __locks.map(l => [l.taken, l.released])")
        # The browser lets it go as it hides the page (Chromium just before telling it).
        self.assertTrue(first[0] < hidden_at and first[1] is not None and first[1] <= shown_at,
                        f"the first lock not let go while hidden: {first}, {hidden_at}, {shown_at}")
        self.assertGreaterEqual(second[0], shown_at)
        self.browser.press_key("x")
        self.assertTrue(wait_for(lambda: self.held() == [False, False], 10),
                        "the lock outlived the storm")
        self.assertFalse(self.browser.displayed("#awake"), "a note of no lock, with one held")


class NoWakeLock(WebCase):
    browser_scripts = ("delete Navigator.prototype.wakeLock;",)

    def test_the_storm_runs_and_ends_without_one(self):
        self.storm_pattern()
        self.assertFalse(self.browser.js("return 'wakeLock' in navigator"))
        self.check_storm_without_a_lock()

    def check_storm_without_a_lock(self):
        count = self.frame_count()
        self.assertTrue(self.wait_for_frames(count + 10), "the storm stopped")
        self.browser.press_key("x")
        self.assertTrue(wait_for(lambda: self.browser.displayed("#go"), 10))
        time.sleep(0.3)  # in which a storm that went on would draw frames
        self.assertFalse(self.storming())
        self.assertTrue(self.browser.displayed("#awake"), "no word of the screen left to dim")
        self.assertIn("does not keep the screen awake",
                      self.browser.js("return document.querySelector('#awake').textContent"))


class RefusedWakeLock(NoWakeLock):
    # A browser with the call that grants no lock (as WebKitGTK's does, by itself).
    browser_scripts = ("if (window.WakeLock) Object.defineProperty(WakeLock.prototype, 'request',"
                       " {value: () => Promise.reject(new DOMException('no', 'NotAllowedError')),"
                       " configurable: true, writable: true});",)

    def test_the_storm_runs_and_ends_without_one(self):
        self.storm_pattern()
        self.assertTrue(self.browser.js("return 'wakeLock' in navigator"))
        self.check_storm_without_a_lock()
