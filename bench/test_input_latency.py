"""Which presented frame first shows a key, from the frame probe's log: the
rule the latency and stale-frame figures of draw_bench stand on."""
import unittest

from input_latency import changed_frame

KEY = 100
# (case, frame times, hashes (None: OpenGL), last unchanged read-back, expected)
CASES = [
    ("the first frame after the key shows it", [50, 120, 150], ["a", "b", "b"], KEY, (1, 0)),
    ("a stale frame comes first", [50, 110, 140], ["a", "a", "b"], KEY, (2, 1)),
    ("a frame before the key that already changed is no answer", [50, 90, 110], ["a", "b", "b"], KEY, None),
    ("nothing changed yet", [50, 110], ["a", "a"], KEY, None),
    ("OpenGL: the frame after the last read of the old picture", [50, 110, 140], [None] * 3, 120, (2, 1)),
    # Stamped after the read that saw it (the call returned late): still it.
    ("OpenGL: stamped after the change was seen", [50, 110, 131], [None] * 3, 125, (2, 1)),
    ("OpenGL: no frame after the last old read yet", [50, 110], [None] * 2, 120, None),
]


class ChangedFrame(unittest.TestCase):
    def test_cases(self):
        for case, frames, hashes, unchanged, expected in CASES:
            with self.subTest(case):
                self.assertEqual(changed_frame(frames, hashes, KEY, unchanged), expected)


if __name__ == "__main__":
    unittest.main()
