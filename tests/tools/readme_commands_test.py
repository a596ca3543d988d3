"""The README-commands check (tools/readme-commands.py) on README texts of its own: the
commands it reads from a text, and what it says when a README and its table part ways."""

import importlib.util
import os
import unittest

from harness import REPO_ROOT
from harness.runner import main_of_cases

_spec = importlib.util.spec_from_file_location(
    "readme_commands", os.path.join(REPO_ROOT, "tools", "readme-commands.py"))
check = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check)


def readme_giving(commands):
    """A README that gives these commands, each in a block of its own."""
    return "# A program\n\nIts commands:\n\n" + "".join(f"    {c}\n\nThen.\n\n" for c in commands)


class ReadmeCommands(unittest.TestCase):
    def test_the_commands_of_a_text_in_their_order(self):
        text = ("Run `make test` first.\n\n"
                "    make deb        # builds the package\n"
                "    # the package's install:\n"
                "    sudo apt install ./orvane.deb\n"
                "    # or: cmake --install build/native\n\n"
                "Then `python3 tools/make-art.py`, but not `ls` or\n\n"
                "  two spaces in\n")
        self.assertEqual(check.readme_commands(text),
                         ["make deb", "sudo apt install ./orvane.deb",
                          "cmake --install build/native", "make test",
                          "python3 tools/make-art.py"])

    def test_a_readme_giving_the_table_agrees_with_it(self):
        self.assertEqual(check.disagreements(check.readme_commands(readme_giving(check.COMMANDS))),
                         [])

    def test_each_command_the_readme_lost_is_named(self):
        for lost in check.COMMANDS:
            with self.subTest(lost):
                text = readme_giving(c for c in check.COMMANDS if c != lost)
                self.assertEqual(check.disagreements(check.readme_commands(text)),
                                 [f"make test runs a command that the README no longer gives: "
                                  f"{lost}"])

    def test_a_command_the_readme_gained_is_named(self):
        text = readme_giving([*check.COMMANDS, "make everything"])
        self.assertEqual(check.disagreements(check.readme_commands(text)),
                         ["the README gives a command that make test does not run: "
                          "make everything"])


if __name__ == "__main__":
    main_of_cases(__doc__)
