#!/usr/bin/env python3
"""Serves an installed page's folder as the README says, with Python's own HTTP server on
127.0.0.1, and fetches the page and its files from it: each answer the file in the folder.

    PYTHONPATH=tests python3 tests/web/serve_check.py FOLDER

The server takes a free port (0) rather than the README's 8000, so that runs side by side do
not meet; exit code 1 when an answer is not the file.
"""

import argparse
import os
import re
import subprocess
import sys
import urllib.request

FILES = ("index.html", "storm.wasm", "sw.js", "manifest.webmanifest")


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("folder", help="the page's installed folder")
    args = p.parse_args()
    server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1",
                               "--directory", args.folder, "0"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    try:
        line = server.stdout.readline()  # "Serving HTTP on 127.0.0.1 port N (...) ..."
        found = re.search(r"port (\d+)", line)
        if not found:
            print(f"serve_check: the server said {line!r}")
            return 1
        root = f"http://127.0.0.1:{found.group(1)}/"
        failures = 0
        for name in ("", *FILES):
            with urllib.request.urlopen(root + name, timeout=30) as answer:
                body = answer.read()
            with open(os.path.join(args.folder, name or "index.html"), "rb") as f:
                wanted = f.read()
            if body != wanted:
                print(f"serve_check: {root}{name} is not the folder's {name or 'index.html'}")
                failures += 1
        print(f"serve_check: {root} served the page and {len(FILES)} of its files"
              + (f", {failures} wrong" if failures else ""))
        return 1 if failures else 0
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
