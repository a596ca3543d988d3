"""Start-up of the real Orvane.scr: which command lines it refuses, the single-instance test, and
the modes that get as far as a window."""

from e2e.case import E2ECase, ManagedWindowsCase, smoke

SAVER = "Orvane_main"
DIALOG = "Orvane(Screen Saver)"
PREVIEW = "Preview Window"

# Longer than any command line the display settings write, still under CreateProcess' limit.
LONG_TAIL = "/x" + "y" * 30000

# Argument texts after the quoted program name, as CreateProcess hands them over. Every one has
# a mode letter (second character, upper-cased) other than P, A, C, S, or none at all.
REFUSED_TAILS = [
    ("other letter", " /x"),
    ("other letter, upper case", " /X /s"),
    ("one character", " s"),
    ("slash only", " /"),
    ("digit", " /1"),
    ("very long line", " " + LONG_TAIL),
    ("non-ASCII letter", " /é"),
    ("Japanese text", " /日本語"),
    ("quoted switch", ' "/s"'),
    ("quote as the letter", ' /"s'),
    ("empty quotes", ' ""'),
    ("tab as the letter", " /\ts"),
    ("tab after the name, then another letter", "\t/q"),
]

# The same through the wine launcher, which builds the command line from its arguments and
# quotes one that holds a blank or a quote ("x\tx" arrives as "x<tab>x" in quotes, letter X).
REFUSED_ARGUMENTS = [
    ("other letter", ["/x"]),
    ("one character", ["s"]),
    ("digit", ["/1"]),
    ("very long line", [LONG_TAIL]),
    ("non-ASCII", ["/ä"]),
    ("tab inside", ["x\tx"]),
    ("quote inside", ['x"s']),
]


class RefusedStarts(E2ECase):
    """A command line whose mode letter is none of P, A, C, S ends at once with exit code 0 and
    never shows a window."""

    @smoke
    def test_refused_command_lines(self):
        for what, tail in REFUSED_TAILS:
            with self.subTest(what):
                line = f'"{self.session.scr_windows_path}"{tail}'
                self.assertEndsAtOnceWithoutWindow(self.session.run_command_line(line), what)
        self.assertNoOrvaneLeft()

    def test_refused_launcher_arguments(self):
        for what, args in REFUSED_ARGUMENTS:
            with self.subTest(what):
                self.assertEndsAtOnceWithoutWindow(self.session.run(*args), what)
        self.assertNoOrvaneLeft()

    def test_password_change_ends_at_once_on_nt(self):
        # Wine reports the NT family, where /a has nothing to do.
        for args in (["/a", "1234"], ["/a"], ["/a", "abc"], ["/A", "99999999999999"],
                     ["/a", "-0.5"], ["/a", "1e3"]):
            what = " ".join(args)
            with self.subTest(what):
                self.assertEndsAtOnceWithoutWindow(self.session.run(*args), what)


class SaverStarts(E2ECase):
    """/s in any spelling, and no argument at all, show the full-screen saver; a key ends it."""

    def _assert_saver_runs_and_ends(self, process, what):
        window = self.session.find_window(SAVER, timeout=20)
        self.assertIsNotNone(window, f"{what}: no {SAVER} window; {self.session.titles()}")
        self.assertEqual(window.geometry, (0, 0, self.session.x.width, self.session.x.height),
                         f"{what}: the saver covers the screen")
        self.assertTrue(process.is_running, what)
        self.session.key("space")
        self.assertEqual(process.wait(20), 0, f"{what}: exit code after a key")
        self.assertTrue(self.session.wait_window_gone(SAVER, 10), what)
        self.assertNoOrvaneLeft()

    @smoke
    def test_switch_s_as_the_display_settings_pass_it(self):
        self._assert_saver_runs_and_ends(self.session.start("/s"), "/s")

    def test_other_spellings_of_s(self):
        for args in (["/S"], ["-s"], ["xs"], ["/s", "more", "text"]):
            with self.subTest(" ".join(args)):
                self._assert_saver_runs_and_ends(self.session.start(*args), " ".join(args))

    def test_no_argument(self):
        self._assert_saver_runs_and_ends(self.session.start(), "no argument")

    def test_quoted_program_name_then_s(self):
        line = f'"{self.session.scr_windows_path}" /s'
        host = self.session.start_host("exec", self.session.scr_windows_path, line, 60)
        started = host.next_json(20)
        self.assertTrue(started and started.get("started"), started)
        window = self.session.find_window(SAVER, timeout=20)
        self.assertIsNotNone(window, f"no {SAVER} window for {line!r}")
        self.session.key("Return")
        ended = host.next_json(30)
        self.assertEqual((ended or {}).get("exit_code"), 0, ended)
        self.assertNoOrvaneLeft()


