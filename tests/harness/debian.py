"""Debian's python3-selenium and python3-websocket for any python3: Debian installs them in
/usr/lib/python3/dist-packages, which only its own /usr/bin/python3 reads. The tests that drive
a browser run under that interpreter (orvane_browser_test), with Debian's versions of every
library selenium needs; another python3 first on PATH (a pyenv one) still imports the harness
(for --help, for a proof of the other front ends, for a run by hand), Debian's folder added
last, after its own packages. Imported by the browser modules before either library."""

import sys

DIST_PACKAGES = "/usr/lib/python3/dist-packages"

try:
    import selenium  # noqa: F401
    import websocket  # noqa: F401
except ImportError:
    if DIST_PACKAGES not in sys.path:
        sys.path.append(DIST_PACKAGES)
