#!/usr/bin/env python3
"""OrvaneSetup.exe under Wine as a Windows user meets it, in a prefix of the kind of Windows
given, on a private Xvfb: the silent install puts the Orvane.scr built for that Windows into its
real System32, makes it the user's screen saver and lists its uninstaller among the programs;
the saver runs from there as the system starts it; the silent uninstall leaves nothing of it,
and leaves alone a screen saver that the user chose since, even on a busy machine.

    PYTHONPATH=tests tests/installer/installer_test.py --setup build/win64/OrvaneSetup.exe \\
        --scr64 build/win64/Orvane.scr --scr32 build/win32/Orvane.scr --windows win64|win32 \\
        --helper build/win64/tests/installer/installer_helper.exe

The cases of a second version over the first are upgrade_test.py's, on these helpers.
"""

import argparse
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import unittest

from e2e.pe.pe_file import RT_VERSION, PeFile, parse_version_info, version_text
from e2e.session import Session, windows_path
from harness.processes import pids_with_environment
from harness.waiting import wait_for

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane"
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
SYSTEM_SAVER = r"C:\windows\system32\Orvane.scr"

ARGS = None
# How the top-level CMakeLists.txt gives the one version.
PROJECT_VERSION = re.compile(r"^project\(Orvane VERSION (\d+\.\d+\.\d+)", re.MULTILINE)


def project_version(cmakelists):
    """The version that project() gives in that CMakeLists.txt, read from its text."""
    with open(cmakelists) as f:
        return PROJECT_VERSION.search(f.read()).group(1)


class Windows:
    """What the kind of Windows decides: the prefix, the file it gets, the registry's views."""

    def __init__(self, kind):
        self.is_64_bit = kind == "win64"
        self.arch = "win64" if self.is_64_bit else "win32"
        self.scr = ARGS.scr64 if self.is_64_bit else ARGS.scr32
        self.machine = "x86_64" if self.is_64_bit else "i686"
        # `wine reg` is the 32-bit reg in a 64-bit prefix: the system's own view is asked for.
        self.own_view = ["/reg:64"] if self.is_64_bit else []
        # A program in the 64-bit System32 starts only through the 64-bit loader.
        self.loader = "/usr/lib/wine/wine64" if self.is_64_bit else "wine"


def registry_values(text):
    """`reg query`'s listing as {name: value}: REG_SZ as text, REG_DWORD as a number."""
    values = {}
    for name, kind, value in re.findall(r"^ {4}(\S+) {4}(REG_\w+) {4}(.*?)\r?$", text,
                                        re.MULTILINE):
        values[name] = int(value, 16) if kind == "REG_DWORD" else value
    return values


def version_strings(path):
    info = parse_version_info(PeFile.load(path).resource(RT_VERSION, 1))
    (strings,) = info["strings"].values()
    fixed = info["fixed"]
    return strings, (version_text(fixed["file_version_ms"], fixed["file_version_ls"]),
                     version_text(fixed["product_version_ms"], fixed["product_version_ls"]))


