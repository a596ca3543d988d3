"""Wine prefixes made once and copied. Making a prefix (wineboot, the fonts, the X11 driver's
settings) takes 20 to 30 s; a copy of a made one well under a second. So each kind of prefix,
win64 (64-bit Windows, which runs 32-bit programs too) and win32, is made once into a folder of
templates and kept there while it is sound: made to the end by this set-up, of the same set-up
version, for the Wine installed now. Every user of a prefix (a test suite, a test program, a
benchmark, `make run`) then works in a copy of its own.

The folder is $ORVANE_WINE_TEMPLATES (make test gives each run one of its own under build/),
else the user's cache, ${XDG_CACHE_HOME:-~/.cache}/orvane/wine. Programs files, which no
program writes, are hard links to the template's in a copy on the same file system; the
registry and everything else are copied.

    python3 -m harness.wineprefix template [--arch win64|win32] [--fresh]
        makes the template unless it is sound (--fresh: anew all the same); prints its path
    python3 -m harness.wineprefix copy DEST [--arch win64|win32]
        a prefix of its own at DEST, copied from the template (made first if need be)
    python3 -m harness.wineprefix run [--arch win64|win32] [--screen WxHxD] PROGRAM [ARG...]
        runs a Windows program under Wine on a private Xvfb in a copy of its own, both ended and
        removed with it; its exit code (the test programs' emulator, tools/wine-env.sh exec)
    python3 -m harness.wineprefix teardown RUN
        ends what the tests of RUN left running (the processes with ORVANE_TEST_RUN=RUN in their
        environment: Wine servers, displays); exit code 1 when there was anything
    python3 -m harness.wineprefix loader PROGRAM
        the Wine loader that runs the Windows program itself: the 64-bit one for a 64-bit
        program, which `wine` would start a second time through start.exe; else wine
"""

import argparse
import fcntl
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from harness import REPO_ROOT
from harness.xvfb import Xvfb

# Raise with every change to what make() does: templates of another version are made anew.
SET_UP_VERSION = 1
WINE_FONTS = os.path.join(REPO_ROOT, "tools", "wine-fonts.sh")
# What wine-fonts.sh installs: a template made without one is made anew once it is there.
FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
MARLETT = "/usr/share/wine/fonts/marlett.ttf"
WINE_INF = "/usr/share/wine/wine.inf"  # Wine updates a prefix made before this last changed
# No Mono, no Gecko, no menu entries; a crash ends the program with its exception code instead
# of waiting in the debugger's dialog.
DLL_OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
X11_DRIVER = r"HKCU\Software\Wine\X11 Driver"
# The program files of a prefix, which its programs only read: shared by hard links.
SHARED_SUFFIXES = {".dll", ".exe", ".nls", ".drv", ".sys", ".vxd", ".ocx", ".cpl", ".acm",
                   ".tlb", ".ds", ".com", ".ax", ".msstyles", ".mod", ".icm", ".ttf", ".ttc",
                   ".fon", ".otf"}
STAMP = ".orvane-template.json"
ARCHES = ("win64", "win32")


class CacheError(RuntimeError):
    """The folder of the templates cannot be written: says where, and how to move it."""


def _writable_folder():
    """folder(), made if need be; CacheError when it cannot be written."""
    path = folder()
    try:
        os.makedirs(path, exist_ok=True)
        with tempfile.TemporaryFile(dir=path):
            pass
    except OSError as e:
        how = ("set ORVANE_WINE_TEMPLATES to a folder that can be written"
               if os.environ.get("ORVANE_WINE_TEMPLATES") else
               "set XDG_CACHE_HOME to a folder that can be written (they go to "
               "$XDG_CACHE_HOME/orvane/wine)")
        raise CacheError(f"cannot write the Wine prefixes' cache {path} ({e.strerror}): "
                         f"{how}") from None
    return path


def folder():
    """Where the templates are kept."""
    given = os.environ.get("ORVANE_WINE_TEMPLATES")
    if given:
        return os.path.abspath(given)
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(cache, "orvane", "wine")


def environment(prefix, arch="win64", display=None):
    """The environment a program of that prefix runs in."""
    env = dict(os.environ, WINEPREFIX=prefix, WINEARCH=arch, WINEDEBUG="-all",
               WINEDLLOVERRIDES=DLL_OVERRIDES)
    env.pop("WINESERVER", None)
    if display:
        env["DISPLAY"] = display
    return env


