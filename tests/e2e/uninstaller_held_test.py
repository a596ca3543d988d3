"""The uninstaller removes its own installed file though the system still holds it when it first
tries, as it does while the installed Uninstall.exe has not yet ended on a busy machine: after
OrvaneSetup.exe /S in a 64-bit prefix, Uninstall.exe is held as a running program's file is
(e2e_host hold) while `Uninstall.exe /S` runs; its copy in the temporary folder, which does the
removing, tries again until the file can go, and the program's folder is gone.

    PYTHONPATH=tests tests/e2e/uninstaller_held_test.py --setup build/win64/OrvaneSetup.exe \\
        --host build/win64/e2e_host.exe
"""

import argparse
import os
import subprocess
import sys
import unittest

from e2e.session import Session
from harness.processes import pids_with_environment
from harness.runner import main_of_cases
from harness.waiting import wait_for

UNINSTALLER = r"C:\Program Files\Orvane\Uninstall.exe"
# Longer than the uninstaller's copy takes to start and reach its file, shorter than it keeps
# trying (10 s) from then.
HOLD_SECONDS = 8

ARGS = None


class AHeldUninstaller(unittest.TestCase):
    def setUp(self):
        self.session = Session(host=ARGS.host, log=lambda text: print(text, flush=True))
        self.addCleanup(self.session.close)
        self.folder = os.path.join(self.session.prefix, "drive_c", "Program Files", "Orvane")

    def run_program(self, *command):
        return subprocess.run(["wine", *command], env=self.session.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=180).returncode

    def uninstaller_copy_runs(self):
        """Whether the uninstaller's copy (started with _?=, the folder it removes) runs."""
        for pid in pids_with_environment(f"WINEPREFIX={self.session.prefix}"):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    if b"_?=" in f.read():
                        return True
            except OSError:
                pass
        return False

    def test_its_file_goes_once_it_is_let_go(self):
        self.assertEqual(self.run_program(ARGS.setup, "/S"), 0, "the silent install")
        self.assertTrue(os.path.isfile(os.path.join(self.folder, "Uninstall.exe")))
        holder = self.session.start_host("hold", UNINSTALLER, HOLD_SECONDS)
        self.assertEqual(holder.next_json(60), {"event": "hold", "held": True})
        self.assertEqual(self.run_program(UNINSTALLER, "/S"), 0, "the uninstaller")
        self.assertTrue(wait_for(self.uninstaller_copy_runs, HOLD_SECONDS / 2, 0.05),
                        "the uninstaller's copy did not start while the file was held")
        released = holder.next_json(HOLD_SECONDS + 60)
        self.assertEqual(released, {"event": "released", "present": True},
                         "the held file was deleted: a hold that proves nothing")
        gone = wait_for(lambda: not os.path.exists(self.folder), 60)
        self.assertTrue(gone, "left in the program's folder: "
                        f"{[] if gone else os.listdir(self.folder)}")
        self.assertTrue(wait_for(lambda: not self.uninstaller_copy_runs(), 60),
                        "the uninstaller's copy still runs")


if __name__ == "__main__":
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--setup", required=True, help="OrvaneSetup.exe")
    p.add_argument("--host", required=True, help="e2e_host.exe of the win64 build")
    ARGS, rest = p.parse_known_args()
    sys.argv[1:] = rest
    main_of_cases(__doc__)
