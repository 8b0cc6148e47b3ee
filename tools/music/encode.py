"""16-bit WAV writing and MP3 encoding with lame."""
import os
import shutil
import subprocess
import tempfile
import wave

import numpy as np

from .synth import SR


def to_pcm16(stereo):
    """(2, n) floats in [-1, 1] to interleaved little-endian int16 bytes."""
    if np.max(np.abs(stereo)) > 1.0:
        raise ValueError("signal would clip")
    pcm = np.round(stereo.T * 32767.0).astype("<i2")
    return pcm.tobytes()


def write_wav(path, stereo):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(to_pcm16(stereo))


def encode_mp3(stereo, out_path):
    """Encode with lame, keeping its Xing/LAME info tag.

    The tag carries the encoder delay and padding, which the game's decoder
    uses to trim the frame edges: without it each repeat of the loop would
    start with a few dozen milliseconds of silence.
    """
    lame = shutil.which("lame")
    if lame is None:
        raise RuntimeError("lame is not installed (apt-get install lame)")
    parent = os.path.dirname(os.path.abspath(out_path))
    os.makedirs(parent, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="quarry_music_") as tmp:
        wav = os.path.join(tmp, "music.wav")
        write_wav(wav, stereo)
        # Encode next to the target, then rename, so an interrupted build
        # never leaves a half-written MP3 that looks up to date.
        partial = os.path.join(tmp, "music.mp3")
        subprocess.run([lame, "--quiet", "-q", "2", "-b", "160", "-m", "j",
                        wav, partial], check=True)
        shutil.move(partial, out_path)
