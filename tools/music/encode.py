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


# Samples of wrap-around context encoded on each side of the loop (one frame).
CONTEXT = 1152


def _crc16(data):
    """CRC-16 (ARC flavour, as lame uses for its info tag)."""
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def extend_gapless_trim(mp3, extra):
    """Add `extra` samples to the delay and the padding in lame's info tag.

    The tag sits in the first frame: "LAME" + version, then at +21 three bytes
    holding 12-bit delay and 12-bit padding, and at +34 a CRC of the frame's
    first 190 bytes.
    """
    tag = mp3.find(b"LAME", 0, 400)
    if tag < 0 or tag + 34 != 190:
        raise RuntimeError("lame info tag not found where expected")
    crc_stored = int.from_bytes(mp3[190:192], "big")
    if _crc16(mp3[:190]) != crc_stored:
        raise RuntimeError("lame info tag CRC does not match; unknown layout")
    b = mp3[tag + 21: tag + 24]
    delay = (b[0] << 4) | (b[1] >> 4)
    padding = ((b[1] & 0x0F) << 8) | b[2]
    delay += extra
    padding += extra
    if delay > 0xFFF or padding > 0xFFF:
        raise RuntimeError("delay/padding do not fit the info tag")
    out = bytearray(mp3)
    out[tag + 21: tag + 24] = bytes([delay >> 4, ((delay & 0x0F) << 4) | (padding >> 8),
                                     padding & 0xFF])
    out[190:192] = _crc16(out[:190]).to_bytes(2, "big")
    return bytes(out)


def encode_mp3(stereo, out_path):
    """Encode with lame, keeping its Xing/LAME info tag.

    The tag carries the encoder delay and padding, which the game's decoder
    uses to trim the frame edges: without it each repeat of the loop would
    start with a few dozen milliseconds of silence.

    An encoder that starts from silence smears the first and last samples
    (the loop's edge looks like a step to it), which would tick at every
    repeat. So the loop is encoded with a frame of its own wrap-around on
    each side, and the tag's delay and padding are widened by that frame:
    the decoder trims the context away and the edges come out as clean as
    the middle.
    """
    lame = shutil.which("lame")
    if lame is None:
        raise RuntimeError("lame is not installed (apt-get install lame)")
    parent = os.path.dirname(os.path.abspath(out_path))
    os.makedirs(parent, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="quarry_music_") as tmp:
        wav = os.path.join(tmp, "music.wav")
        write_wav(wav, np.concatenate(
            [stereo[:, stereo.shape[1] - CONTEXT:], stereo, stereo[:, :CONTEXT]], axis=1))
        # Encode next to the target, then rename, so an interrupted build
        # never leaves a half-written MP3 that looks up to date.
        partial = os.path.join(tmp, "music.mp3")
        subprocess.run([lame, "--quiet", "-q", "2", "-b", "160", "-m", "j",
                        wav, partial], check=True)
        with open(partial, "rb") as fh:
            mp3 = extend_gapless_trim(fh.read(), CONTEXT)
        with open(partial, "wb") as fh:
            fh.write(mp3)
        shutil.move(partial, out_path)
