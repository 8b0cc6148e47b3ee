#!/usr/bin/python3
"""Writes the audio test inputs as WAV files (plus two files that are not MP3).

Everything is deterministic so lame turns the WAVs into the same MP3s on
every build. Usage: make_fixtures.py OUT_DIR
"""
import sys
import wave
from pathlib import Path

import numpy as np


def write_wav(path, rate, samples):
    """samples: float array in [-1, 1], shape (frames,) or (frames, channels)."""
    if samples.ndim == 1:
        samples = samples[:, None]
    pcm = np.round(np.clip(samples, -1.0, 1.0) * 32767.0).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(pcm.shape[1])
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def loop_signal(rate=44100, seconds=0.6):
    # A chirp plus a little fixed noise, different on each side: no two stretches
    # look alike, so an alignment search has exactly one answer.
    t = np.arange(int(rate * seconds)) / rate
    rng = np.random.default_rng(20240611)
    chirp = np.sin(2 * np.pi * (220.0 * t + 900.0 * t * t))
    left = 0.5 * chirp + 0.05 * rng.standard_normal(t.size)
    right = 0.4 * np.sin(2 * np.pi * 330.0 * t) + 0.05 * rng.standard_normal(t.size)
    return np.stack([left, right], axis=1)


def tone(rate, seconds, freq, channels):
    t = np.arange(int(rate * seconds)) / rate
    s = 0.5 * np.sin(2 * np.pi * freq * t)
    return np.stack([s] * channels, axis=1)


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    write_wav(out / "loop44_stereo.wav", 44100, loop_signal())
    write_wav(out / "tone48_mono.wav", 48000, tone(48000, 0.5, 1000.0, 1))
    write_wav(out / "tone22_stereo.wav", 22050, tone(22050, 0.5, 1000.0, 2))
    (out / "not_mp3.txt").write_text("This is a plain text file, not music.\n" * 40)
    (out / "empty.bin").write_bytes(b"")
    # Random bytes may hold something that looks like a frame header: try a few.
    for seed, size in ((7, 16384), (8, 4096), (9, 65536)):
        rng = np.random.default_rng(seed)
        (out / f"random{seed}.bin").write_bytes(rng.integers(0, 256, size, dtype=np.uint8).tobytes())


if __name__ == "__main__":
    main()
