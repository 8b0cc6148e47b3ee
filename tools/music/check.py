"""Measure a rendered loop or an encoded MP3: level, DC, clipping, loop seam.

Usage: /usr/bin/python3 tools/music/check.py music.mp3 [--png spectrogram.png]
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np


def decode_mp3(path):
    """Decode with mpg123 (gapless by default, trims lame's delay/padding)."""
    with tempfile.TemporaryDirectory(prefix="quarry_check_") as tmp:
        wav = os.path.join(tmp, "out.wav")
        subprocess.run(["mpg123", "-q", "-w", wav, path], check=True)
        with wave.open(wav, "rb") as w:
            rate, ch = w.getframerate(), w.getnchannels()
            data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return rate, data.reshape(-1, ch).T / 32768.0


def measure(x):
    """Figures for a (2, n) float loop; the seam is the wrap from last to first."""
    steps = np.abs(np.diff(x, axis=1))
    seam = np.abs(x[:, 0] - x[:, -1])
    peak = np.max(np.abs(x))
    rms = np.sqrt(np.mean(x ** 2))
    return {
        "samples": x.shape[1],
        "peak_dbfs": 20 * np.log10(peak),
        "rms_dbfs": 20 * np.log10(rms),
        "dc": float(np.max(np.abs(x.mean(axis=1)))),
        "clipped": int(np.sum(np.abs(x) >= 32767 / 32768.0)),
        "seam_step": float(seam.max()),
        "step_p50": float(np.percentile(steps, 50)),
        "step_p99": float(np.percentile(steps, 99)),
        "step_max": float(steps.max()),
        # Level continuity: RMS over the last and first 50 ms.
        "rms_end_db": 20 * np.log10(np.sqrt(np.mean(x[:, -2205:] ** 2))),
        "rms_start_db": 20 * np.log10(np.sqrt(np.mean(x[:, :2205] ** 2))),
    }


def spectrogram_png(x, rate, path):
    from PIL import Image

    mono = x.mean(axis=0)
    win, hop = 4096, 1024
    frames = np.lib.stride_tricks.sliding_window_view(mono, win)[::hop]
    spectrum = np.abs(np.fft.rfft(frames * np.hanning(win), axis=1))
    freqs = np.fft.rfftfreq(win, 1.0 / rate)
    # Log-frequency rows from 40 Hz to 12 kHz.
    rows = np.geomspace(40, 12000, 400)
    idx = np.searchsorted(freqs, rows)
    db = 20 * np.log10(spectrum[:, idx].T + 1e-9)
    db = np.clip((db - db.max() + 80) / 80, 0, 1)
    img = (255 * db[::-1]).astype(np.uint8)
    # Waveform envelope strip underneath.
    env = np.abs(mono[: len(frames) * hop]).reshape(len(frames), hop).max(axis=1)
    strip = np.zeros((100, len(frames)), np.uint8)
    for i, e in enumerate(env):
        strip[100 - int(e * 99) - 1:, i] = 200
    Image.fromarray(np.vstack([img, strip])).resize((len(frames) * 2, 1000)).save(path)


def main():
    path = sys.argv[1]
    rate, x = decode_mp3(path)
    for k, v in measure(x).items():
        print(f"{k:>14}: {v:.5g}" if isinstance(v, float) else f"{k:>14}: {v}")
    if "--png" in sys.argv:
        spectrogram_png(x, rate, sys.argv[sys.argv.index("--png") + 1])


if __name__ == "__main__":
    main()
