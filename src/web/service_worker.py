#!/usr/bin/env python3
"""Writes the page's index.html and its service worker. The page is its source with each of its
own files that it names (its style, its loader, its icon; the manifest's address stays, the
installed app's own) asked for with the version of the other files as a query (?v=DIGEST),
which its loader passes on to the module's files: an old version's file that any cache of the
browser still holds is never taken for a new page. The worker is its template with the list of the page's files and a digest of all their
contents, so that a new version of any file makes a new worker and a new cache.

    service_worker.py TEMPLATE OUTPUT FOLDER FILE... [--page SOURCE]

SOURCE (when given) is written to FOLDER/index.html, which must be among the FILEs.
"""

import argparse
import hashlib
import json
import os
import re
import sys


def digest_of(folder, files):
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(folder, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    return digest.hexdigest()[:16]


def write_page(source, folder, files):
    """SOURCE into FOLDER/index.html, its own files' addresses with the others' version."""
    others = [name for name in files if name != "index.html"]
    version = digest_of(folder, others)
    with open(source) as f:
        text = f.read()
    names = "|".join(re.escape(name) for name in others if name != "manifest.webmanifest")
    text = re.sub(rf'((?:href|src)=")({names})"', rf'\1\2?v={version}"', text)
    with open(os.path.join(folder, "index.html"), "w") as f:
        f.write(text)


def main(template, output, folder, files, page=None):
    if page is not None:
        write_page(page, folder, files)
    with open(template) as f:
        text = f.read()
    text = text.replace("@digest@", digest_of(folder, files))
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
    p.add_argument("--page", help="the page's source, to write as FOLDER/index.html")
    a = p.parse_args()
    sys.exit(main(a.template, a.output, a.folder, a.files, a.page))