class Held:
    """A file kept in use by another program (installer_helper.exe hold) of the prefix, as long
    as the with block runs or until release()."""

    def __init__(self, case, windows_path):
        self.program = subprocess.Popen(["wine", ARGS.helper, "hold", windows_path],
                                        env=case.session.env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        said = b""
        if select.select([self.program.stdout], [], [], 120)[0]:
            said = self.program.stdout.readline()
        if said.strip() != b"held":
            self.release()
            case.fail(f"installer_helper could not hold {windows_path}: {said!r}")

    def release(self):
        if self.program.poll() is None:
            self.program.stdin.close()
            try:
                self.program.wait(60)
            except subprocess.TimeoutExpired:
                self.program.kill()
                self.program.wait()
        self.program.stdout.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.release()


class InstallerCase(unittest.TestCase):
    """The prefix and what the cases look at in it; no case of its own."""

    @classmethod
    def setUpClass(cls):
        cls.windows = Windows(ARGS.windows)
        cls.session = Session(log=lambda text: print(text, flush=True), arch=cls.windows.arch)
        cls.drive_c = os.path.join(cls.session.prefix, "drive_c")

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def setUp(self):
        self.addCleanup(self.session.end_programs)

    # --- the prefix ------------------------------------------------------------------------

    def unix_path(self, windows_path):
        """Where a C: path lies in the prefix, its names matched without regard to case."""
        drive, _, rest = windows_path.partition(":\\")
        self.assertEqual(drive.upper(), "C", windows_path)
        path = self.drive_c
        for name in filter(None, rest.split("\\")):
            found = [n for n in os.listdir(path) if n.lower() == name.lower()] \
                if os.path.isdir(path) else []
            path = os.path.join(path, found[0] if found else name)
        return path

    def query(self, key, *view):
        code, text = self.session.reg("query", key, *view)
        return registry_values(text) if code == 0 else None

    def desktop_value(self, name):
        return (self.query(DESKTOP_KEY) or {}).get(name)

    def run_windows_program(self, path, *args, loader="wine", timeout=180):
        """Runs a program of the prefix (a Windows or a Linux path) to its end: its exit code."""
        program = subprocess.Popen([loader, path, *args], env=self.session.env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            return program.wait(timeout)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()

    def start(self, program, command_line):
        """Starts a Windows program with exactly that command line after its name; call the
        answer with a timeout for its whole exit code (Wine hands Linux only the low byte)."""
        # Its output to a file: the Wine services that the prefix's first program starts inherit
        # it, and a pipe would stay open as long as they run.
        output = tempfile.TemporaryFile()
        started = subprocess.Popen(["wine", ARGS.helper, "run", program, command_line],
                                   env=self.session.env, stdin=subprocess.DEVNULL, stdout=output,
                                   stderr=subprocess.DEVNULL)

        def exit_code(timeout=180):
            try:
                started.wait(timeout)
            finally:
                if started.poll() is None:
                    started.kill()
                    started.wait()
            output.seek(0)
            text = output.read()
            said = re.fullmatch(rb"exit (\d+)\r?\n", text)
            self.assertIsNotNone(said, f"installer_helper run {program}: {text!r}")
            return int(said.group(1))

        self.addCleanup(output.close)
        self.addCleanup(lambda: started.poll() is None and (started.kill(), started.wait()))
        self.addCleanup(self.end_installers)
        return exit_code

    def exit_code(self, program, command_line, timeout=180):
        """The whole exit code of a Windows program run with that command line after its name."""
        return self.start(program, command_line)(timeout)

    def page_texts(self, title):
        """The texts of the controls of the window whose title begins with title, as the user
        reads them."""
        with tempfile.TemporaryFile() as output:
            subprocess.run(["wine", ARGS.helper, "texts", title], env=self.session.env,
                           stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.DEVNULL,
                           timeout=60)
            output.seek(0)
            return output.read().decode("ascii", "replace").splitlines()

    def wait_page(self, title, pattern, timeout=60):
        """The first match of pattern in the texts of the window of that title, once a page
        that shows it is up."""
        found = []

        def shown():
            for line in self.page_texts(title):
                match = re.search(pattern, line)
                if match:
                    found.append(match)
                    return True
            return False

        self.assertTrue(wait_for(shown, timeout, interval=0.2),
                        f"no {pattern!r} in {title}: {self.page_texts(title)}")
        return found[0]

    def install(self, setup=None, *switches, code=0):
        """The silent install with switches (a /D= last, as it must be), its exit code checked."""
        command_line = " ".join(["/S", *switches])
        self.assertEqual(self.exit_code(windows_path(setup or ARGS.setup), command_line), code,
                         f"the silent install {command_line}")

    def start_uninstall(self, entry):
        """Runs the entry's QuietUninstallString as the system's list of programs does: the
        uninstaller hands over to a copy of itself in the user's temporary folder and ends. The
        folder that the copy removes as it ends."""
        program, argument = re.fullmatch(r'"([^"]+)" (/S)', entry["QuietUninstallString"]).groups()
        self.assertEqual(self.run_windows_program(program, argument), 0, "the uninstaller")
        return os.path.dirname(self.unix_path(program))

    def wait_uninstalled(self, folder):
        self.assertTrue(wait_for(lambda: not os.path.exists(folder), 120),
                        f"{folder} is still there")
        self.assertTrue(wait_for(lambda: not self.uninstallers_running(), 60),
                        "the uninstaller's copy still runs")

    def uninstall(self, entry):
        """The silent uninstall, waited for to its end."""
        self.wait_uninstalled(self.start_uninstall(entry))

    def start_saver(self):
        """Starts the user's screen saver as the system does (its path, /s) and waits for its
        window; the list its exit code goes into as it ends, and the thread that waits for it."""
        path = self.desktop_value("SCRNSAVE.EXE")
        ended = []
        runner = threading.Thread(target=lambda: ended.append(self.run_windows_program(
            path, "/s", loader=self.windows.loader, timeout=120)))
        runner.start()
        self.addCleanup(runner.join, 180)
        self.assertIsNotNone(self.session.find_window("Orvane_main", timeout=60),
                             f"{path} /s showed no saver")
        return ended, runner

    def end_installers(self):
        """Ends every OrvaneSetup.exe left running in the prefix (one left on a page)."""
        for pid in pids_with_environment(f"WINEPREFIX={self.session.prefix}"):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    if b"orvanesetup.exe" in f.read().lower():
                        os.kill(pid, signal.SIGKILL)
            except OSError:
                pass

    def uninstallers_running(self):
        running = []
        for pid in pids_with_environment(f"WINEPREFIX={self.session.prefix}"):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    if b"_?=" in f.read():
                        running.append(pid)
            except OSError:
                pass
        return running

    # --- what the install leaves -----------------------------------------------------------

    def assertInstalled(self, scr=None, cmakelists=None, current=True, folder=None):
        """The installed file (the build scr, by default this kind's), the Uninstall entry of
        the version that cmakelists gives (by default the source tree's) with its uninstaller in
        folder (by default the one for the kind of Windows), and the user's saver (Orvane unless
        current is False); returns the entry."""
        scr = scr or self.windows.scr
        saver = self.unix_path(SYSTEM_SAVER)
        with open(saver, "rb") as installed, open(scr, "rb") as built:
            self.assertEqual(installed.read(), built.read(), f"{saver}: the {self.windows.arch} "
                             "build")
        self.assertEqual(PeFile.load(saver).machine_name, self.windows.machine)
        if self.windows.is_64_bit:
            self.assertFalse(os.path.exists(self.unix_path(r"C:\windows\syswow64\Orvane.scr")))
            self.assertIsNone(self.query(UNINSTALL_KEY, "/reg:32"),
                              "the entry belongs in the 64-bit view")

        entry = self.query(UNINSTALL_KEY, *self.windows.own_view)
        self.assertIsNotNone(entry, "no Uninstall entry in the system's own view")
        strings, (file_version, _) = version_strings(saver)
        self.assertEqual(entry["DisplayName"], strings["ProductName"])
        # The whole version, as project() gives it, where the block's texts abbreviate it.
        version = project_version(cmakelists or os.path.join(ARGS.source, "CMakeLists.txt"))
        self.assertEqual(entry["DisplayVersion"], version)
        self.assertEqual(file_version, version + ".0")
        self.assertEqual(entry["Publisher"], strings["CompanyName"])
        icon, _, index = entry["DisplayIcon"].rpartition(",")
        self.assertEqual(index, "0")
        self.assertTrue(os.path.samefile(self.unix_path(icon), saver), "the saver's icon")
        uninstaller = re.fullmatch(r'"([^"]+)"', entry["UninstallString"]).group(1)
        self.assertEqual(entry["QuietUninstallString"], entry["UninstallString"] + " /S")
        self.assertTrue(os.path.isfile(self.unix_path(uninstaller)), uninstaller)
        self.assertTrue(os.path.samefile(self.unix_path(entry["InstallLocation"]),
                                         os.path.dirname(self.unix_path(uninstaller))))
        if folder:
            self.assertEqual(entry["InstallLocation"], folder)
        elif self.windows.is_64_bit:
            self.assertTrue(uninstaller.startswith("C:\\Program Files\\"), uninstaller)
        total = os.path.getsize(saver) + os.path.getsize(self.unix_path(uninstaller))
        self.assertEqual(entry["EstimatedSize"], -(-total // 1024), "KiB of its two files")
        self.assertEqual((entry["NoModify"], entry["NoRepair"]), (1, 1))

        if current:
            chosen = self.desktop_value("SCRNSAVE.EXE")
            self.assertIsNotNone(chosen, "the user's screen saver is not set")
            self.assertTrue(os.path.samefile(self.unix_path(chosen), saver), chosen)
            self.assertEqual(self.desktop_value("ScreenSaveActive"), "1")
        return entry

    def assertNothingLeft(self, entry):
        folder = self.unix_path(entry["InstallLocation"])
        for path in (self.unix_path(SYSTEM_SAVER), self.unix_path(r"C:\windows\syswow64"
                                                                  r"\Orvane.scr"), folder):
            self.assertFalse(os.path.exists(path), f"{path} is left")
        for view in (self.windows.own_view, ["/reg:32"] if self.windows.is_64_bit else []):
            self.assertIsNone(self.query(UNINSTALL_KEY, *view), f"the entry is left {view}")



    def to_components_page(self, setup, caption):
        """Starts setup as a user does and goes to its components page: on the welcome and the
        licence pages Next and I Agree are the default buttons. The exit code's function."""
        exit_code = self.start(windows_path(setup), "")
        self.wait_page(caption, r"^Welcome to ")
        self.session.key("Return")
        self.wait_page(caption, r"I Agree")
        self.session.key("Return")
        self.wait_page(caption, r"Space required: ")
        return exit_code


class Installer(InstallerCase):
    def test_silent_install_then_the_saver_from_its_place_then_silent_uninstall(self):
        self.install()
        entry = self.assertInstalled()

        # As the system starts the user's saver: the path it was given, with /s; a key ends it.
        ended, runner = self.start_saver()
        self.session.key("space")
        runner.join(180)
        self.assertEqual(ended, [0], "the saver's exit code")

        self.uninstall(entry)
        self.assertNothingLeft(entry)
        self.assertIsNone(self.desktop_value("SCRNSAVE.EXE"), "Orvane is still the saver")
        self.assertEqual(self.desktop_value("ScreenSaveActive"), "0", "screen saving is left on")

    def test_the_uninstall_leaves_a_saver_chosen_since_and_unsets_orvane_however_written(self):
        other = r"C:\windows\system32\Mystify.scr"
        other_file = self.unix_path(other)
        shutil.copyfile(self.windows.scr, other_file)
        self.addCleanup(os.remove, other_file)
        for chosen, kept in [(other, True), (SYSTEM_SAVER.upper(), False)]:
            with self.subTest(chosen=chosen):
                self.install()
                entry = self.assertInstalled()
                self.session.reg("add", DESKTOP_KEY, "/v", "SCRNSAVE.EXE", "/d", chosen, "/f")
                self.uninstall(entry)
                self.assertNothingLeft(entry)
                self.assertEqual(self.desktop_value("SCRNSAVE.EXE"), chosen if kept else None)
                self.assertEqual(self.desktop_value("ScreenSaveActive"), "1" if kept else "0")
                self.assertTrue(os.path.exists(other_file), "another saver's file was removed")

    def test_the_uninstaller_removes_its_own_file_once_its_first_copy_has_ended(self):
        # On a busy machine the installed uninstaller, which starts its copy in the temporary
        # folder, may not have ended when the copy removes it: here another program holds the
        # file until the copy has done the rest (the entry gone), a moment past its first try.
        self.install()
        entry = self.assertInstalled()
        uninstaller = re.fullmatch(r'"([^"]+)"', entry["UninstallString"]).group(1)
        with Held(self, uninstaller) as held:
            folder = self.start_uninstall(entry)
            self.assertTrue(wait_for(lambda: self.query(UNINSTALL_KEY, *self.windows.own_view)
                                     is None, 120), "the copy never removed the entry")
            self.assertTrue(os.path.exists(self.unix_path(uninstaller)), "not held")
            held.release()
        self.wait_uninstalled(folder)
        self.assertNothingLeft(entry)

    def test_the_space_shown_is_what_the_install_writes(self):
        caption = f"Orvane {project_version(os.path.join(ARGS.source, 'CMakeLists.txt'))} Setup"
        self.to_components_page(ARGS.setup, caption)
        shown = self.wait_page(caption, r"Space required: ([\d.]+) ?(KB|MB)")
        kib = float(shown.group(1)) * (1024 if shown.group(2) == "MB" else 1)
        self.end_installers()
        self.assertTrue(wait_for(lambda: self.session.find_window(caption) is None, 30))

        self.install()
        entry = self.assertInstalled()
        uninstaller = re.fullmatch(r'"([^"]+)"', entry["UninstallString"]).group(1)
        written = (os.path.getsize(self.unix_path(SYSTEM_SAVER))
                   + os.path.getsize(self.unix_path(uninstaller))) / 1024
        # The installer counts each file in whole KiB, rounded up.
        self.assertTrue(written <= kib <= written + 2, f"{kib} KiB shown, {written:.1f} written")

    def test_the_installer_states_the_savers_version_and_maker(self):
        setup_strings, setup_fixed = version_strings(ARGS.setup)
        scr_strings, scr_fixed = version_strings(self.windows.scr)
        self.assertEqual(setup_fixed, scr_fixed)
        for name in ("ProductName", "ProductVersion", "FileVersion", "CompanyName"):
            self.assertEqual(setup_strings[name], scr_strings[name], name)
        self.assertEqual(setup_strings["OriginalFilename"], "OrvaneSetup.exe")
        # One installer for both kinds of Windows: a 32-bit program, which 64-bit Windows runs.
        self.assertEqual(PeFile.load(ARGS.setup).machine_name, "i686")


def parse_arguments(description, *more):
    """The installer's build, the kind of Windows, and more (name, help) of the caller's own."""
    global ARGS
    parser = argparse.ArgumentParser(description=description,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--setup", required=True, help="OrvaneSetup.exe")
    parser.add_argument("--scr64", required=True, help="the 64-bit Orvane.scr it holds")
    parser.add_argument("--scr32", required=True, help="the 32-bit Orvane.scr it holds")
    parser.add_argument("--helper", required=True,
                        help="installer_helper.exe: a file kept in use, whole exit codes")
    parser.add_argument("--source", default=os.path.join(os.path.dirname(__file__), "..", ".."),
                        help="the source tree they are built from")
    parser.add_argument("--windows", required=True, choices=["win64", "win32"],
                        help="the kind of Windows the Wine prefix is")
    for name, text in more:
        parser.add_argument(name, required=True, help=text)
    ARGS, rest = parser.parse_known_args()
    for name in ("setup", "scr64", "scr32", "helper", "source"):
        setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    # Built outside the preset's ALL, once both presets are built: a failure, never a skip.
    missing = [p for p in (ARGS.setup, ARGS.scr64, ARGS.scr32, ARGS.helper)
               if not os.path.isfile(p)]
    if missing:
        sys.exit(f"not built: {', '.join(missing)} (make installer builds them)")
    return ARGS, rest


def main():
    _, rest = parse_arguments(__doc__)
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
