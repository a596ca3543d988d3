"""orvane's command line as XScreenSaver and a user meet it: --help, refused options, and the
settings description orvane.xml and the man page naming exactly the options it takes."""

import glob
import os
import re
import subprocess
import unittest
import xml.etree.ElementTree as ElementTree

from hack.case import orvane_program
from harness import REPO_ROOT

SHARE = os.path.join(REPO_ROOT, "src", "hack", "share")
CHANGELOG = os.path.join(REPO_ROOT, "debian", "changelog")
INSTALLED_CONFIGS = "/usr/share/xscreensaver/config"
# Added by the settings tool (--window-id for its preview) or typed by a user, not settings.
NOT_SETTINGS = {"--window", "--window-id", "--help", "--version", "--display", "--geometry",
                "--visual", "--install", "--mono", "--sync"}


def run(*args):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    return subprocess.run([orvane_program(), *args], env=env, capture_output=True, text=True,
                          timeout=30)


def help_options():
    """The options --help lists: the first word of each indented line."""
    return {line.split()[0] for line in run("--help").stdout.splitlines()
            if line.startswith("  --")}


def help_defaults():
    """The defaults --help names, {"--delay": "10000", ...}, from its "Defaults:" line."""
    line = next(line for line in run("--help").stdout.splitlines()
                if line.startswith("Defaults: "))
    words = line.removeprefix("Defaults: ").rstrip(".").split()
    return dict(zip(words[::2], words[1::2]))


def released_version():
    """The version line XScreenSaver's hacks would print for the changelog's latest entry, as
    dpkg reads it: "orvane 1.0.0 (20-Dec-2026)"."""
    def field(name):
        return subprocess.run(["dpkg-parsechangelog", "-l", CHANGELOG, "-S", name], check=True,
                              capture_output=True, text=True, timeout=30).stdout.strip()

    day, month, year = field("Date").split()[1:4]  # "Sun, 20 Dec 2026 12:00:00 +0000"
    return f"orvane {field('Version')} ({day}-{month}-{year})"


def xml_options(root):
    """Every option word the settings description would put on a command line."""
    words = set()
    for element in root.iter():
        for attribute in ("arg", "arg-set", "arg-unset"):
            if attribute in element.attrib:
                words.update(w for w in element.attrib[attribute].split() if w.startswith("-"))
    return words


class CommandLine(unittest.TestCase):
    def test_help_lists_the_options_on_stdout(self):
        result = run("--help")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, "")
        self.assertEqual(help_options(), {"--root", "--window", "--window-id", "--delay",
                                          "--batch", "--fps", "--display", "--geometry",
                                          "--visual", "--install", "--mono", "--sync", "--help",
                                          "--version"})
        self.assertEqual(help_defaults(), {"--delay": "10000", "--batch": "96"})

    def test_version_and_help_name_the_changelogs_latest_release(self):
        for option in ("--version", "-version"):
            with self.subTest(option):
                result = run(option)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (0, released_version() + "\n", ""))
        self.assertEqual(run("--help").stdout.splitlines()[0], released_version())

    def test_a_bad_option_is_refused_with_a_message_and_exit_code_2(self):
        for args, named in [(["--bogus"], "'--bogus'"), (["--root", "-x"], "'-x'"),
                            (["--delay", "fast"], "'fast'"), (["--delay"], "--delay"),
                            (["--batch", "1001"], "'1001'"),
                            (["--window-id", "nothing"], "'nothing'")]:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertTrue(result.stderr.startswith("orvane: "), result.stderr)
                self.assertIn(named, result.stderr)
                self.assertIn("--help", result.stderr)

    def test_a_display_that_cannot_be_opened_is_named_with_exit_code_1(self):
        cannot = "orvane: cannot open the X display"
        for args, display, message in [
                (["--root"], ":2147483647", f"{cannot} ':2147483647'\n"),
                (["--display", ":2147483646"], ":2147483647", f"{cannot} ':2147483646'\n"),
                (["-display", ":2147483646"], None, f"{cannot} ':2147483646'\n"),
                (["--root"], None, f"{cannot}: DISPLAY is not set\n")]:
            with self.subTest(args=args, display=display):
                env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
                if display is not None:
                    env["DISPLAY"] = display
                result = subprocess.run([orvane_program(), *args], env=env, capture_output=True,
                                        text=True, timeout=30)
                self.assertEqual((result.returncode, result.stderr), (1, message))

    def test_the_standard_x_options_are_accepted(self):
        result = run("-visual", "default", "--visual", "TrueColor", "-install", "-mono", "-sync",
                     "-geometry", "640x480+10+10", "--display", ":0", "--help")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        for bad in ("640x", "x480", "0x480", "640x480+10", "+-1+2", "640x480x2"):
            with self.subTest(bad):
                result = run("--geometry", bad)
                self.assertEqual(result.returncode, 2)
                self.assertIn(f"'{bad}'", result.stderr)


