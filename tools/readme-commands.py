#!/usr/bin/env python3
"""Runs every command that README.md gives, each in a quick form that keeps `make test` short
(the last step of `make test`), and lists what ran, how, and how long it took.

    python3 tools/readme-commands.py

A command is a line of the README's indented blocks, without its trailing comment (a comment
"# or: COMMAND" gives one too), or inline code in its text that runs make or python3. Each
must have its entry in COMMANDS below, and every entry must still be in the README: a command
added, changed or dropped there fails the run until this table follows. Only the table's own
commands run; the README's text only picks the entry.
Exit code 1 when a command failed or the README and the table disagree.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
README = os.path.join(REPO, "README.md")

QUICK = "ORVANE_BENCH_QUICK=1"
# A long command's lines checked to say up front how long it takes and to come as it runs.
PROGRESS = "python3 tests/layout/progress_check.py"

# The README's command: how make test runs it, a bash command from the top of the repository
# ({tmp} is a folder of the run's own), or None and why it runs elsewhere.
COMMANDS = {
    "make test": (None, "this very run"),
    "make run": ("env -u DISPLAY tools/run.sh build/win64/Orvane.scr --out {tmp}/out && "
                 "PYTHONPATH=tests python3 tests/showcase/pictures_check.py {tmp}/out",
                 "headless, each storm through its first cycle, into a folder of its own; the "
                 "pictures checked"),
    "make win64": ("make win64 >/dev/null", "built already by the run"),
    "make win32": ("make win32 >/dev/null", "built already by the run"),
    "make help": ("make --no-print-directory help", ""),
    "make installer": ("make installer >/dev/null", "built already by the run"),
    "OrvaneSetup.exe /S": (None, "a Windows command, which installer_win64 and installer_win32 "
                                 "run under Wine"),
    '"C:\\Program Files\\Orvane\\Uninstall.exe" /S':
        (None, "a Windows command, which installer_win64 and installer_win32 run under Wine"),
    "make deb": ("make deb", ""),
    "make rpm": ("make rpm", ""),
    # Simulated even as root: a test run must not install anything on the machine.
    "apt install ./build/native/package/orvane_1.0.0_amd64.deb":
        ("apt-get install --simulate ./build/native/package/orvane_1.0.0_amd64.deb",
         "simulated: what apt would do, nothing installed"),
    # Into a folder of its own, by rpm (Debian has neither dnf nor zypper): what both of them do.
    "dnf install ./build/native/package/orvane-1.0.0-1.x86_64.rpm":
        ("mkdir {tmp}/dnf && fakeroot rpm --root {tmp}/dnf --dbpath /var/lib/rpm --nodeps -i "
         "./build/native/package/orvane-1.0.0-1.x86_64.rpm && "
         "test -x {tmp}/dnf/usr/libexec/xscreensaver/orvane",
         "installed by rpm into a folder of its own"),
    "zypper install ./build/native/package/orvane-1.0.0-1.x86_64.rpm":
        (None, "installs what the dnf line installs, which make test runs"),
    "cmake --preset native && cmake --build --preset native":
        ("cmake --preset native >/dev/null && cmake --build --preset native >/dev/null", ""),
    "cmake --install build/native": ("DESTDIR={tmp}/root cmake --install build/native",
                                     "installed into a folder of its own"),
    "cmake --build build/native --target uninstall":
        ("DESTDIR={tmp}/root cmake --build build/native --target uninstall && "
         'test -z "$(ls -A {tmp}/root)"', "the install above taken away, nothing left"),
    "orvane --root \\n\\": (None, "a line of ~/.xscreensaver, which hack_xscreensaver gives "
                                  "XScreenSaver's daemon"),
    "bench/hack/run.sh [build/native]": (f"{QUICK} {PROGRESS} bench/hack/run.sh build/native",
                                         "quick; its progress checked"),
    "bench/web/run.sh [build/web]": (f"{QUICK} {PROGRESS} bench/web/run.sh build/web",
                                     "quick; its progress checked"),
    "cmake --install build/web --prefix DIR":
        ("cmake --install build/web --prefix {tmp}/site >/dev/null && "
         "PYTHONPATH=tests python3 tests/web/site_files.py {tmp}/site", "into a folder of its "
         "own, checked to hold the page alone"),
    "bench/win32/run.sh [build/win64]": (f"{QUICK} {PROGRESS} bench/win32/run.sh build/win64",
                                         "quick; its progress checked"),
    "bench/win32/soak.sh [build/win64] [10]": ("bench/win32/soak.sh build/win64 1",
                                               "for 1 minute"),
    "python3 tools/make-art.py": ("python3 tools/make-art.py --out {tmp}/art >/dev/null && "
                                  "diff -r {tmp}/art src/resources/art",
                                  "into a folder of its own, compared with the committed art"),
}


def readme_commands(text):
    """The commands of a Markdown text, in their order: those of its indented blocks, then its
    inline code that runs make or python3."""
    commands = []
    in_block = False
    previous_blank = True
    for line in text.splitlines():
        in_block = line.startswith("    ") and (in_block or previous_blank)
        previous_blank = not line.strip()
        if not in_block:
            continue
        command = line.strip()
        if command.startswith("# or: "):
            command = command[len("# or: "):]
        elif command.startswith("#"):
            continue
        command = re.sub(r"\s+#\s.*$", "", command)
        if command:
            commands.append(command)
    commands += re.findall(r"`((?:make|python3) [^`]+)`", text)
    return list(dict.fromkeys(commands))


def disagreements(commands):
    """What the README and the table do not share, as messages."""
    problems = [f"the README gives a command that make test does not run: {c}"
                for c in commands if c not in COMMANDS]
    problems += [f"make test runs a command that the README no longer gives: {c}"
                 for c in COMMANDS if c not in commands]
    return problems


def main():
    argparse.ArgumentParser(description=__doc__,
                            formatter_class=argparse.RawDescriptionHelpFormatter).parse_args()
    with open(README) as f:
        commands = readme_commands(f.read())
    problems = disagreements(commands)
    ran = []  # (README command, how, seconds, exit code or None)
    with tempfile.TemporaryDirectory(prefix="orvane-readme.") as tmp:
        for readme, (command, how) in COMMANDS.items():
            if command is None:
                ran.append((readme, how, 0, None))
                continue
            command = command.replace("{tmp}", tmp)
            print(f"== README: {readme}\n   as: {command}", flush=True)
            started = time.monotonic()
            code = subprocess.run(["bash", "-c", command], cwd=REPO).returncode
            ran.append((readme, how, time.monotonic() - started, code))
    print("\nThe README's commands, as make test ran them:")
    for readme, how, seconds, code in ran:
        status = "--" if code is None else "ok" if code == 0 else f"exit {code}"
        note = f"  ({how})" if how else ""
        print(f"  {status:8} {seconds:5.0f} s  {readme}{note}")
    problems += [f"failed: {readme}" for readme, _, _, code in ran if code not in (None, 0)]
    # Last, with everything built: each size the README states, against the built file.
    if subprocess.run([sys.executable, os.path.join(REPO, "tools", "readme-sizes.py")]).returncode:
        problems.append("a size the README states is not the built file's (tools/readme-sizes.py)")
    for problem in problems:
        print(f"readme-commands: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
