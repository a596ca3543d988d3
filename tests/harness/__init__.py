"""The one harness of the scripts that test, show and measure the programs end to end: the
Windows cases (tests/e2e), orvane's (tests/hack), the page's (tests/web), the showcases of
`make run` (tools/showcase) and the benchmarks (bench/).

    frames.py     Frame (pixels, comparison, PNG/PPM), desktop_pattern and what reads it back
    xlib.py       XDisplay (grabs, windows, titles, the desktop picture), MapWatch
    xvfb.py       Xvfb: the one way to start a private X server (also a command line)
    display.py    PrivateDisplay: an Xvfb with the desktop pattern and a connection to it
    processes.py  Program (a started process and the lines it prints), processes by environment
    reaper.py     Reaper: cleans up after a process killed outright; interruptible(): Ctrl-C
    waiting.py    wait_for
    runner.py     the cases of a suite, selected by name or found, and run
    browser.py    Browser: headless Chromium driven by chromedriver through selenium, with
                  probe.js in each page
    firefox.py    Firefox: headless Firefox ESR driven over its own WebDriver BiDi, as Browser
    webkit.py     WebKit: WebKitGTK's MiniBrowser on an Xvfb of its own, over WebKitWebDriver
    debian.py     Debian's selenium and websocket-client found by any python3
    browsers.py   open_browser: any of the three, set up alike for a case (capture, motion, phone)
    server.py     PageServer: a folder and a case's own files over HTTP on 127.0.0.1 (and the
                  probe put into its pages for WebKit)

Every script that uses it runs with this folder's parent, tests/, on PYTHONPATH: ctest's tests
are added by orvane_python_test (python_test.cmake), the showcases and the page's benchmark by
their shell wrappers (tools/run.sh, bench/web/run.sh), and by hand `PYTHONPATH=tests ...`. What
is particular to a suite (the Wine session, orvane's process, the page's cases) sits beside it
and is imported the same way (`from e2e.session import Session`). The scripts that drive a
browser run under Debian's own /usr/bin/python3, the one that sees Debian's selenium and
websocket-client (orvane_browser_test, and the wrappers' `/usr/bin/python3`).
"""

import os

REPO_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