class SettingsStarts(E2ECase):
    """/c, /C and /c with a handle open the dialog; closing it ends the process."""

    def _assert_dialog_opens_and_closes(self, args):
        what = " ".join(args)
        process = self.session.start(*args)
        window = self.session.find_window(DIALOG, timeout=20)
        self.assertIsNotNone(window, f"{what}: no {DIALOG} window; {self.session.titles()}")
        self.session.close_window(window)
        self.assertEqual(process.wait(20), 0, f"{what}: exit code after closing the dialog")
        self.assertNoOrvaneLeft()

    @smoke
    def test_switch_c(self):
        self._assert_dialog_opens_and_closes(["/c"])

    def test_other_spellings_of_c(self):
        for args in (["/C"], ["/c", "123"], ["/c:4567"]):
            with self.subTest(" ".join(args)):
                self._assert_dialog_opens_and_closes(args)


class SingleInstance(ManagedWindowsCase):
    """While a window titled like the saver or the dialog exists, every start ends at once
    without a window; the preview's title blocks nothing. Of two starts of the saver or the
    dialog at once, one runs and the other ends at once."""

    def _assert_every_start_refused(self, title):
        with self.session.host_window(title) as blocker:
            starts = [["/s"], [], ["/c"], ["/p", str(blocker.hwnd)], ["/a", "1234"]]
            for args in starts:
                what = f"{' '.join(args) or 'no argument'} beside {title!r}"
                with self.subTest(what):
                    self.assertEndsAtOnceWithoutWindow(self.session.run(*args), what)
            with self.subTest(f"preview in a host window beside {title!r}"):
                found, closed = self._preview_reports()
                self.assertFalse(found["found"], f"a preview appeared: {found}")
                self.assertTrue(found["ended_already"], found)
                self.assertEqual(closed["exit_code"], 0, closed)
        self.assertNoOrvaneLeft()

    def _preview_reports(self):
        reports = self.session.host_preview(152, 112)
        self.assertEqual([r.get("event") for r in reports], ["preview", "closed"], reports)
        return reports

    @smoke
    def test_saver_window_blocks_every_start(self):
        self._assert_every_start_refused(SAVER)

    def test_dialog_window_blocks_every_start(self):
        self._assert_every_start_refused(DIALOG)

    @smoke
    def test_preview_window_does_not_block_the_saver(self):
        with self.session.host_window(PREVIEW):
            saver = self.session.start("/s")
            self.assertIsNotNone(self.session.find_window(SAVER, timeout=20),
                                 f"no saver beside {PREVIEW!r}: {self.session.titles()}")
            self.session.key("Escape")
            self.assertEqual(saver.wait(20), 0)
        self.assertNoOrvaneLeft()

    def _start_twice(self, switch):
        """Starts Orvane.scr with switch twice, back to back (`e2e_host twice`); returns the two
        reports: both started, and which of them ended first."""
        line = f'"{self.session.scr_windows_path}" {switch}'
        host = self.session.start_host("twice", self.session.scr_windows_path, line, 20)
        started = host.next_json(30)
        self.assertTrue(started and started.get("started"), started)
        first = host.next_json(40)
        self.assertIsNotNone(first, "e2e_host twice said nothing more")
        print(f"    {switch} twice, {started['apart_ms']} ms apart: one refused after "
              f"{first['ms']} ms", flush=True)
        return started, first

    def assertOneOfTwoRefused(self, first):
        self.assertIsNotNone(first["which"], f"neither start was refused: {first}")
        self.assertEqual(first["exit_code"], 0, first)
        self.assertLess(first["ms"], 5000, first)
        self.assertTrue(first["other_running"], f"the other start did not run: {first}")

    @smoke
    def test_of_two_savers_started_at_once_one_runs(self):
        with self.session.watch() as watch:
            _, first = self._start_twice("/s")
            self.assertOneOfTwoRefused(first)
            self.assertIsNotNone(self.session.find_window(SAVER, timeout=20))
            savers = [w for w in watch.poll() if w.title == SAVER]
        self.assertEqual(len(savers), 1, f"saver windows: {savers}")
        self.session.key("space")
        self.assertTrue(self.session.wait_window_gone(SAVER, 10), "one key ends the saver")
        self.assertNoOrvaneLeft()

    def test_of_two_dialogs_started_at_once_one_opens(self):
        with self.session.watch() as watch:
            _, first = self._start_twice("/c")
            self.assertOneOfTwoRefused(first)
            window = self.session.find_window(DIALOG, timeout=20)
            self.assertIsNotNone(window)
            dialogs = [w for w in watch.poll() if w.title == DIALOG]
        self.assertEqual(len(dialogs), 1, f"dialog windows: {dialogs}")
        self.session.close_window(window)
        self.assertNoOrvaneLeft(timeout=20)

    def test_preview_window_does_not_block_the_dialog(self):
        with self.session.host_window(PREVIEW):
            dialog = self.session.start("/c")
            window = self.session.find_window(DIALOG, timeout=20)
            self.assertIsNotNone(window, f"no dialog beside {PREVIEW!r}")
            self.session.close_window(window)
            self.assertEqual(dialog.wait(20), 0)
        self.assertNoOrvaneLeft()
