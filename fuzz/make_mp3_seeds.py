#!/usr/bin/python3
"""Writes the MP3 seeds of the fuzz_mp3 target: a few tiny real files made
by lame from short sines (MPEG-1, -2 and -2.5, CBR and VBR, with and without
tags) and one cut off in the middle of a frame. Deterministic, so nothing
binary needs to live in git. Usage: make_mp3_seeds.py LAME OUT_DIR
"""
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import numpy as np


def write_sine(path, rate, seconds, channels):
    t = np.arange(int(rate * seconds)) / rate
    tone = 0.5 * np.sin(2 * np.pi * 440.0 * t)
    pcm = np.round(np.stack([tone] * channels, axis=1) * 32767.0).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


# name: (rate, seconds, channels, lame options)
SEEDS = {
    "mpeg1_stereo_cbr.mp3": (44100, 0.08, 2, ["-b", "32"]),
    "mpeg1_no_tag.mp3": (48000, 0.05, 2, ["-b", "32", "-t"]),
    "mpeg2_mono.mp3": (22050, 0.1, 1, ["-m", "m", "-b", "8"]),
    "mpeg25_8k.mp3": (8000, 0.2, 1, ["-m", "m", "-b", "8"]),
    "vbr_xing.mp3": (44100, 0.08, 2, ["-V", "9"]),
    "id3v2.mp3": (32000, 0.06, 1, ["-m", "m", "-b", "32", "--add-id3v2", "--tt", "Seed"]),
}


def main():
    lame, out = sys.argv[1], Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, (rate, seconds, channels, options) in SEEDS.items():
            wav = Path(tmp) / (name + ".wav")
            write_sine(wav, rate, seconds, channels)
            subprocess.run([lame, "--quiet"] + options + [str(wav), str(out / name)], check=True)
    # A download or copy that stopped mid-frame.
    whole = (out / "mpeg1_no_tag.mp3").read_bytes()
    (out / "cut_mid_frame.mp3").write_bytes(whole[:len(whole) // 2 + 7])


if __name__ == "__main__":
    main()
