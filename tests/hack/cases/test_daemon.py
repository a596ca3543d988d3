"""orvane under XScreenSaver 6's own daemon, installed as a user would and listed in a private
~/.xscreensaver as `orvane --root`: -activate blanks the screen and the hack shows the desktop,
then the storm; -deactivate ends it. The daemon refuses to run hacks as root, so as root it runs
as nobody.

At the default pace the storm's first frame follows the desktop within milliseconds; the
desktop itself is looked at with a long delay and a frame of one pass, as the settings tool
writes them for a slower storm.
With "Grab desktop images" off, no frame shows the desktop: the picture is getimage's colour
bars."""

import os
import pwd
import re
import shutil
import subprocess
import tempfile
import time

from hack.case import HackCase, build_dir
from harness.frames import desktop_share, shifts
from harness.processes import pids_with_environment
from harness.waiting import wait_for

SETTINGS = """\
mode:		one
selected:	0
timeout:	1:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
grabDesktopImages:	{grab}
chooseRandomImages:	False
programs:	{command}	\\n
verbose:	{verbose}
"""


def installed(daemon):
    return shutil.which(daemon) is not None


class UnderTheDaemon(HackCase):
    @classmethod
    def setUpClass(cls):
        # Not a skip: without the daemon nothing of this file would run, and the run would pass.
        missing = [d for d in ("xscreensaver", "xscreensaver-command") if not installed(d)]
        if missing:
            raise AssertionError(f"XScreenSaver's {' and '.join(missing)} "
                                 f"{'is' if len(missing) == 1 else 'are'} not installed "
                                 "(tools/install-deps.sh installs the package xscreensaver)")
        super().setUpClass()

    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix="orvane-daemon.")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.display.reaper.tell("dir", self.folder)
        os.chmod(self.folder, 0o755)
        subprocess.run(["cmake", "--install", build_dir()], check=True, capture_output=True,
                       env=dict(os.environ, DESTDIR=os.path.join(self.folder, "root")),
                       timeout=120)
        self.libexec = os.path.join(self.folder, "root", "usr", "libexec", "xscreensaver")
        self.home = os.path.join(self.folder, "home")
        os.mkdir(self.home)
        self.user = "nobody" if os.geteuid() == 0 else None

    def start_daemon(self, command, grab_desktop=True, verbose=False):
        """The daemon, with command as the one program of a private ~/.xscreensaver; verbose,
        it logs how each hack it started ended."""
        settings = os.path.join(self.home, ".xscreensaver")
        with open(settings, "w") as f:
            f.write(SETTINGS.format(command=command, grab=grab_desktop, verbose=verbose))
        if self.user is not None:
            account = pwd.getpwnam(self.user)
            for path in (self.home, settings):
                os.chown(path, account.pw_uid, account.pw_gid)
        self.log = open(os.path.join(self.folder, "daemon.log"), "w+")
        self.addCleanup(self.log.close)
        self.daemon = subprocess.Popen(self.as_user(["xscreensaver", "--no-splash"]),
                                       stdin=subprocess.DEVNULL, stdout=self.log,
                                       stderr=subprocess.STDOUT)
        self.addCleanup(self.end_daemon)
        self.assertTrue(wait_for(lambda: self.command("-time").returncode == 0, 60, 0.1),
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
        def is_orvane(pid):
            try:
                with open(f"/proc/{pid}/comm", "rb") as f:
                    return f.read().strip() == b"orvane"
            except OSError:
                return False

        return [pid for pid in pids_with_environment(f"HOME={self.home}") if is_orvane(pid)]

    def blanked(self):
        """Whether a window other than the desktop's covers the whole screen."""
        x = self.display.x
        return any(w.mapped and w.geometry == (0, 0, x.width, x.height)
                   for w in x.top_level_windows())

    def activate(self):
        """-activate; the id of the orvane it started, once the screen is blanked."""
        result = self.command("-activate")
        self.assertEqual(result.returncode, 0, result.stderr)
        pids = wait_for(self.hacks, 60, 0.05)
        self.assertTrue(pids, f"no orvane started: {self.daemon_log()}")
        if self.user is not None:
            with open(f"/proc/{pids[0]}/status") as f:
                uid = next(line.split()[1] for line in f if line.startswith("Uid:"))
            self.assertEqual(int(uid), pwd.getpwnam(self.user).pw_uid)
        self.assertTrue(wait_for(self.blanked, 60, 0.05), "the screen was never blanked")
        return pids[0]

    def storm(self, settled):
        """The storm: the desktop smeared, not another picture. settled(moved, grid) tells when
        enough of it has moved to be looked at."""
        desktop = self.display.desktop

        def smeared():
            frame = self.display.grab()
            grid = shifts(frame, 8)
            moved = [(dx, dy) for _, _, dx, dy in grid if (dx, dy) != (0, 0)]
            return (frame, grid, moved) if moved and settled(moved, grid) else None

        found = wait_for(smeared, 60)
        self.assertIsNotNone(found, "the storm never showed")
        frame, grid, moved = found
        self.assertNotEqual(frame.pixels, desktop.pixels)
        # Every pixel shows the desktop from somewhere on it.
        width, height = desktop.width, desktop.height
        outside = [(x, y) for x, y, dx, dy in grid
                   if not (0 <= x - dx < width and 0 <= y - dy < height)]
        self.assertEqual(outside, [], "the desktop smeared, not another picture")
        return moved

    def deactivate(self):
        desktop = self.display.desktop
        result = self.command("-deactivate")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(wait_for(lambda: not self.hacks(), 30, 0.05), "orvane still runs")
        self.assertTrue(wait_for(lambda: not self.blanked(), 30, 0.05), "still blanked")
        self.assertTrue(wait_for(lambda: self.display.grab().pixels == desktop.pixels, 30),
                        "the desktop is not back")
        self.assertEqual(self.daemon.poll(), None, "the daemon ended")
        log = self.daemon_log()
        self.assertNotIn("orvane:", log)
        self.assertNotIn("X Error", log)

    def test_activate_starts_the_storm_and_deactivate_ends_it(self):
        self.start_daemon("orvane --root")
        self.activate()
        # A quarter of the screen moved takes thousands of passes: by then along the wind.
        moved = self.storm(lambda moved, grid: len(moved) > len(grid) // 4)
        self.assertGreater(sum(abs(dx) for dx, _ in moved), sum(abs(dy) for _, dy in moved),
                           "smeared along the wind")
        self.deactivate()

    def test_the_desktop_comes_first(self):
        # A frame every 2 s: on a busy machine a look at the screen can take a good part of a
        # second, and the desktop shows for one frame.
        self.start_daemon("orvane --root --delay 2000000 --batch 1")
        self.activate()
        desktop = self.display.desktop
        self.assertTrue(wait_for(lambda: self.blanked() and
                                   self.display.grab().pixels == desktop.pixels, 60),
                        "the desktop never showed")
        # The first few passes, each a block moved at most 7 pixels sideways and 1 up or down.
        moved = self.storm(lambda moved, grid: True)
        self.assertEqual([(dx, dy) for dx, dy in moved if abs(dx) > 35 or abs(dy) > 5], [])
        self.deactivate()

    def test_with_desktop_grabs_off_no_frame_shows_the_desktop(self):
        self.start_daemon("orvane --root", grab_desktop=False)
        self.activate()
        shares = []
        changes = 0
        last = None
        deadline = time.monotonic() + 60
        # From the blanked screen on, until the picture has changed a good many times.
        while changes < 50 and time.monotonic() < deadline:
            frame = self.display.grab()
            shares.append(desktop_share(frame))
            if last is not None and frame.pixels != last.pixels:
                changes += 1
            last = frame
        self.assertGreaterEqual(changes, 50, "the storm never ran")
        self.assertLess(max(shares), 0.02, "a frame showed the desktop")
        self.assertGreater(len(last.colours()), 4, "getimage's colour bars, stormed")
        self.deactivate()

    def test_a_hack_it_ends_ends_by_the_signal_as_the_daemon_expects(self):
        # -cycle ends the hack and starts the next while the screen stays blanked; the daemon
        # logs a hack that exits of its own then (even with 0) as one that ended abnormally.
        cycles = 3
        self.start_daemon("orvane --root", verbose=True)
        started = [self.activate()]
        for _ in range(cycles):
            self.storm(lambda moved, grid: True)
            result = self.command("-cycle")
            self.assertEqual(result.returncode, 0, result.stderr)
            pids = wait_for(lambda: [p for p in self.hacks() if p not in started], 60, 0.05)
            self.assertTrue(pids, f"no next orvane: {self.daemon_log()}")
            started.append(pids[0])
        # Each that -cycle ended, as the daemon's log tells once it has reaped it: waited for
        # before the screen is unblanked, since -deactivate ends the daemon's hack runner
        # (xscreensaver-gfx) at once, and the end of the last cycled hack would go untold.
        cycled = started[:-1]

        def ends():
            told = {int(pid): how for pid, how in re.findall(
                r"child pid (\d+) \(orvane\) (exited .*)", self.daemon_log())}
            return told if all(pid in told for pid in cycled) else None

        ended = wait_for(ends, 30, 0.05) or ends() or {}
        self.deactivate()
        self.assertEqual({pid: ended.get(pid) for pid in cycled},
                         {pid: "exited normally with SIGTERM" for pid in cycled},
                         f"how the daemon saw each orvane end; its log:\n{self.daemon_log()}")
