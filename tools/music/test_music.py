"""Checks for the music generator.

Run: /usr/bin/python3 -m unittest discover -s tools/music -t tools
"""
import hashlib
import os
import shutil
import subprocess
import tempfile
import unittest

import numpy as np


from music import check, encode, render, score, synth

TOOL = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                    "make_music.py")


class ScoreTest(unittest.TestCase):
    def test_every_bar_is_full_and_every_event_inside_the_loop(self):
        for bar, notes in enumerate(score.MELODY):
            self.assertAlmostEqual(sum(d for _, d in notes), score.BEATS_PER_BAR,
                                   msg=f"melody bar {bar + 1}")
        self.assertEqual(len(score.MELODY), score.BARS)
        drums, shakes = score.percussion()
        parts = [score.melody(), score.counter(), score.bells(), score.harp(), score.bass(),
                 score.pads(), drums, shakes]
        for events in parts:
            for beat, length, _, _ in events:
                self.assertGreaterEqual(beat, 0)
                self.assertLessEqual(beat + length, score.TOTAL_BEATS + 1e-9)

    def test_loop_is_a_whole_number_of_samples_and_20_to_40_seconds(self):
        n = render.loop_length()
        self.assertEqual(n, score.TOTAL_BEATS * render.samples_per_beat())
        self.assertTrue(20 * synth.SR <= n <= 40 * synth.SR, n)


class CircularTest(unittest.TestCase):
    def test_tail_past_the_end_and_early_onset_wrap_to_the_start(self):
        bus = render.Bus(100)
        bus.add(90, np.ones(30), pan=-1.0)  # rings 20 samples past the end
        bus.add(-5, np.full(3, 2.0), pan=-1.0)  # humanised onset before 0
        out = bus.folded()
        expected = np.zeros(100)
        expected[90:] += 1
        expected[:20] += 1
        expected[95:98] += 2
        np.testing.assert_allclose(out[0], expected, atol=1e-12)
        np.testing.assert_allclose(out[1], 0, atol=1e-12)  # hard left

    def test_reverb_of_a_late_click_lands_at_the_start(self):
        n = 1000
        x = np.zeros((2, n))
        x[:, n - 3] = 1.0
        ir = np.zeros((2, n))
        ir[:, :10] = np.arange(1, 11)
        y = render.circular_convolve(x, ir)
        np.testing.assert_allclose(y[:, n - 3:], ir[:, :3], atol=1e-9)
        np.testing.assert_allclose(y[:, :7], ir[:, 3:10], atol=1e-9)
        np.testing.assert_allclose(y[:, 7:n - 3], 0, atol=1e-9)


class RenderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.loop = render.render()

    def test_level_dc_and_seam(self):
        m = check.measure(self.loop)
        self.assertEqual(m["samples"], render.loop_length())
        self.assertAlmostEqual(m["peak_dbfs"], render.PEAK_DBFS, places=6)
        self.assertLess(m["dc"], 1e-9)
        # Background music: comfortably below the peak on average.
        self.assertTrue(-24 < m["rms_dbfs"] < -12, m["rms_dbfs"])
        # The wrap from the last sample to the first is an ordinary step.
        self.assertLessEqual(m["seam_step"], m["step_p99"])
        self.assertLess(abs(m["rms_end_db"] - m["rms_start_db"]), 6)

    def test_render_is_deterministic(self):
        np.testing.assert_array_equal(render.render(), self.loop)

    def test_flute_plays_the_written_pitches(self):
        solo = {k: 0.0 for k in render.LEVELS}
        solo["flute"] = 1.0
        x = render.render(solo, normalise=False).mean(axis=0)
        spb = render.samples_per_beat()
        win = 8192
        for beat, length, note, _ in score.melody():
            if length < 0.9:
                continue  # too short for a clean frequency reading
            mid = int((beat + length / 2) * spb)
            seg = x[mid - win // 2: mid + win // 2] * np.hanning(win)
            spectrum = np.abs(np.fft.rfft(seg, 8 * win))
            f = np.fft.rfftfreq(8 * win, 1.0 / synth.SR)
            lo = f > 200  # above any reverb rumble
            peak = f[lo][np.argmax(spectrum[lo])]
            self.assertAlmostEqual(peak / synth.midi_hz(note), 1.0, delta=0.012,
                                   msg=f"note {note} at beat {beat}")

    def test_pcm_refuses_to_clip(self):
        with self.assertRaises(ValueError):
            encode.to_pcm16(np.array([[0.5, 1.2], [0.0, 0.0]]))
        pcm = np.frombuffer(encode.to_pcm16(np.array([[1.0, -1.0], [0.5, 0.0]])), "<i2")
        np.testing.assert_array_equal(pcm, [32767, 16384, -32767, 0])


@unittest.skipUnless(shutil.which("lame") and shutil.which("mpg123"),
                     "needs lame and mpg123")
class EncodeTest(unittest.TestCase):
    def test_tool_output_is_reproducible_gapless_and_seamless(self):
        with tempfile.TemporaryDirectory() as tmp:
            digests = []
            for i in range(2):
                out = os.path.join(tmp, f"run{i}", "sound", "music.mp3")
                subprocess.run(["/usr/bin/python3", TOOL, "--out", out], check=True)
                with open(out, "rb") as fh:
                    data = fh.read()
                digests.append(hashlib.sha256(data).hexdigest())
            self.assertEqual(digests[0], digests[1])
            # lame's info tag carries the delay/padding the decoder trims.
            self.assertTrue(b"Info" in data[:2000] or b"Xing" in data[:2000])
            self.assertIn(b"LAME", data[:2000])
            rate, x = check.decode_mp3(out)
            self.assertEqual(rate, synth.SR)
            self.assertEqual(x.shape, (2, render.loop_length()))
            m = check.measure(x)
            # The loop's edges must survive encoding as well as its middle:
            # an encoder starting from silence smears the first samples.
            err = np.abs(x - render.render())
            edge = max(err[:, :16].max(), err[:, -16:].max())
            self.assertLess(edge, np.percentile(err, 99.9))
            self.assertEqual(m["clipped"], 0)
            self.assertLess(m["peak_dbfs"], -1.0)
            self.assertLessEqual(m["seam_step"], m["step_p99"])
            self.assertEqual(os.listdir(os.path.dirname(out)), ["music.mp3"])
            # A tag that is not laid out as expected is refused, not patched.
            bad = bytearray(data)
            bad[100] ^= 0xFF
            with self.assertRaises(RuntimeError):
                encode.extend_gapless_trim(bytes(bad), 10)


if __name__ == "__main__":
    unittest.main()