# Debian's `wine` is its 32-bit loader. A 64-bit program given to it does not run in its
# process: it runs start.exe, which starts the program again in a process of its own
# (ShellExecuteEx, CreateProcess). When that second start fails (the new process ends before it
# has started, which a busy machine sees now and then) the program never runs at all, and all
# there is to see is start.exe's line "ShellExecuteEx failed: Internal error". The 64-bit loader
# runs a 64-bit program itself, in one start.
WINE64 = "/usr/lib/wine/wine64"
MACHINE_AMD64 = 0x8664


def machine(program):
    """The machine a Windows program's file is for (its PE header's: 0x8664 x86-64, 0x14c
    i386); None for a file that is not a Windows program."""
    try:
        with open(program, "rb") as f:
            head = f.read(4096)
    except OSError:
        return None
    if len(head) < 0x40 or head[:2] != b"MZ":
        return None
    at = int.from_bytes(head[0x3c:0x40], "little")
    if head[at:at + 4] != b"PE\0\0" or len(head) < at + 6:
        return None
    return int.from_bytes(head[at + 4:at + 6], "little")


def loader(program):
    """The Wine loader that runs program in its own process, not through start.exe: the 64-bit
    one for a 64-bit program (where it is installed), else `wine`."""
    if machine(program) == MACHINE_AMD64 and os.access(WINE64, os.X_OK):
        return WINE64
    return "wine"


def wanted_stamp(arch):
    """What a sound template of arch says of itself."""
    version = subprocess.run(["wine", "--version"], capture_output=True, text=True,
                             timeout=60).stdout.strip()
    inf = int(os.stat(WINE_INF).st_mtime) if os.path.exists(WINE_INF) else None
    return {"set_up": SET_UP_VERSION, "arch": arch, "wine": version, "wine_inf": inf,
            "font": os.path.exists(FONT), "marlett": os.path.exists(MARLETT)}


def is_sound(template, arch):
    """Whether the template was made to the end by this set-up for the Wine installed now."""
    try:
        with open(os.path.join(template, STAMP)) as f:
            stamp = json.load(f)
    except (OSError, ValueError):
        return False
    needed = ["system.reg", "user.reg", "userdef.reg", "drive_c/windows/system32/kernel32.dll"]
    return (stamp == wanted_stamp(arch)
            and all(os.path.exists(os.path.join(template, n)) for n in needed))


def template(arch="win64", fresh=False, log=None):
    """The path of the sound template of arch, made first unless it is there (or fresh)."""
    log = log or (lambda text: None)
    if arch not in ARCHES:
        raise ValueError(f"no prefix architecture {arch!r}")
    path = os.path.join(_writable_folder(), arch)
    # One maker at a time: the others wait for it and take what it made.
    with open(path + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if fresh or not is_sound(path, arch):
            started = time.monotonic()
            made = tempfile.mkdtemp(prefix=f"{arch}.making.", dir=folder())
            try:
                _make(made, arch)
                _remove(path)
                os.rename(made, path)
            except BaseException:
                _remove(made)
                raise
            log(f"the {arch} prefix's template made in {time.monotonic() - started:.1f} s: "
                f"{path}")
    return path


def _make(prefix, arch):
    """wineboot, the fonts, the X11 driver's settings; then the server ended with everything it
    started, so that no copy inherits a half-started one. The stamp is written last."""
    with tempfile.TemporaryDirectory(prefix="orvane-prefix-log.") as logs, \
            Xvfb("1024x768x24", os.path.join(logs, "xvfb.log")) as xvfb:
        env = environment(prefix, arch, xvfb.display)
        with open(os.path.join(logs, "wine.log"), "ab") as log:
            def run(*command, timeout=600):
                done = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                      stderr=log, timeout=timeout, check=False)
                return done.returncode

            if run("wineboot", "-i") != 0:
                raise RuntimeError(f"wineboot failed for the {arch} template")
            run(WINE_FONTS, timeout=120)
            # No window manager runs on the test displays: without this Wine asks for one for
            # every captioned or active full-screen window and, when such a window is hidden or
            # destroyed, waits two seconds for its answer. The cases that need Wine's own
            # set-up ask for it (see tests/e2e/README.md).
            if run("wine", "reg", "add", X11_DRIVER, "/v", "Managed", "/d", "N", "/f") != 0:
                raise RuntimeError(f"the X11 driver's settings failed for the {arch} template")
            run("wineserver", "-w", timeout=300)
    for directory, _, files in os.walk(prefix):
        for name in files:
            if os.path.splitext(name)[1].lower() in SHARED_SUFFIXES:
                path = os.path.join(directory, name)
                if not os.path.islink(path):
                    os.chmod(path, os.stat(path).st_mode & ~0o222)  # shared: never written
    with open(os.path.join(prefix, STAMP), "w") as f:
        json.dump(wanted_stamp(arch), f)


