#!/usr/bin/env python3
"""A second version of OrvaneSetup.exe over the first under Wine, in a prefix of the kind of
Windows given, as a user's machine meets a release: version two is the same tree with the
version raised, built and signed with a throwaway certificate by version_two.py (the ctest
fixture installer_version_two). Over an idle or a running saver, over a file another program
holds, a downgrade, a saver the user chose since, /D= and the folder remembered; the version
wherever a user reads it; the signatures, checked with osslsigncode.

    PYTHONPATH=tests tests/installer/upgrade_test.py --setup build/win64/OrvaneSetup.exe \\
        --scr64 build/win64/Orvane.scr --scr32 build/win32/Orvane.scr --windows win64|win32 \\
        --holder build/win64/tests/installer/hold_file.exe \\
        --version-two build/win64/tests/installer/version-two/version-two.json
"""

import contextlib
import json
import os
import re
import subprocess
import sys
import unittest

import installer_test
from installer_test import (DESKTOP_KEY, SYSTEM_SAVER, UNINSTALL_KEY, Held, InstallerCase,
                            project_version, version_strings)
from e2e.session import windows_path

TWO = None  # version two: its version, files and certificate
ERROR_SUCCESS_REBOOT_REQUIRED = 3010
ERROR_PRODUCT_VERSION = 1638
OTHER_SAVER = r"C:\windows\system32\Mystify.scr"
SESSION_MANAGER = r"HKLM\System\CurrentControlSet\Control\Session Manager"


def same_file(path, built):
    with open(path, "rb") as a, open(built, "rb") as b:
        return a.read() == b.read()


