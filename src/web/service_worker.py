#!/usr/bin/env python3
"""Writes the page's service worker: its template with the list of the page's files and a digest
of their contents, so that a new version of any file makes a new cache.

    service_worker.py TEMPLATE OUTPUT FOLDER FILE...
"""

import argparse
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
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("template", help="the worker's template, with @digest@ and @files@")
    p.add_argument("output", help="the worker to write")
    p.add_argument("folder", help="the folder that holds the page's files")
    p.add_argument("files", nargs="*", help="the page's files, relative to FOLDER")
    a = p.parse_args()
    sys.exit(main(a.template, a.output, a.folder, *a.files))