def _link_or_copy(source, destination):
    if os.path.splitext(source)[1].lower() in SHARED_SUFFIXES:
        try:
            os.link(source, destination)
            return destination
        except OSError:
            pass  # another file system: a copy of its own
    return shutil.copy2(source, destination)


def copy(destination, arch="win64", log=None):
    """A prefix of its own at destination (which must not exist yet), from the template."""
    source = template(arch, log=log)
    shutil.copytree(source, destination, symlinks=True, copy_function=_link_or_copy,
                    ignore=shutil.ignore_patterns(STAMP))
    # Copied files keep the template's modes; a program may write any but the shared ones.
    return destination


def _remove(path):
    if os.path.lexists(path):
        shutil.rmtree(path, ignore_errors=True)


def run(program, args, arch="win64", screen="1024x768x24"):
    """program under Wine on a private Xvfb in a copy of its own, both ended and removed after
    it, however this process ends; its exit code."""
    from harness.display import PrivateDisplay
    from harness.processes import end_on_termination_signals

    end_on_termination_signals()
    with PrivateDisplay(screen) as display:
        prefix = copy(os.path.join(display.folder, "prefix"), arch)
        display.reaper.tell("prefix", prefix)
        env = environment(prefix, arch, display.name)
        try:
            return subprocess.call([loader(program), program, *args], env=env)
        finally:
            subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60, check=False)


def teardown(run, timeout=60):
    """Ends what the tests of run left running (ORVANE_TEST_RUN=run in their environment), once
    their own clean-up (a killed test's Reaper) has had timeout seconds; what was left, as text."""
    import signal

    from harness.processes import pids_with_environment
    from harness.waiting import wait_for

    def left():
        return [pid for pid in pids_with_environment(f"ORVANE_TEST_RUN={run}")
                if pid != os.getpid()]

    if wait_for(lambda: not left(), timeout, interval=0.2):
        return []
    found = []
    for pid in left():
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                found.append(f"{pid}: {f.read().replace(bytes(1), b' ').decode(errors='replace')}")
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    return found


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = p.add_subparsers(dest="command", required=True)
    make = commands.add_parser("template", help="make the template unless it is sound")
    make.add_argument("--arch", choices=ARCHES, default="win64")
    make.add_argument("--fresh", action="store_true", help="make it anew all the same")
    to = commands.add_parser("copy", help="a prefix of its own from the template")
    to.add_argument("destination")
    to.add_argument("--arch", choices=ARCHES, default="win64")
    program = commands.add_parser("run", help="a Windows program in a copy on a private Xvfb")
    program.add_argument("--arch", choices=ARCHES, default="win64")
    program.add_argument("--screen", default="1024x768x24", help="WIDTHxHEIGHTxDEPTH")
    program.add_argument("program")
    program.add_argument("args", nargs=argparse.REMAINDER)
    end = commands.add_parser("teardown", help="end what the tests of a run left running")
    end.add_argument("run", help="the run's ORVANE_TEST_RUN")
    which = commands.add_parser("loader", help="the Wine loader that runs a program itself")
    which.add_argument("program")
    args = p.parse_args()
    try:
        return _command(args)
    except CacheError as e:
        print(e, file=sys.stderr)
        return 1


def _command(args):
    if args.command == "loader":
        print(loader(args.program))
        return 0
    if args.command == "teardown":
        found = teardown(args.run)
        for line in found:
            print(f"left running, now ended: {line}")
        return 1 if found else 0
    if args.command == "template":
        print(template(args.arch, args.fresh, log=lambda text: print(text, file=sys.stderr)))
        return 0
    if args.command == "copy":
        copy(args.destination, args.arch)
        return 0
    return run(args.program, args.args, args.arch, args.screen)


if __name__ == "__main__":
    sys.exit(main())