class Upgrade(InstallerCase):
    def setUp(self):
        super().setUp()
        self.one = installer_test.ARGS
        self.two_scr = TWO["scr64"] if self.windows.is_64_bit else TWO["scr32"]
        self.addCleanup(self.remove_everything)

    def remove_everything(self):
        """Each case starts on a prefix without Orvane."""
        self.session.end_programs()
        entry = self.query(UNINSTALL_KEY, *self.windows.own_view)
        if entry:
            self.uninstall(entry)
        for path in (SYSTEM_SAVER, SYSTEM_SAVER + ".new", OTHER_SAVER):
            if os.path.exists(self.unix_path(path)):
                os.remove(self.unix_path(path))
        self.session.reg("delete", DESKTOP_KEY, "/v", "SCRNSAVE.EXE", "/f")
        self.session.reg("delete", SESSION_MANAGER, "/v", "PendingFileRenameOperations", "/f",
                         *self.windows.own_view)

    def installed_saver(self):
        return self.unix_path(SYSTEM_SAVER)

    def assertVersionOne(self, current=True, folder=None):
        return self.assertInstalled(self.windows.scr, None, current, folder)

    def assertVersionTwo(self, current=True, folder=None):
        return self.assertInstalled(self.two_scr, TWO["cmakelists"], current, folder)

    def choose_other_saver(self, active):
        """The user picks another saver in the display settings, screen saving on or off."""
        with open(self.windows.scr, "rb") as source, open(self.unix_path(OTHER_SAVER), "wb") as f:
            f.write(source.read())
        self.session.reg("add", DESKTOP_KEY, "/v", "SCRNSAVE.EXE", "/d", OTHER_SAVER, "/f")
        self.session.reg("add", DESKTOP_KEY, "/v", "ScreenSaveActive", "/d", active, "/f")

    def restart_windows(self):
        """What Windows does as it starts again: the renames and deletions queued for it."""
        self.session.end_programs()
        subprocess.run(["wine", "wineboot", "-r"], env=self.session.env, timeout=300,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)

    def uninstall_waited(self, entry):
        """The silent uninstall as NSIS has a caller wait for it (_?= its folder, last): its
        whole exit code, once its own file and folder are gone."""
        program = re.fullmatch(r'"([^"]+)"', entry["UninstallString"]).group(1)
        code = self.exit_code(program, f"/S _?={entry['InstallLocation']}")
        self.wait_uninstalled(os.path.dirname(self.unix_path(program)))
        return code

    def pending_renames(self):
        """The renames and deletions queued for the next start that name the saver's file."""
        code, text = self.session.reg("query", SESSION_MANAGER, "/v",
                                      "PendingFileRenameOperations", *self.windows.own_view)
        names = text.split("REG_MULTI_SZ", 1)[-1].strip().split("\\0") if code == 0 else []
        return [n for n in names if "\\system32\\orvane.scr" in n.lower()]

    # --- upgrades ---------------------------------------------------------------------------

    def test_a_silent_upgrade_keeps_the_users_saver_unless_asked(self):
        for switches, orvane_chosen in [((), False), (("/CURRENT",), True)]:
            with self.subTest(switches=switches):
                self.install()
                self.assertVersionOne()
                self.choose_other_saver(active="0")
                self.install(TWO["setup"], *switches)
                self.assertVersionTwo(current=orvane_chosen)
                if not orvane_chosen:
                    self.assertEqual(self.desktop_value("SCRNSAVE.EXE"), OTHER_SAVER)
                    self.assertEqual(self.desktop_value("ScreenSaveActive"), "0")
                self.remove_everything()

    def test_an_upgrade_over_the_running_saver_ends_it_and_replaces_it(self):
        self.install()
        self.assertVersionOne()
        ended, runner = self.start_saver()
        self.install(TWO["setup"])
        runner.join(60)
        self.assertEqual(len(ended), 1, "the running saver was not ended")
        self.assertTrue(self.session.wait_window_gone("Orvane_main", 30), "its window stays")
        entry = self.assertVersionTwo()
        self.assertEqual(self.pending_renames(), [], "nothing waits for a restart")
        # The signed version two runs as the system starts it, and the uninstaller ends it too.
        ended, runner = self.start_saver()
        self.uninstall(entry)
        runner.join(60)
        self.assertEqual(len(ended), 1, "the uninstaller left the saver running")
        self.assertNothingLeft(entry)
        self.assertEqual(self.pending_renames(), [], "nothing waits for a restart")

    def test_a_file_held_in_use_is_replaced_at_the_next_start_and_the_exit_code_says_so(self):
        self.install()
        self.assertVersionOne()
        with Held(self, SYSTEM_SAVER):
            self.install(TWO["setup"], code=ERROR_SUCCESS_REBOOT_REQUIRED)
            self.assertTrue(same_file(self.installed_saver(), self.windows.scr),
                            "the held file changed")
            self.assertNotEqual(self.pending_renames(), [], "nothing is queued for the next start")
        self.restart_windows()
        entry = self.assertVersionTwo()
        self.assertFalse(os.path.exists(self.unix_path(SYSTEM_SAVER + ".new")))

        # The uninstaller likewise: the file it cannot remove goes at the next start.
        with Held(self, SYSTEM_SAVER):
            self.uninstall(entry)
            self.assertNotEqual(self.pending_renames(), [], "nothing is queued for the next start")
        self.restart_windows()
        self.assertNothingLeft(entry)

        # Run as a caller that waits for it runs it, its exit code says so too; its own file
        # and folder still go.
        for held, code in [(True, ERROR_SUCCESS_REBOOT_REQUIRED), (False, 0)]:
            with self.subTest(held=held):
                self.install(TWO["setup"])
                entry = self.assertVersionTwo()
                with contextlib.ExitStack() as holding:
                    if held:
                        holding.enter_context(Held(self, SYSTEM_SAVER))
                    self.assertEqual(self.uninstall_waited(entry), code, "the uninstall's code")
                    self.assertEqual(self.pending_renames() != [], held, "queued for the start")
                if held:
                    self.restart_windows()
                self.assertNothingLeft(entry)

    def test_the_interactive_upgrade_over_a_held_file_says_so_on_its_last_page(self):
        self.install()
        self.assertVersionOne()
        caption = f"Orvane {TWO['version']} Setup"
        with Held(self, SYSTEM_SAVER):
            self.to_components_page(TWO["setup"], caption)
            self.session.key("Return")  # Install
            self.wait_page(caption, r"takes its place when Windows next starts")
            self.assertTrue(same_file(self.installed_saver(), self.windows.scr),
                            "the held file changed")
            self.assertNotEqual(self.pending_renames(), [], "nothing is queued for the next start")
            self.end_installers()

    def test_a_downgrade_is_refused_silently_unless_forced_and_asked_interactively(self):
        self.install(TWO["setup"])
        self.assertVersionTwo()
        self.install(self.one.setup, code=ERROR_PRODUCT_VERSION)
        self.assertVersionTwo()

        # Interactive: a question whose default answer keeps the newer version.
        exit_code = self.start(windows_path(self.one.setup), "")
        caption = f"Orvane {project_version(os.path.join(self.one.source, 'CMakeLists.txt'))} Setup"
        self.assertIsNotNone(self.session.find_window(caption, timeout=60), "no question asked")
        self.session.key("Return")
        self.assertEqual(exit_code(60), ERROR_PRODUCT_VERSION)
        self.assertVersionTwo()

        self.install(self.one.setup, "/DOWNGRADE")
        self.assertVersionOne()

    def test_d_holds_and_the_folder_is_remembered_for_the_next_install_and_the_uninstall(self):
        first, second = r"C:\Savers\Orvane", r"C:\Other place\Orvane"
        self.install(self.one.setup, "/D=" + first)
        self.assertVersionOne(folder=first)
        self.install(TWO["setup"])
        entry = self.assertVersionTwo(folder=first)
        for default in (r"C:\Program Files\Orvane", r"C:\Program Files (x86)\Orvane"):
            self.assertFalse(os.path.exists(self.unix_path(default)), default)

        # Moved by a /D= of its own: the first folder's uninstaller goes with it.
        self.install(TWO["setup"], "/D=" + second)
        entry = self.assertVersionTwo(folder=second)
        self.assertFalse(os.path.exists(self.unix_path(first)), "the first folder is left")
        self.uninstall(entry)
        self.assertNothingLeft(entry)

    # --- the version, wherever a user reads it ----------------------------------------------

    def test_version_two_is_told_apart_wherever_it_shows(self):
        version = TWO["version"]
        self.assertEqual(version, project_version(TWO["cmakelists"]))
        major, minor, patch = (int(n) for n in version.split("."))
        self.assertNotEqual(patch, 0, "version two raises the last number")
        # The version block's texts: "1.00" for 1.0.0, the last number added after it.
        text = f"{major}.{minor:02d}.{patch}"
        for path in (self.two_scr, TWO["setup"]):
            strings, fixed = version_strings(path)
            self.assertEqual((strings["FileVersion"], strings["ProductVersion"]), (text, text),
                             path)
            self.assertEqual(fixed, (version + ".0", version + ".0"), path)
        # The about box's credit, in the program's text.
        with open(self.two_scr, "rb") as f:
            self.assertIn(f"Designed by Telvik Ver.{version}".encode("utf-16-le"), f.read())

        # The list of programs, and the installer's caption.
        self.install(TWO["setup"])
        self.assertEqual(self.assertVersionTwo()["DisplayVersion"], version)
        program = subprocess.Popen(["wine", TWO["setup"]], env=self.session.env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            self.assertIsNotNone(self.session.find_window(f"Orvane {version} Setup", timeout=60),
                                 f"no window titled Orvane {version} Setup: "
                                 f"{self.session.titles()}")
        finally:
            program.kill()
            program.wait()

    # --- signatures -------------------------------------------------------------------------

    def verify(self, path):
        done = subprocess.run(["osslsigncode", "verify", "-CAfile", TWO["certificate"], path],
                              capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout + done.stderr

    def test_version_two_is_signed_everywhere_and_version_one_nowhere(self):
        self.assertEqual(TWO["signing_said"],
                         [line for line in TWO["signing_said"] if " are signed with " in line])
        self.assertEqual(len(TWO["signing_said"]), 1, TWO["signing_said"])
        self.install(TWO["setup"])
        entry = self.assertVersionTwo()
        uninstaller = self.unix_path(re.fullmatch(r'"([^"]+)"', entry["UninstallString"])
                                     .group(1))
        for path in (TWO["setup"], TWO["scr64"], TWO["scr32"], uninstaller):
            code, said = self.verify(path)
            self.assertEqual(code, 0, f"{path}: {said}")
            self.assertIn("Signature verification: ok", said, path)
            self.assertIn("Telvik test signing", said, path)
        for path in (self.one.setup, self.one.scr64, self.one.scr32):
            code, said = self.verify(path)
            self.assertNotEqual(code, 0, f"{path} is signed: {said}")
        # The signed saver runs as the system starts it.
        ended, runner = self.start_saver()
        self.session.key("space")
        runner.join(180)
        self.assertEqual(ended, [0], "the signed saver's exit code")


def main():
    global TWO
    args, rest = installer_test.parse_arguments(__doc__, ("--version-two",
                                                          "version_two.py's version-two.json"))
    if not os.path.isfile(args.version_two):
        sys.exit(f"not built: {args.version_two} (the installer_version_two test builds it)")
    with open(args.version_two) as f:
        TWO = json.load(f)
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
