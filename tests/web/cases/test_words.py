"""Words for what went wrong, on the start screen and in its live region for a screen reader:
a ?picture= address that is empty, of a refused kind (never fetched), missing, no picture,
empty, refused by its server to other sites' pages or out of reach; a chosen file that is no picture; and while
the browser asks which screen to share, the words for that, the built-in picture offered
instead and the start button disabled. A picture from a site that allows it storms."""

import os
import shutil
import tempfile

from harness.server import PageServer
from harness.waiting import wait_for
from web.case import WebCase

# The browser asking which screen to share, for as long as the visitor takes (headless
# browsers show no such question).
# On the object and on its prototype: WebKit keeps its own where the object is given one.
ASKING = ("navigator.mediaDevices.getDisplayMedia = () => new Promise(() => {});"
          "Object.defineProperty(MediaDevices.prototype, 'getDisplayMedia',"
          " {value: () => new Promise(() => {}), configurable: true, writable: true});",)


class WordsCase(WebCase):
    def words(self):
        return self.browser.js("return document.querySelector('#message').textContent")

    def wait_for_words(self):
        words = wait_for(self.words, 15)
        self.assertTrue(words, "no words for what happened")
        return words

    def assertSpoken(self, css):
        """The element is a live region that a screen reader reads out as it changes."""
        live = self.browser.js("const e = document.querySelector(arguments[0]);"
                               "return [e.getAttribute('aria-live'), e.getAttribute('role')]", css)
        self.assertIn(live[0], ("polite", "assertive"), css)
        self.assertTrue(self.browser.displayed(css), f"{css} is not on the screen")


class AddressWords(WordsCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Another site (another port: another origin), without and with its permission.
        cls.elsewhere = PageServer(tempfile.gettempdir())
        cls.refused = cls.elsewhere.put("refused.png", cls.pattern._png(), "image/png")
        cls.allowed = cls.elsewhere.put("allowed.png", cls.pattern._png(), "image/png",
                                        {"Access-Control-Allow-Origin": "*"})
        cls.server.put("notes.txt", b"Not a picture at all.\n", "text/plain")
        cls.server.put("empty.png", b"", "image/png")

    @classmethod
    def tearDownClass(cls):
        cls.elsewhere.close()
        super().tearDownClass()

    def test_each_failure_says_what_happened_and_the_start_screen_stays(self):
        root = self.server.root + "test/"
        for address, words in (
                ("", "names no picture: its \\?picture= is empty"),
                ("javascript:alert(1)", "loads no picture from .javascript:alert\\(1\\).: only "
                                        "from http, https, data and blob"),
                (root + "missing.png", "no picture at .*missing.png.*answered 404"),
                (root + "notes.txt", "notes.txt. is no picture the browser can show"),
                (root + "empty.png", "empty.png. is empty"),
                (self.refused, "server of .*refused.png. does not let pages of other sites"),
                ("http://127.0.0.1:9/picture.png", "could not be reached")):
            with self.subTest(address=address):
                self.open_page("?picture=" + address)
                self.wait_until_ready()
                self.assertRegex(self.wait_for_words(), words)
                self.assertSpoken("#message")
                self.assertTrue(self.browser.displayed("#go"))
                self.assertFalse(self.browser.displayed("#storm"))
                self.assertEqual(self.frame_count(), 0, "a frame was drawn")

    def test_an_address_of_a_refused_kind_is_never_fetched(self):
        for address in ("javascript:alert(1)", "ftp://127.0.0.1/picture.png",
                        "file:///etc/hostname", "ws://127.0.0.1/picture.png"):
            with self.subTest(address=address):
                self.open_page("?picture=" + address)
                self.wait_until_ready()
                self.assertRegex(self.wait_for_words(), "loads no picture from .*: only from "
                                                        "http, https, data and blob")
                fetched = self.browser.js("return __probe.fetched")
                self.assertEqual([a for a in fetched if not a.startswith(self.server.root)], [],
                                 "fetched from an address of a refused kind")

    def test_an_address_is_shown_as_words_never_as_the_pages_own(self):
        self.open_page("?picture=javascript:%3Cb%20id=injected%3Ex%3C/b%3E")
        self.wait_until_ready()
        self.assertIn("<b id=injected>x</b>", self.wait_for_words())
        self.assertIsNone(self.browser.js("return document.querySelector('#injected')"))

    def test_a_picture_from_a_site_that_allows_it_storms(self):
        self.open_page("?picture=" + self.allowed)
        self.assertTrue(self.wait_for_frames(2), "no storm of the other site's picture")
        self.assertEqual(self.frames()[0]["differing"], 0, "the first frame is the picture")
        self.assertEqual(self.words(), "")


class ChosenFileWords(WordsCase):
    def test_a_chosen_file_that_is_no_picture_says_so_and_is_not_stormed(self):
        folder = tempfile.mkdtemp(prefix="orvane-web-notes.")
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "notes.txt")
        with open(path, "w") as f:
            f.write("Not a picture at all.\n")
        self.open_page()
        self.wait_until_ready()
        self.browser.send_file("#pick", path)
        self.assertRegex(self.wait_for_words(),
                         "notes.txt is no picture the browser can show: choose another")
        self.assertSpoken("#message")
        self.assertEqual(self.browser.js("return document.querySelector('#chosen').textContent"),
                         "", "the text file was taken as the picture")


class AskingWords(WordsCase):
    browser_scripts = ASKING

    def test_while_the_browser_asks_the_start_screen_says_so_and_offers_the_built_in_picture(self):
        self.open_page()
        self.wait_until_ready()
        enabled_look = self.look("#go")
        self.browser.click_element("#go")
        self.assertRegex(self.wait_for_words(), "asking which screen to share")
        self.assertSpoken("#message")
        self.assertTrue(self.browser.js("return document.querySelector('#go').disabled"))
        self.assertNotEqual(self.look("#go"), enabled_look, "the waiting button looks the same")
        self.assertTrue(self.browser.displayed("#builtin"), "no built-in picture offered")
        self.assertEqual(self.browser.js("return document.activeElement.id"), "builtin")
        self.browser.click_element("#builtin")
        self.assertTrue(self.wait_for_frames(2), "no storm of the built-in picture")
        self.assertTrue(self.storming())
        self.browser.press_key("x")
        self.assertTrue(wait_for(lambda: self.browser.displayed("#go"), 10))
        self.assertFalse(self.browser.js("return document.querySelector('#go').disabled"))
        self.assertFalse(self.browser.displayed("#builtin"))

    def look(self, css):
        return self.browser.js("const s = getComputedStyle(document.querySelector(arguments[0]));"
                               "return [s.backgroundColor, s.color, s.cursor]", css)
