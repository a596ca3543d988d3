"""The list of front ends (src/front_ends.toml, read by tests/harness/front_ends.py): the
repository's own names what is there, and the reader refuses a list the scripts cannot use."""

import json
import pathlib
import tempfile
import unittest

from harness.front_ends import LIST, front_ends, proof_presets
from harness.runner import main_of_cases

REPO = LIST.parents[1]


class TheRepositorysList(unittest.TestCase):
    def test_each_front_end_names_a_folder_floors_and_presets_that_are_there(self):
        with open(REPO / "CMakePresets.json", encoding="utf-8") as f:
            presets = {p["name"] for p in json.load(f)["configurePresets"]}
        found = front_ends()
        self.assertEqual([f.name for f in found], ["hack", "saver", "page"])
        for front_end in found:
            with self.subTest(front_end.name):
                if front_end.folder:
                    self.assertTrue((REPO / "src" / front_end.folder).is_dir())
                for floor in front_end.floors:
                    self.assertTrue((REPO / "src" / floor).is_dir(), floor)
                self.assertTrue(front_end.presets)
                self.assertLessEqual(set(front_end.presets), presets)

    def test_the_proofs_presets_each_once_in_the_lists_order(self):
        self.assertEqual(proof_presets(), ["native", "win64", "win32", "web"])


FRONT_END = 'name = "{name}"\nproof = "{proof}"\npresets = ["native"]\n'


class AListTheScriptsCannotUse(unittest.TestCase):
    def read(self, *tables):
        with tempfile.TemporaryDirectory(prefix="orvane-front-ends.") as folder:
            path = pathlib.Path(folder) / "front_ends.toml"
            path.write_text("".join(f"[[front_end]]\n{t}\n" for t in tables), encoding="utf-8")
            return front_ends(path), proof_presets(path)

    def test_a_well_formed_list_is_read_in_its_order(self):
        found, presets = self.read(FRONT_END.format(name="b", proof="plain"),
                                   FRONT_END.format(name="a", proof="xvfb")
                                   + 'folder = "a"\nfloors = ["core"]\n')
        self.assertEqual([(f.name, f.proof, f.folder, f.floors) for f in found],
                         [("b", "plain", None, ()), ("a", "xvfb", "a", ("core",))])
        self.assertEqual(presets, ["native"])

    def test_each_fault_is_refused(self):
        cases = [
            ("no name", 'proof = "plain"\npresets = ["native"]\n', "without 'name'"),
            ("no presets", 'name = "a"\nproof = "plain"\n', "without 'presets'"),
            ("a proof there is no way to make", FRONT_END.format(name="a", proof="sdl"),
             "no proof 'sdl'"),
            ("floors without a folder",
             FRONT_END.format(name="a", proof="plain") + 'floors = ["core"]\n',
             "floors without a folder"),
        ]
        for name, table, fault in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(ValueError, fault):
                    self.read(table)
        with self.subTest("a name twice"):
            with self.assertRaisesRegex(ValueError, "a name twice"):
                self.read(FRONT_END.format(name="a", proof="plain"),
                          FRONT_END.format(name="a", proof="xvfb"))


if __name__ == "__main__":
    main_of_cases(__doc__)
