#!/usr/bin/env python3
"""Runs every command that README.md and the documents of docs/ give, each in a quick form that keeps `make test` short
(make test runs them beside its tests, tools/make-test.py), side by side where they share
nothing, and lists what ran, how, and how long it took; last, each size the README states
against the built file (tools/readme-sizes.py).

    PYTHONPATH=tests python3 tools/readme-commands.py [--jobs N] [--check]

A command is a line of the README's indented blocks, without its trailing comment (a comment
"# or: COMMAND" gives one too), or inline code in its text that runs make or python3. Each
must have its entry in COMMANDS below, and every entry must still be in the README: a command
added, changed or dropped there fails the run until this table follows. Only the table's own
commands run; the README's text only picks the entry. Run by hand, it expects the presets built
(make build, make installer).
--check only compares the README with the table. Exit code 1 when a command failed or the
README and the table disagree.
"""

import argparse
import os
import re
import sys
import tempfile

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
README = os.path.join(REPO, "README.md")
# The documents whose commands are the README's too: the users' README and docs/ beside it.
DOCUMENTS = [README] + sorted(os.path.join(REPO, "docs", n) for n in os.listdir(
    os.path.join(REPO, "docs")) if n.endswith(".md"))

QUICK = "ORVANE_BENCH_QUICK=1"
# A long command's lines checked to say up front how long it takes and to come as it runs.
PROGRESS = "python3 tests/layout/progress_check.py"


class Run:
    """How make test runs a README command: command, a bash command from the top of the
    repository ({tmp} is a folder of the run's own), or None when it runs elsewhere; how, what
    make test makes of it. needs: the presets it needs built. writes: the build folders it
    configures, builds or packs in again, one command at a time in each (make's targets
    configure their presets anew). after: README commands it follows. after_tests: the presets
    whose tests must have ended first (they read and write the same build folder)."""

    def __init__(self, command, how="", needs=(), writes=(), after=(), after_tests=()):
        self.command = command
        self.how = how
        self.needs = needs
        self.writes = writes
        self.after = after
        self.after_tests = after_tests


def elsewhere(why):
    return Run(None, why)


