"""The floors check (include_floors.py) on small src/ trees of its own: each fixture holds one
fault the check must find, beside includes it must let through."""

import pathlib
import tempfile
import unittest

from harness.runner import main_of_cases
from layout.include_floors import faults

# Includes that every tree holds, all allowed: a floor below, the file's own folder by a bare
# name, a Windows file from a win32/ folder.
ALLOWED = {
    "core/numbers.h": "#pragma once\n",
    "storm/storm.h": '#pragma once\n#include "core/numbers.h"\n',
    "storm/storm.cpp": '#include "storm/storm.h"\n#include "storm.h"\n',
    "platform/win32/handles.h": "#pragma once\n",
    "saver/win32/saver_form.cpp": '#include "platform/win32/handles.h"\n#include "storm/storm.h"\n',
}


class IncludeFloors(unittest.TestCase):
    def faults_of(self, files):
        with tempfile.TemporaryDirectory(prefix="orvane-floors.") as folder:
            src = pathlib.Path(folder)
            for name, text in {**ALLOWED, **files}.items():
                (src / name).parent.mkdir(parents=True, exist_ok=True)
                (src / name).write_text(text, encoding="utf-8")
            return faults(src)

    def test_the_allowed_includes_pass(self):
        self.assertEqual(self.faults_of({}), [])

    def test_each_fault_is_found_wherever_it_stands(self):
        cases = [
            ("an include up a floor, on the first line",
             {"core/random.cpp": '#include "storm/storm.h"\n'},
             'core/random.cpp: "storm/storm.h": core/ does not build on storm/'),
            ("an include up a floor, below a comment and another include",
             {"core/random.cpp": '// The numbers.\n#include "core/numbers.h"\n\n'
                                 '  #  include "storm/storm.h"\n'},
             'core/random.cpp: "storm/storm.h": core/ does not build on storm/'),
            ("a front end including an area",
             {"hack/main.cpp": '#include <cstdio>\n\n#include "saver/win32/saver_form.cpp"\n'},
             'hack/main.cpp: "saver/win32/saver_form.cpp": hack/ does not build on saver/'),
            ("a portable file including a Windows one of a floor below",
             {"saver/end_saver.cpp": '#include "storm/storm.h"\n'
                                     '#include "platform/win32/handles.h"\n'},
             'saver/end_saver.cpp: "platform/win32/handles.h": a portable file includes a '
             'Windows one'),
            ("a portable file including a Windows one of its own folder",
             {"saver/win32/saver_form.h": "#pragma once\n",
              "saver/screen_size.cpp": '#include "win32/saver_form.h"\n'},
             'saver/screen_size.cpp: "win32/saver_form.h": a portable file includes a Windows one'),
            ("a file that is not there",
             {"storm/fit.cpp": '#include "storm/fit.h"\n'},
             'storm/fit.cpp: "storm/fit.h" is no file under src/'),
        ]
        for name, files, fault in cases:
            with self.subTest(name):
                self.assertEqual(self.faults_of(files), [fault])


if __name__ == "__main__":
    main_of_cases(__doc__)
