#!/usr/bin/env python3
"""Makes a release: every file of the version of CMakeLists.txt in one folder (dist/), with
its release notes and their checksums, as `make release` runs it.

    tools/release.py [--dist DIR] [--no-build]

First the changelogs: CHANGELOG.md needs a section for the version, and each Debian-style
changelog (debian/changelog) and the RPM recipe (rpm/orvane.recipe), where its %changelog
has entries, need it as their latest entry; the release is refused, naming each one that
lacks it, before anything is built. Then the builds, through make (`make installer deb rpm
web`), with the signing variables passed on to the Windows build when given: SIGN_PKCS12 (a
PKCS#12 certificate), SIGN_PASSWORD_FILE (the file holding its password) and, optionally,
SIGN_TIMESTAMP_URL (a time-stamp server); without them the installer's build says in one line
that the Windows files are unsigned, and with them a Windows file that comes out unsigned refuses the release. Last,
the folder, emptied first:

    Orvane-VERSION-win64.scr, Orvane-VERSION-win32.scr   the saver for each kind of Windows
    OrvaneSetup-VERSION.exe                              the installer holding both
    orvane_VERSION_ARCH.deb, orvane-VERSION-REL.ARCH.rpm the Linux packages
    orvane-web-VERSION.tar.gz                            the page: its install folder
    RELEASE-NOTES.md                                     CHANGELOG.md's section
    SHA256SUMS                                           sha256sum -c reads it

The same sources give the same folder byte for byte: the archive's members are sorted, owned
by 0, with the time of SOURCE_DATE_EPOCH (the environment's, else the Debian changelog's latest
entry's, the time of everything in the packages), and gzip names no file and no time.
--no-build takes the files as the presets last built them. Exit code 1 when refused or when a
build fails.
"""

import argparse
import email.utils
import glob
import gzip
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SIGNING = ("SIGN_PKCS12", "SIGN_PASSWORD_FILE", "SIGN_TIMESTAMP_URL")


class Refused(Exception):
    pass


def say(line):
    print(f"make release: {line}", flush=True)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def project_version(repo):
    text = read(os.path.join(repo, "CMakeLists.txt"))
    found = re.search(r"^project\(\s*\w+\s+VERSION\s+([0-9][0-9.]*)\b", text, re.MULTILINE)
    if not found:
        raise Refused("CMakeLists.txt names no project(... VERSION ...)")
    return found.group(1)


def changelog_section(text, version):
    """The body of CHANGELOG.md's section for the version ("## [1.0.0] - 2026-12-20"), and
    its date; None when it has none."""
    found = re.search(rf"^## \[{re.escape(version)}\][ \t]*(?:-[ \t]*(\S+))?[ \t]*\n(.*?)"
                      r"(?=^## |^\[[^\]]+\]:|\Z)", text, re.MULTILINE | re.DOTALL)
    if not found:
        return None
    return found.group(1), found.group(2).strip()


def debian_latest(text):
    """The version of a Debian changelog's latest entry."""
    found = re.search(r"^\S+ \(([^)]+)\)", text, re.MULTILINE)
    return found.group(1) if found else None


def recipe_latest(text):
    """The version of an RPM recipe's latest %changelog entry ("* DAY NAME <ADDRESS> - V-R")."""
    changelog = text.split("%changelog", 1)
    if len(changelog) < 2:
        return None
    for line in changelog[1].splitlines():
        if line.startswith("* "):
            found = re.search(r"\s-?\s*([0-9][^\s-]*)(?:-[^\s]+)?\s*$", line)
            return found.group(1) if found else None
    return None


RPM_RECIPE = os.path.join("rpm", "orvane.recipe")