class SettingsDescription(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.path = os.path.join(SHARE, "orvane.xml")
        cls.root = ElementTree.parse(cls.path).getroot()

    def test_it_names_exactly_the_settings_the_program_takes(self):
        self.assertEqual(self.root.tag, "screensaver")
        self.assertEqual(self.root.get("name"), "orvane")  # the program's name: the file's too
        self.assertTrue(self.root.get("_label"))
        self.assertEqual(self.root.find("command").get("arg"), "--root")
        self.assertEqual(xml_options(self.root), help_options() - NOT_SETTINGS)

    def test_every_value_it_can_give_is_accepted(self):
        fps = self.root.find("boolean[@id='showfps']")
        defaults = help_defaults()
        for slider in ("delay", "batch"):
            number = self.root.find(f"number[@id='{slider}']")
            option = f"--{slider}"
            self.assertEqual(number.get("arg"), f"{option} %")
            self.assertEqual(number.get("default"), defaults[option], "the program's own default")
            for value in (number.get("low"), number.get("high"), number.get("default")):
                args = [a.replace("%", value) for a in number.get("arg").split()]
                result = run(self.root.find("command").get("arg"), *args, fps.get("arg-set"),
                             "--help")
                self.assertEqual(result.returncode, 0, f"{args}: {result.stderr}")
        # Both sliders at their fast ends: as fast as the machine allows.
        self.assertEqual(self.root.find("number[@id='delay']").get("low"), "0")
        self.assertEqual(self.root.find("number[@id='batch']").get("high"), "1000")

    def test_in_the_format_of_the_installed_ones(self):
        with open(self.path, "rb") as f:
            self.assertTrue(f.readline().startswith(b'<?xml version="1.0" encoding="ISO-8859-1"?>'))
        self.assertTrue(self.root.find("_description").text.strip())
        installed = glob.glob(os.path.join(INSTALLED_CONFIGS, "*.xml"))
        if not installed:
            self.skipTest("XScreenSaver's settings descriptions are not installed")
        vocabulary = set()
        for path in installed:
            for element in ElementTree.parse(path).getroot().iter():
                vocabulary.add(element.tag)
                vocabulary.update(f"{element.tag}@{a}" for a in element.attrib)
        ours = set()
        for element in self.root.iter():
            ours.add(element.tag)
            ours.update(f"{element.tag}@{a}" for a in element.attrib)
        self.assertEqual(ours - vocabulary, set(), "elements or attributes XScreenSaver lacks")


class ManPage(unittest.TestCase):
    def test_its_synopsis_names_the_options_of_help(self):
        with open(os.path.join(SHARE, "orvane.6x")) as f:
            text = f.read()
        synopsis = text.split(".SH SYNOPSIS", 1)[1].split(".SH", 1)[0]
        named = set(re.findall(r"\[\\-\\-([a-z\\-]+)", synopsis))
        self.assertEqual({"--" + n.replace("\\-", "-") for n in named}, help_options())
        self.assertIn(".TH orvane 6x", text)
