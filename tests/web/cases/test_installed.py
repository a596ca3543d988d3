"""Installable and offline: the page's manifest (a name, full-screen display, the icons it names
there to load, the version, as the start screen's small print says it too), its service worker
keeping every file so that the page, loaded once, starts and storms with no network at all,
from index.html and from the installed app's own start address (the folder); and no load logs
an error (the favicon is there, the policy
refuses nothing of the page's own)."""

from harness.waiting import wait_for
from web.case import NO_CAPTURE, WebCase, project_version

class Installable(WebCase):
    def test_the_manifest_names_the_page_its_full_screen_and_icons_that_load(self):
        self.open_page()
        self.wait_until_ready()
        manifest = self.browser.js_async("""
            const done = arguments[0];
            const link = document.querySelector("link[rel=manifest]");
            fetch(link.href).then(r => r.json()).then(async (m) => {
              const sizes = await Promise.all(m.icons.map((icon) => new Promise((resolve) => {
                const image = new Image();
                image.onload = () => resolve(image.naturalWidth + "x" + image.naturalHeight);
                image.onerror = () => resolve("failed");
                image.src = new URL(icon.src, link.href);
              })));
              done({name: m.name, display: m.display, icons: m.icons.map(i => i.sizes), sizes,
                    version: m.version,
                    small: document.querySelector("#version small").textContent});
            }, (e) => done(String(e)));""")
        self.assertEqual(manifest["name"], "Orvane")
        self.assertEqual(manifest["display"], "fullscreen")
        self.assertEqual(manifest["sizes"], manifest["icons"], "the icons are not as named")
        self.assertIn("512x512", manifest["sizes"])
        self.assertEqual(manifest["version"], project_version())
        self.assertEqual(manifest["small"], f"Orvane {project_version()}")
        if self.browser.name == "chromium":
            errors = self.browser.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
            self.assertEqual(errors, [], "Chromium would not install it")


class Offline(WebCase):
    def test_loaded_once_it_starts_and_storms_with_no_network(self):
        self.open_page()
        self.wait_until_ready()
        self.assertTrue(wait_for(lambda: self.browser.js(
            "return !!navigator.serviceWorker.controller"), 30), "no worker took the page")
        self.go_offline()
        self.browser.open(self.page("?picture=desktop.jpg"))
        self.assertTrue(self.wait_for_frames(10), "no storm without the network")
        self.assertTrue(self.storming())
        self.assertEqual(self.browser.js("return document.querySelector('#message').textContent"),
                         "")


class OfflineApp(WebCase):
    browser_scripts = NO_CAPTURE

    def test_the_installed_app_starts_offline_from_its_start_address(self):
        self.open_page()
        self.wait_until_ready()
        self.assertTrue(wait_for(lambda: self.browser.js(
            "return !!navigator.serviceWorker.controller"), 30), "no worker took the page")
        start = self.browser.js_async("""
            const done = arguments[0];
            const link = document.querySelector("link[rel=manifest]");
            fetch(link.href).then(r => r.json())
              .then((m) => done(new URL(m.start_url, link.href).href), (e) => done(String(e)));""")
        self.assertEqual(start, self.server.root, "the start address is not the page's folder")
        self.go_offline()
        self.browser.open(start)
        self.wait_until_ready()
        self.browser.click_element("#go")
        self.assertTrue(self.wait_for_frames(5), "no storm from the start address offline")
        self.assertTrue(self.storming())


class CleanLog(WebCase):
    browser_scripts = NO_CAPTURE
    lacks = {"webkit": "WebKitWebDriver hands out no console log"}

    def test_no_load_logs_an_error(self):
        self.browser.console_errors()  # the blank page's, before the page's own
        before = len(self.browser.console_errors())
        self.open_page()
        self.wait_until_ready()
        self.browser.click_element("#go")
        self.assertTrue(self.wait_for_frames(5), "no storm of the built-in picture")
        self.browser.press_key("x")
        self.assertTrue(wait_for(lambda: self.browser.displayed("#go"), 10))
        self.open_page("?picture=desktop.jpg")
        self.assertTrue(self.wait_for_frames(5), "no storm of ?picture=")
        # The favicon and the manifest's icons are asked for as the browser likes: their loads
        # too are in the log by now or never.
        self.assertTrue(wait_for(lambda: self.browser.js(
            "return performance.getEntriesByType('resource').length > 0"), 10))
        self.assertEqual(self.browser.console_errors()[before:], [])


class Policy(WebCase):
    def test_the_page_runs_its_own_files_alone(self):
        self.storm_pattern()  # its own script, style, module and a picture under the policy
        policy = self.browser.js("return document.querySelector("
                                 "'meta[http-equiv=Content-Security-Policy]').content")
        self.assertIn("default-src 'none'", policy)
        # A script or a style put into the page by anyone but its own files does nothing.
        self.assertEqual(self.browser.js_async("""
            const done = arguments[0], refused = [];
            document.addEventListener("securitypolicyviolation",
                                      (e) => refused.push(e.effectiveDirective));
            const inline = document.createElement("script");
            inline.textContent = "window.__ran = 'inline';";
            document.body.appendChild(inline);
            const elsewhere = document.createElement("script");
            elsewhere.src = "http://localhost:9/script.js";
            elsewhere.onerror = () => setTimeout(() => done([window.__ran || null,
                                                              refused.sort()]), 100);
            document.body.appendChild(elsewhere);"""),
            [None, ["script-src-elem", "script-src-elem"]])