WINDOWS_COMMAND = "a Windows command, which installer_win64 and installer_win32 run under Wine"
COMMANDS = {
    "make test": elsewhere("this very run"),
    # ORVANE_RUN_SECONDS only bounds the watch of a cycle, which ends with the cycle: on a busy
    # machine the saver's cycle takes longer than make run's 15 s.
    "make run": Run("env -u DISPLAY ORVANE_RUN_SECONDS=120 tools/run.sh build/win64/Orvane.scr "
                    "--out {tmp}/out && "
                    "PYTHONPATH=tests python3 tests/showcase/pictures_check.py {tmp}/out",
                    "headless, each storm through its first cycle, into a folder of its own; the "
                    "pictures checked", needs=("win64", "native", "web"),
                    writes=("win64", "native", "web")),
    "make win64": Run("make win64 >/dev/null", "built already by the run", needs=("win64",),
                      writes=("win64",)),
    "make win32": Run("make win32 >/dev/null", "built already by the run", needs=("win32",),
                      writes=("win32",)),
    "make help": Run("make --no-print-directory help"),
    # On a cache of the run's own, never the user's.
    "make clean-cache": Run("mkdir -p {tmp}/cache/orvane/wine/win64 && XDG_CACHE_HOME={tmp}/cache "
                            "make clean-cache >/dev/null && test -d {tmp}/cache && "
                            "test ! -e {tmp}/cache/orvane", "on a cache of its own, removed"),
    "make installer": Run("make installer >/dev/null", "built already by the run",
                          needs=("win32", "win64", "installer"), writes=("win32", "win64")),
    "OrvaneSetup.exe /S": elsewhere(WINDOWS_COMMAND),
    '"C:\\Program Files\\Orvane\\Uninstall.exe" /S': elsewhere(WINDOWS_COMMAND),
    '"C:\\Program Files\\Orvane\\Uninstall.exe" /S _?=C:\\Program Files\\Orvane':
        elsewhere("a Windows command, which installer_upgrade_win64 and _win32 run under Wine"),
    "make deb": Run("make deb", needs=("native",), writes=("native",), after_tests=("native",)),
    "make rpm": Run("make rpm", needs=("native",), writes=("native",), after_tests=("native",)),
    # Simulated even as root: a test run must not install anything on the machine.
    "apt install ./build/native/package/orvane_1.0.0_amd64.deb":
        Run("apt-get install --simulate ./build/native/package/orvane_1.0.0_amd64.deb",
            "simulated: what apt would do, nothing installed", after=("make deb",)),
    # Into a folder of its own, by rpm (Debian has neither dnf nor zypper): what both of them do.
    "dnf install ./build/native/package/orvane-1.0.0-1.x86_64.rpm":
        Run("mkdir {tmp}/dnf && fakeroot rpm --root {tmp}/dnf --dbpath /var/lib/rpm --nodeps -i "
            "./build/native/package/orvane-1.0.0-1.x86_64.rpm && "
            "test -x {tmp}/dnf/usr/libexec/xscreensaver/orvane",
            "installed by rpm into a folder of its own", after=("make rpm",)),
    "zypper install ./build/native/package/orvane-1.0.0-1.x86_64.rpm":
        elsewhere("installs what the dnf line installs, which make test runs"),
    "cmake --preset native && cmake --build --preset native":
        Run("cmake --preset native >/dev/null && cmake --build --preset native >/dev/null",
            needs=("native",), writes=("native",), after_tests=("native",)),
    "cmake --install build/native":
        Run("DESTDIR={tmp}/root cmake --install build/native", "installed into a folder of its own",
            needs=("native",), writes=("native",), after_tests=("native",),
            after=("cmake --preset native && cmake --build --preset native",)),
    "cmake --build build/native --target uninstall":
        Run("DESTDIR={tmp}/root cmake --build build/native --target uninstall && "
            'test -z "$(ls -A {tmp}/root)"', "the install above taken away, nothing left",
            needs=("native",), writes=("native",), after=("cmake --install build/native",)),
    "make dist": Run("make dist"),
    "rpmbuild -ta build/orvane-1.0.0.tar.gz":
        elsewhere("hack_distribution_rpm runs it on the release (--nodeps on Debian)"),
    "tar xzf build/orvane-1.0.0.tar.gz -C /tmp && cd /tmp/orvane-1.0.0":
        Run("tar xzf build/orvane-1.0.0.tar.gz -C {tmp} && test -x {tmp}/orvane-1.0.0/debian/rules",
            "into a folder of its own", after=("make dist",)),
    "dpkg-buildpackage -us -uc -b":
        elsewhere("hack_distribution_debian runs it in the unpacked release, with and without "
                  "the tests"),
    "orvane --root \\n\\": elsewhere("a line of ~/.xscreensaver, which hack_xscreensaver gives "
                                     "XScreenSaver's daemon"),
    "bench/hack/run.sh [build/native]": Run(f"{QUICK} {PROGRESS} bench/hack/run.sh build/native",
                                            "quick; its progress checked", needs=("native",)),
    "bench/web/run.sh [build/web]": Run(f"{QUICK} {PROGRESS} bench/web/run.sh build/web",
                                        "quick; its progress checked", needs=("web",)),
    # Served from a folder of its own on a free port, and the page fetched from it.
    "python3 -m http.server --bind 127.0.0.1 --directory DIR 8000":
        Run("cmake --install build/web --prefix {tmp}/serve >/dev/null && "
            "PYTHONPATH=tests python3 tests/web/serve_check.py {tmp}/serve",
            "on a free port, the page fetched from it", needs=("web",), writes=("web",)),
    "cmake --install build/web --prefix DIR":
        Run("cmake --install build/web --prefix {tmp}/site >/dev/null && "
            "PYTHONPATH=tests python3 tests/web/site_files.py {tmp}/site", "into a folder of its "
            "own, checked to hold the page alone", needs=("web",), writes=("web",)),
    "bench/win32/run.sh [build/win64]": Run(f"{QUICK} {PROGRESS} bench/win32/run.sh build/win64",
                                            "quick; its progress checked", needs=("win64",)),
    # A tenth of a minute: its samples come ten times as often, and its checks are the same.
    "bench/win32/soak.sh [build/win64] [10]": Run("bench/win32/soak.sh build/win64 0.1",
                                                  "for 6 s", needs=("win64",)),
    # On the builds of the run: twice into folders of its own, checked; refused in copies of
    # the sources with the version raised.
    "make release": Run("PYTHONPATH=tests python3 tests/release/release_test.py",
                        "twice into folders of its own, checked; refused where a changelog "
                        "lacks the version", needs=("win32", "win64", "installer", "native", "web"),
                        writes=("win32", "win64", "native", "web"), after_tests=("native",)),
    "python3 tools/make-art.py": Run("python3 tools/make-art.py --out {tmp}/art >/dev/null && "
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


def problems_with_the_readme():
    commands = []
    for path in DOCUMENTS:
        with open(path) as f:
            commands += readme_commands(f.read())
    return disagreements(list(dict.fromkeys(commands)))


def step_name(readme):
    return f"README {readme}"


def steps(tmp, build_step=None, test_step=None):
    """The table's commands as steps (harness.steps) into the folder tmp. build_step(preset)
    and test_step(preset) name the steps of the presets' builds and tests that commands wait
    for; without them (by hand) the presets are taken as built."""
    from harness.steps import Step

    made = []
    for readme, run in COMMANDS.items():
        if run.command is None:
            continue
        needs = [build_step(p) for p in run.needs] if build_step else []
        after = [step_name(r) for r in run.after]
        after += [test_step(p) for p in run.after_tests] if test_step else []
        made.append(Step(step_name(readme), run.command.replace("{tmp}", tmp), cwd=REPO,
                         needs=needs, after=after, locks=[f"build/{w}" for w in run.writes],
                         note=run.how))
    # Last, with everything built and packed: each size the README states, against the built
    # file.
    builds = [build_step(p) for p in ("win64", "win32", "installer", "native", "web")] \
        if build_step else []
    made.append(Step("README sizes", [sys.executable, os.path.join(REPO, "tools",
                                                                    "readme-sizes.py")],
                     cwd=REPO, after=[s.name for s in made] + builds,
                     note="each size it states, against the built file"))
    return made


def not_run_here():
    """The README's commands that make test runs elsewhere, and why."""
    return [f"{readme} ({run.how})" for readme, run in COMMANDS.items() if run.command is None]


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--jobs", type=int, default=os.cpu_count())
    p.add_argument("--check", action="store_true", help="only compare the README and the table")
    args = p.parse_args()
    problems = problems_with_the_readme()
    for problem in problems:
        print(f"readme-commands: {problem}", file=sys.stderr)
    if args.check:
        return 1 if problems else 0
    from harness.reaper import interruptible
    from harness.steps import Runner

    reaper = interruptible()
    with tempfile.TemporaryDirectory(prefix="orvane-readme.") as tmp:
        reaper.tell("dir", tmp)
        runner = Runner(steps(tmp), os.path.join(tmp, "logs"), args.jobs,
                        "The README's commands, each in its quick form")
        code = runner.run()
    print("not run here: " + "; ".join(not_run_here()))
    return 1 if problems or code else 0


if __name__ == "__main__":
    sys.exit(main())
