"""The first thing the real Orvane.scr puts on the screen is the desktop, on a busy machine too:
many starts, the screen read as fast as it goes from each process start until the storm runs."""

import fcntl
import os
import subprocess
import tempfile
import time

from e2e.case import E2ECase, smoke

SAVER = "Orvane_main"
STARTS = 20
# Read on after the storm began, to catch a late, partial showing of an unpainted window.
AFTER_STORM = 0.3
# Black and white pixels a frame may hold: the desktop picture is black only at its corner, and
# the storm copies that corner about; white (the form's own colour) is none of its colours.
# Wine's unpainted window surface, shown, is black over whole bands of rows.
STRAY_PIXELS = 1024


class BusyMachine:
    """A busy machine as the saver meets it there, for the with block: its thread of windows
    shares one core with busy loops of the case's own, so it may wait tens of milliseconds at any
    point for its turn (the showing of an unpainted window needed a wait of 50 ms or more)."""

    LOOPS = 6

    def __enter__(self):
        # A core of its own among the other cases' busy machines (make test runs both Windows
        # builds' cases side by side, and maybe another copy of itself): on one shared core
        # their starts took four times as long. With every core taken, it shares the last.
        cores = sorted(os.sched_getaffinity(0), reverse=True)
        self.core, self._claim = cores[0], None
        for core in cores:
            claim = open(os.path.join(tempfile.gettempdir(), f"orvane-busy-core-{core}.lock"), "w")
            try:
                fcntl.flock(claim, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except OSError:
                claim.close()
                continue
            self.core, self._claim = core, claim
            break
        self._loops = []
        for _ in range(self.LOOPS):
            loop = subprocess.Popen(["yes"], stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
            os.sched_setaffinity(loop.pid, {self.core})
            self._loops.append(loop)
        return self

    def share_core(self, pid):
        """The process's first thread, which runs its windows, on the busy core."""
        os.sched_setaffinity(pid, {self.core})

    def __exit__(self, *exc):
        for loop in self._loops:
            loop.kill()
            loop.wait()
        if self._claim is not None:
            self._claim.close()


class FirstFrame(E2ECase):
    """Each start is read from the moment its process starts (the desktop, then the saver's
    window over it) until the storm has run a moment: every frame is the desktop, or the storm
    over it; none is black or the window's colour, wholly or in part."""

    def sample_start(self, busy):
        """Starts /s on the busy core and reads the screen until the storm has run for
        AFTER_STORM seconds; returns (frames read, [(seconds, black, white)] of the frames that
        were neither the desktop nor the storm over it), the saver ended by a key."""
        session = self.session
        desktop = session.desktop
        process = session.start("/s")
        busy.share_core(process.pid)
        started = time.monotonic()
        frames, bad, storm_at = 0, [], None
        while time.monotonic() - started < 30:
            frame = session.grab()
            now = time.monotonic()
            frames += 1
            black, white = frame.pixels.count(0), frame.pixels.count(0xFFFFFF)
            if black + white > STRAY_PIXELS:
                bad.append((round(now - started, 3), black, white))
                session.save_picture(f"first-frame-{len(bad)}.png", frame)
            if storm_at is None and frame.pixels != desktop.pixels:
                storm_at = now
            if storm_at is not None and now - storm_at > AFTER_STORM:
                break
        self.assertIsNotNone(storm_at, "the storm never began")
        self.assertIsNotNone(session.find_window(SAVER), "the saver's window is gone")
        session.key("a")
        self.assertEqual(process.wait(20), 0)
        self.assertNoOrvaneLeft()
        return frames, bad

    @smoke
    def test_every_start_shows_the_desktop_first_on_a_busy_machine(self):
        self.session.set_desktop()
        total, bad_starts = 0, []
        with BusyMachine() as busy:
            for start in range(STARTS):
                frames, bad = self.sample_start(busy)
                total += frames
                if bad:
                    bad_starts.append((start, bad[:3]))
        print(f"    {STARTS} starts, {total} frames read, {len(bad_starts)} starts with a frame "
              f"neither the desktop nor the storm: {bad_starts}", flush=True)
        self.assertEqual(bad_starts, [], "frames neither the desktop nor the storm over it")
