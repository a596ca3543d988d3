"""check_frames.py keeps to its own verdict: its run of a front end whose frames are wrong fails
(exit code 1) and says which frame differs and where, as proof_hack_frames runs it, with writers
of frames of its own in place of orvane's: one pixel off in one frame, frames all black, the
untouched picture, a writer that fails.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

from harness import REPO_ROOT
from harness.runner import main_of_cases

CHECK_FRAMES = os.path.join(REPO_ROOT, "tests", "proof", "check_frames.py")

# A frame writer as tests/proof/frame_run.h runs one: PICTURE FOLDER START PASSES..., each frame
# written to FOLDER/PASSES.ppm. How it goes wrong is its first argument.
WRITER = textwrap.dedent("""\
    import sys
    from array import array

    from harness.frames import Frame
    from proof import storm_model

    how, picture_path, folder, start, *passes = sys.argv[1:]
    picture = Frame.load(picture_path)
    if how == "fails":
        sys.exit(3)
    if how == "one pixel off":
        clock, millisecond = start.split(".")
        hour, minute, second = map(int, clock.split(":"))
        seed = storm_model.seconds_since_midnight(hour, minute, second, int(millisecond))
        frames = storm_model.frames_after(picture, seed, [int(n) for n in passes])
        wrong = max(frames)  # the last frame: its pixel (7, 5) one blue step off
        frames[wrong].pixels[5 * picture.width + 7] ^= 1
    for n in passes:
        if how == "black":
            frame = Frame(picture.width, picture.height, array("I", [0]) * len(picture.pixels))
        elif how == "the picture":
            frame = picture
        else:
            frame = frames[int(n)]
        frame.save(f"{folder}/{n}.ppm")
""")


class AFrontEndsWrongFrames(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="orvane-check-frames-test.")
        cls.writer = os.path.join(cls.folder, "writer.py")
        with open(cls.writer, "w") as f:
            f.write(WRITER)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def check(self, how):
        out = os.path.join(self.folder, how.replace(" ", "-"))
        done = subprocess.run([sys.executable, CHECK_FRAMES, "hack", "--out", out, "--writer",
                               sys.executable, self.writer, how], stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=600)
        return done.returncode, done.stdout + done.stderr, out

    def test_one_pixel_off_in_one_frame(self):
        code, said, out = self.check("one pixel off")
        self.assertEqual(code, 1, said)
        # Each start's last frame, and no other.
        wrong = [line for line in said.splitlines() if "same as the model" not in line
                 and " passes (" in line]
        self.assertEqual(len(wrong), 2, said)
        for line in wrong:
            self.assertIn("after 150206 passes", line)
            self.assertIn("1 pixels differ, in columns 7 and rows 5", line)
        self.assertTrue(os.path.isfile(os.path.join(out, "hack", "wind-left",
                                                    "150206-seen.png")), said)

    def test_each_wrong_writer(self):
        # (how it goes wrong, what check_frames says of it)
        cases = [
            ("black", "pixels differ"),
            ("the picture", "pixels differ"),  # right only at the sweep's end
            ("fails", "exit code 3"),
        ]
        for how, told in cases:
            with self.subTest(how):
                code, said, _ = self.check(how)
                self.assertEqual(code, 1, said)
                self.assertIn(told, said)


if __name__ == "__main__":
    main_of_cases(__doc__)
