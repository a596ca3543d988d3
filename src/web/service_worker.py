#!/usr/bin/env python3
"""Writes the page's service worker: its template with the list of the page's files and a digest
of their contents, so that a new version of any file makes a new cache.

    service_worker.py TEMPLATE OUTPUT FOLDER FILE...
"""

import hashlib
import json
import os
import sys


def main(template, output, folder, *files):
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(folder, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(template) as f:
        text = f.read()
    text = text.replace("@digest@", digest.hexdigest()[:16])
    text = text.replace("@files@", ", ".join(json.dumps(name) for name in files))
    with open(output, "w") as f:
        f.write(text)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