def missing_entries(repo, version):
    """What lacks an entry for the version, each as a line that names it."""
    missing = []
    changelog = os.path.join(repo, "CHANGELOG.md")
    if not os.path.isfile(changelog):
        missing.append("CHANGELOG.md: no such file")
    elif changelog_section(read(changelog), version) is None:
        missing.append(f"CHANGELOG.md: no section ## [{version}]")
    debian = [os.path.join(repo, "debian", "changelog")]
    for path in debian:
        name = os.path.relpath(path, repo)
        latest = debian_latest(read(path)) if os.path.isfile(path) else None
        if not os.path.isfile(path):
            missing.append(f"{name}: no such file")
        elif latest != version:
            missing.append(f"{name}: its latest entry is {latest}, not {version}")
    recipe = os.path.join(repo, RPM_RECIPE)
    latest = recipe_latest(read(recipe)) if os.path.isfile(recipe) else None
    # A recipe whose %changelog is made at build time (from the Debian one) has no entries.
    if latest is not None and latest != version:
        missing.append(f"{RPM_RECIPE}: its latest %changelog entry is {latest}, not {version}")
    return missing


def signing(env):
    """The signing variables given, or None for unsigned files; refused when half given."""
    given = {k: env[k] for k in SIGNING if env.get(k)}
    if not given.get("SIGN_PKCS12") and not given.get("SIGN_PASSWORD_FILE"):
        if given:
            raise Refused("SIGN_TIMESTAMP_URL without SIGN_PKCS12 and SIGN_PASSWORD_FILE")
        return None
    for needed in SIGNING[:2]:
        if not given.get(needed):
            raise Refused(f"{needed} is missing: signing needs SIGN_PKCS12 and "
                          "SIGN_PASSWORD_FILE")
        if not os.path.isfile(given[needed]):
            raise Refused(f"{needed}: no such file {given[needed]}")
    return given


def source_date(repo, env):
    if env.get("SOURCE_DATE_EPOCH"):
        return int(env["SOURCE_DATE_EPOCH"])
    text = read(os.path.join(repo, "debian", "changelog"))
    found = re.search(r"^ -- .+ <[^>]+>  (.+)$", text, re.MULTILINE)
    if not found:
        raise Refused("debian/changelog: its latest entry has no date")
    return int(email.utils.parsedate_to_datetime(found.group(1)).timestamp())


def has_signature(path):
    """Whether a PE file carries an Authenticode signature: its certificate table (the fifth
    entry of the optional header's data directories) is not empty."""
    with open(path, "rb") as f:
        data = f.read(4096)
    pe = int.from_bytes(data[0x3C:0x40], "little")
    optional = pe + 24
    magic = int.from_bytes(data[optional:optional + 2], "little")
    directories = optional + (96 if magic == 0x10B else 112)
    entry = directories + 4 * 8
    size = int.from_bytes(data[entry + 4:entry + 8], "little")
    return size > 0


def build(repo, env, signed):
    # The installer's build says in one line whether the Windows files are signed.
    if signed:
        say(f"signing the Windows files with {signed['SIGN_PKCS12']}")
    command = ["make", "--no-print-directory", "installer", "deb", "rpm", "web"]
    command += [f"{k}={v}" for k, v in (signed or {}).items()]
    if env.get("JOBS"):
        command.append(f"JOBS={env['JOBS']}")
    if subprocess.run(command, cwd=repo, env=env).returncode != 0:
        raise Refused("the build failed")


def one(pattern, repo):
    found = sorted(glob.glob(os.path.join(repo, pattern)))
    if len(found) != 1:
        raise Refused(f"{pattern}: {'not built' if not found else 'more than one: ' + str(found)}")
    return found[0]


def web_archive(repo, version, when, target):
    """The page's install folder as a tar.gz, under the folder orvane-web-VERSION/."""
    top = f"orvane-web-{version}"
    with tempfile.TemporaryDirectory(prefix="orvane-release.") as folder:
        site = os.path.join(folder, top)
        subprocess.run(["cmake", "--install", os.path.join(repo, "build", "web"), "--prefix",
                        site], check=True, stdout=subprocess.DEVNULL)
        paths = [top]
        for here, names, files in os.walk(site):
            names.sort()
            paths += [os.path.relpath(os.path.join(here, n), folder) for n in names + files]
        tar = io.BytesIO()
        with tarfile.open(fileobj=tar, mode="w", format=tarfile.USTAR_FORMAT) as archive:
            for path in sorted(paths):
                info = archive.gettarinfo(os.path.join(folder, path), arcname=path)
                info.mtime = when
                info.uid = info.gid = 0
                info.uname = info.gname = ""
                info.mode = 0o755 if info.isdir() or info.mode & 0o100 else 0o644
                if info.isfile():
                    with open(os.path.join(folder, path), "rb") as f:
                        archive.addfile(info, f)
                else:
                    archive.addfile(info)
    with open(target, "wb") as out, gzip.GzipFile(filename="", mode="wb", fileobj=out,
                                                  compresslevel=9, mtime=0) as packed:
        packed.write(tar.getvalue())


