"""orvane under XScreenSaver 6's own daemon, installed as a user would and listed in a private
~/.xscreensaver as `orvane --root`: -activate blanks the screen and the hack shows the desktop,
then the storm; -deactivate ends it. The daemon refuses to run hacks as root, so as root it runs
as nobody."""

import os
import pwd
import shutil
import subprocess
import tempfile
import time
import unittest

from linux_case import LinuxCase, build_dir
from linux_harness import shifts, wait_until

SETTINGS = """\
mode:		one
selected:	0
timeout:	1:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
grabDesktopImages:	True
programs:	orvane --root	\\n
"""


def installed(daemon):
    return shutil.which(daemon) is not None


@unittest.skipUnless(installed("xscreensaver") and installed("xscreensaver-command"),
                     "XScreenSaver is not installed")
class UnderTheDaemon(LinuxCase):
    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix="orvane-daemon.")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.display.tell_reaper("dir", self.folder)
        os.chmod(self.folder, 0o755)
        subprocess.run(["cmake", "--install", build_dir()], check=True, capture_output=True,
                       env=dict(os.environ, DESTDIR=os.path.join(self.folder, "root")),
                       timeout=120)
        self.libexec = os.path.join(self.folder, "root", "usr", "libexec", "xscreensaver")
        self.home = os.path.join(self.folder, "home")
        os.mkdir(self.home)
        with open(os.path.join(self.home, ".xscreensaver"), "w") as f:
            f.write(SETTINGS)
        self.user = None
        if os.geteuid() == 0:
            self.user = "nobody"
            account = pwd.getpwnam(self.user)
            for path in (self.home, os.path.join(self.home, ".xscreensaver")):
                os.chown(path, account.pw_uid, account.pw_gid)
        self.log = open(os.path.join(self.folder, "daemon.log"), "w+")
        self.addCleanup(self.log.close)
        self.daemon = subprocess.Popen(self.as_user(["xscreensaver", "--no-splash"]),
                                       stdin=subprocess.DEVNULL, stdout=self.log,
                                       stderr=subprocess.STDOUT)
        self.addCleanup(self.end_daemon)
        self.assertTrue(wait_until(lambda: self.command("-time").returncode == 0, 60, 0.1),
                        f"the daemon did not come up: {self.daemon_log()}")

    def as_user(self, command):
        env = [f"HOME={self.home}", f"DISPLAY={self.display.name}",
               f"PATH={self.libexec}:/usr/local/bin:/usr/bin:/bin"]
        if self.user is None:
            return ["env", "-i", *env, *command]
        return ["runuser", "-u", self.user, "--", "env", "-i", *env, *command]

    def command(self, *args):
        return subprocess.run(self.as_user(["xscreensaver-command", *args]),
                              capture_output=True, text=True, timeout=30)

    def end_daemon(self):
        if self.daemon.poll() is None:
            self.command("-exit")
            try:
                self.daemon.wait(15)
            except subprocess.TimeoutExpired:
                self.daemon.kill()
                self.daemon.wait()

    def daemon_log(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()

    def hacks(self):
        """Process ids of the orvane programs that this daemon started."""
        wanted = f"HOME={self.home}".encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/comm", "rb") as f:
                    if f.read().strip() != b"orvane":
                        continue
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if wanted not in f.read().split(b"\0"):
                        continue
                with open(f"/proc/{entry}/stat", "rb") as f:
                    if f.read().rsplit(b")", 1)[1].split()[0] == b"Z":
                        continue
            except OSError:
                continue
            found.append(int(entry))
        return found

    def blanked(self):
        """Whether a window other than the desktop's covers the whole screen."""
        x = self.display.x
        return any(w.mapped and w.geometry == (0, 0, x.width, x.height)
                   for w in x.top_level_windows())

    def test_activate_shows_the_desktop_then_the_storm_and_deactivate_ends_it(self):
        desktop = self.display.desktop
        result = self.command("-activate")
        self.assertEqual(result.returncode, 0, result.stderr)
        pids = wait_until(self.hacks, 60, 0.05)
        self.assertTrue(pids, f"no orvane started: {self.daemon_log()}")
        if self.user is not None:
            with open(f"/proc/{pids[0]}/status") as f:
                uid = next(line.split()[1] for line in f if line.startswith("Uid:"))
            self.assertEqual(int(uid), pwd.getpwnam(self.user).pw_uid)
        self.assertTrue(wait_until(self.blanked, 60, 0.05), "the screen was never blanked")

        # On the daemon's window, over everything.
        self.assertTrue(wait_until(lambda: self.blanked() and
                                   self.display.grab().pixels == desktop.pixels, 60),
                        "the desktop never showed")

        def storm():
            frame = self.display.grab()
            if frame.pixels == desktop.pixels:
                return None
            return frame

        frame = wait_until(storm, 60)
        self.assertIsNotNone(frame, "the storm never showed")
        grid = shifts(frame, 8)
        moved = [(dx, dy) for _, _, dx, dy in grid if (dx, dy) != (0, 0)]
        self.assertTrue(moved, "nothing of the desktop moved")
        far = [(dx, dy) for dx, dy in moved if abs(dy) > 32]
        self.assertEqual(far, [], "the desktop smeared, not another picture")

        result = self.command("-deactivate")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(wait_until(lambda: not self.hacks(), 30, 0.05), "orvane still runs")
        self.assertTrue(wait_until(lambda: not self.blanked(), 30, 0.05), "still blanked")
        self.assertTrue(wait_until(lambda: self.display.grab().pixels == desktop.pixels, 30),
                        "the desktop is not back")
        self.assertEqual(self.daemon.poll(), None, "the daemon ended")
        log = self.daemon_log()
        self.assertNotIn("orvane:", log)
        self.assertNotIn("X Error", log)
