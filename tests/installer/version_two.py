#!/usr/bin/env python3
"""Version two of the Windows files, for the upgrade cases: a copy of the source tree with the
version of project() raised by one in its last number, built as a user's tree is (the win32 and
win64 presets), only what the installer needs: both Orvane.scr and OrvaneSetup.exe. They are
signed, as a release is, with a throwaway certificate made here by openssl: SIGN_PKCS12 and
SIGN_PASSWORD_FILE in the environment of the build.

    PYTHONPATH=tests tests/installer/version_two.py --source . --out build/win64/version-two

Writes OUT/version-two.json: the version, the files' paths and the certificate (PEM) that
verifies them. Exit code 1, with the build's output, when anything fails.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys

PROJECT = re.compile(r"(project\(Orvane VERSION )(\d+)\.(\d+)\.(\d+)")


def tracked_files(source):
    """The tree's files as a checkout has them, the work in progress included; build/ never."""
    try:
        listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], capture_output=True, check=True).stdout
        names = [n.decode() for n in listed.split(b"\0") if n]
    except (OSError, subprocess.CalledProcessError):
        names = []
        for folder, dirs, files in os.walk(source):
            dirs[:] = [d for d in dirs if not (folder == source and d in ("build", ".git"))]
            names += [os.path.relpath(os.path.join(folder, f), source) for f in files]
    return [n for n in names if not n.startswith("build/")
            and os.path.isfile(os.path.join(source, n))]


def copy_tree(source, tree):
    shutil.rmtree(tree, ignore_errors=True)
    for name in tracked_files(source):
        destination = os.path.join(tree, name)
        os.makedirs(os.path.dirname(destination), exist_ok=True)
        shutil.copy2(os.path.join(source, name), destination)


def raise_version(tree):
    path = os.path.join(tree, "CMakeLists.txt")
    with open(path) as f:
        text = f.read()
    found = PROJECT.search(text)
    if not found:
        sys.exit(f"{path}: no project(Orvane VERSION x.y.z)")
    major, minor, patch = (int(n) for n in found.groups()[1:])
    version = f"{major}.{minor}.{patch + 1}"
    with open(path, "w") as f:
        f.write(PROJECT.sub(lambda m: m.group(1) + version, text, count=1))
    return version


def make_certificate(folder):
    """A self-signed code-signing certificate, its key and password in a PKCS#12 file."""
    os.makedirs(folder, exist_ok=True)
    key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
    p12, password = os.path.join(folder, "cert.p12"), os.path.join(folder, "password.txt")
    with open(password, "w") as f:
        f.write("a throwaway password\n")
    run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
         cert, "-days", "30", "-subj", "/CN=Telvik test signing/O=Telvik",
         "-addext", "extendedKeyUsage=codeSigning"])
    run(["openssl", "pkcs12", "-export", "-inkey", key, "-in", cert, "-out", p12,
         "-passout", f"file:{password}"])
    return cert, p12, password


def run(command, cwd=None, env=None):
    done = subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stdout}")
    return done.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", required=True, help="the source tree")
    parser.add_argument("--out", required=True, help="the folder to build it in")
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    source, out = os.path.abspath(args.source), os.path.abspath(args.out)
    tree = os.path.join(out, "tree")
    copy_tree(source, tree)
    version = raise_version(tree)
    cert, p12, password = make_certificate(os.path.join(out, "certificate"))
    env = dict(os.environ, SIGN_PKCS12=p12, SIGN_PASSWORD_FILE=password)
    env.pop("SIGN_TIMESTAMP_URL", None)
    for preset in ("win32", "win64"):
        run(["cmake", "--preset", preset], cwd=tree, env=env)
    run(["cmake", "--build", "--preset", "win32", "-j", str(args.jobs), "--target", "orvane"],
        cwd=tree, env=env)
    said = run(["cmake", "--build", "--preset", "win64", "-j", str(args.jobs), "--target",
                "installer"], cwd=tree, env=env)
    made = {"version": version, "certificate": cert,
            "signing_said": [line for line in said.splitlines() if "signed" in line],
            "setup": os.path.join(tree, "build", "win64", "OrvaneSetup.exe"),
            "scr64": os.path.join(tree, "build", "win64", "Orvane.scr"),
            "scr32": os.path.join(tree, "build", "win32", "Orvane.scr"),
            "cmakelists": os.path.join(tree, "CMakeLists.txt")}
    with open(os.path.join(out, "version-two.json"), "w") as f:
        json.dump(made, f, indent=1)
    print(f"version {version} built in {tree}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