def empty(dist, repo):
    """The folder made, or emptied of an earlier release: one that holds a folder, or holds
    the sources, is refused rather than emptied."""
    if os.path.commonpath([dist, repo]) == dist:
        raise Refused(f"{dist} holds the sources: give a folder of its own")
    os.makedirs(dist, exist_ok=True)
    names = os.listdir(dist)
    folders = [n for n in names if os.path.isdir(os.path.join(dist, n))]
    if folders:
        raise Refused(f"{dist} holds folders ({', '.join(sorted(folders))}): not a release")
    for name in names:
        os.remove(os.path.join(dist, name))


def notes(repo, version):
    date, body = changelog_section(read(os.path.join(repo, "CHANGELOG.md")), version)
    heading = f"# Orvane {version}" + (f" ({date})" if date else "")
    # Its headings a level up under the notes' own.
    body = re.sub(r"^###", "##", body, flags=re.MULTILINE)
    return f"{heading}\n\n{body}\n"


def release(repo, dist, env, build_first=True):
    version = project_version(repo)
    missing = missing_entries(repo, version)
    if missing:
        raise Refused(f"no entry for {version}, the version of CMakeLists.txt, in "
                      + "; ".join(missing))
    signed = signing(env)
    when = source_date(repo, env)
    if build_first:
        build(repo, env, signed)
    files = {
        f"Orvane-{version}-win64.scr": os.path.join(repo, "build", "win64", "Orvane.scr"),
        f"Orvane-{version}-win32.scr": os.path.join(repo, "build", "win32", "Orvane.scr"),
        f"OrvaneSetup-{version}.exe": os.path.join(repo, "build", "win64", "OrvaneSetup.exe"),
    }
    for path in files.values():
        if not os.path.isfile(path):
            raise Refused(f"{os.path.relpath(path, repo)}: not built")
        if signed and not has_signature(path):
            raise Refused(f"{os.path.relpath(path, repo)} is unsigned, though signing was "
                          "asked for: the build does not sign")
    for pattern in (f"build/native/package/orvane_{version}_*.deb",
                    f"build/native/package/orvane-{version}-*.rpm"):
        path = one(pattern, repo)
        files[os.path.basename(path)] = path

    empty(dist, repo)
    for name, path in files.items():
        shutil.copyfile(path, os.path.join(dist, name))
    web_archive(repo, version, when, os.path.join(dist, f"orvane-web-{version}.tar.gz"))
    with open(os.path.join(dist, "RELEASE-NOTES.md"), "w", encoding="utf-8") as f:
        f.write(notes(repo, version))
    names = sorted(os.listdir(dist))
    for name in names:
        os.utime(os.path.join(dist, name), (when, when))
    with open(os.path.join(dist, "SHA256SUMS"), "w") as sums:
        for name in names:
            with open(os.path.join(dist, name), "rb") as f:
                sums.write(f"{hashlib.sha256(f.read()).hexdigest()}  {name}\n")
    os.utime(os.path.join(dist, "SHA256SUMS"), (when, when))
    say(f"Orvane {version} in {dist}:")
    for name in sorted(os.listdir(dist)):
        print(f"  {name} ({os.path.getsize(os.path.join(dist, name))} bytes)")


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--dist", default=os.path.join(REPO, "dist"),
                   help="the folder to write (default: dist/), emptied first")
    p.add_argument("--no-build", action="store_true",
                   help="take the files as the presets last built them")
    args = p.parse_args()
    try:
        release(REPO, os.path.abspath(args.dist), dict(os.environ), not args.no_build)
    except Refused as refusal:
        say(f"refused: {refusal}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
