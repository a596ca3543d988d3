"""The three browsers the page's cases run in, set up alike: Debian's Chromium over chromedriver
(browser.py), Firefox ESR over its WebDriver BiDi (firefox.py) and WebKitGTK's MiniBrowser over
WebKitWebDriver (webkit.py). A case asks for the screen capture's answer, less motion, or a
phone (a touch screen, no mouse, 390 x 844 at a device pixel ratio of 2, or the width, height
and ratio given); each browser gets them its own way, and WEBKIT_LACKS says what WebKit's
cannot give."""

import json

from harness.browser import Browser
from harness.firefox import Firefox
from harness.webkit import WebKit

PHONE = (390, 844, 2)

# What WebKitGTK's automation cannot set up, for the cases that need it to skip.
WEBKIT_LACKS = {
    "phone": "WebKitWebDriver emulates no touch screen and no device pixel ratio",
    "capture": "WebKitGTK's MiniBrowser has no screen to share",
}


class Chromium(Browser):
    """browser.py's Chromium with what the cases set up in both browsers."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, capabilities={"goog:loggingPrefs": {"browser": "ALL"}},
                         **kwargs)
        self.logged = []

    def set_viewport(self, width, height, ratio=1):
        self.cdp("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})

    def set_offline(self, offline):
        self.cdp("Network.enable")
        self.cdp("Network.emulateNetworkConditions", {
            "offline": offline, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def console_errors(self):
        """The errors the pages logged so far: console.error, uncaught exceptions, failed loads
        and refused content."""
        self.logged += self.driver.get_log("browser")
        return [e["message"] for e in self.logged if e["level"] == "SEVERE"]


def open_browser(name, capture=None, scripts=(), less_motion=False, phone=False,
                 width=1024, height=768):
    """capture: "accept" (a made-up screen is shared), "refuse", or None (as the browser does
    without a person to ask)."""
    if phone:
        width, height, ratio = phone if isinstance(phone, tuple) else PHONE
    if name == "chromium":
        args = []
        if capture:
            # Chromium's own stand-ins for the screen-sharing prompt: accepted with a made-up
            # screen, or (without the made-up device) failing as a refusal does.
            args.append("--use-fake-ui-for-media-stream")
        if capture == "accept":
            args.append("--use-fake-device-for-media-stream")
        if less_motion:
            args.append("--force-prefers-reduced-motion")
        options = {}
        if phone:
            options["mobileEmulation"] = {"deviceMetrics": {
                "width": width, "height": height, "pixelRatio": ratio, "touch": True}}
        return Chromium(args, scripts, width, height, options=options)
    if name == "firefox":
        if capture == "accept":
            raise ValueError("headless Firefox has no screen to share")
        preferences = {}
        if less_motion:
            preferences["ui.prefersReducedMotion"] = 1
        if phone:
            # A touch screen alone: coarse, no hover (LookAndFeel's pointer capabilities).
            preferences.update({"dom.w3c_touch_events.enabled": 1,
                                "ui.primaryPointerCapabilities": 1,
                                "ui.allPointerCapabilities": 1})
        browser = Firefox(preferences, scripts, width, height)
        if phone:
            browser.set_viewport(width, height, ratio)
        return browser
    if name == "webkit":
        if phone:
            raise ValueError(WEBKIT_LACKS["phone"])
        if capture == "accept":
            raise ValueError(WEBKIT_LACKS["capture"])
        return WebKit(scripts, width, height, less_motion)
    raise ValueError(f"no browser {json.dumps(name)}")
