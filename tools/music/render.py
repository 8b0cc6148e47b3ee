"""Arrange the score for the instruments and render one seamless loop.

The game restarts the track at sample 0 right after the last sample, so the
loop is rendered circularly: every note tail that rings past the end is added
back onto the start, and the reverb is a circular convolution over the exact
loop length. The last bar therefore flows into the first as if the piece had
been playing forever.
"""
import numpy as np

from . import score, synth

SR = synth.SR
SEED = 1802  # fixed: the same build always gives the same music
TAIL_S = 4.0  # longer than any voice's ring time
PEAK_DBFS = -3.0


def samples_per_beat():
    spb = SR * 60.0 / score.BPM
    if spb != int(spb):
        raise ValueError("tempo must give a whole number of samples per beat")
    return int(spb)


def loop_length():
    return score.TOTAL_BEATS * samples_per_beat()


class Bus:
    """A stereo buffer a little longer than the loop, folded back at the end."""

    def __init__(self, n):
        self.n = n
        self.buf = np.zeros((2, n + int(TAIL_S * SR)))

    def add(self, start, mono, pan=0.0, gain=1.0, right=None):
        """Place a voice at sample `start`; pan -1 (left) .. 1 (right)."""
        start %= self.n  # a humanised onset may nudge before sample 0
        left = mono
        if right is None:
            theta = (pan + 1.0) * np.pi / 4  # constant-power pan law
            left, right = mono * np.cos(theta), mono * np.sin(theta)
        end = start + len(left)
        if end > self.buf.shape[1]:
            raise ValueError("voice longer than the render tail")
        self.buf[0, start:end] += gain * left
        self.buf[1, start:end] += gain * right

    def folded(self):
        out = self.buf[:, :self.n].copy()
        # The tail may be longer than a very short loop: fold it in loop-sized pieces.
        for s in range(self.n, self.buf.shape[1], self.n):
            piece = self.buf[:, s:s + self.n]
            out[:, :piece.shape[1]] += piece
        return out


def reverb_ir(n, rng, t60=2.1, predelay=0.018):
    """Stereo impulse response: a few early reflections, then a dark noise tail."""
    length = int(2.6 * SR)
    t = np.arange(length) / SR
    ir = np.zeros((2, length))
    for ch in range(2):
        tail = synth._band_noise(length, rng, 80, 7000)
        # High frequencies die faster in a stone room: blend in a darker tail.
        dark = synth._band_noise(length, rng, 80, 2000)
        env_bright = np.exp(-6.9 * t / (t60 * 0.55))
        env_dark = np.exp(-6.9 * t / t60)
        ir[ch] = tail * env_bright * 0.6 + dark * env_dark
        ir[ch] *= np.clip((t - predelay) / 0.03, 0, 1)
        for d, g in ((0.011, 0.5), (0.023, 0.35), (0.037, 0.25)):
            ir[ch, int((d + 0.004 * ch) * SR)] += g
    ir /= np.sqrt(np.sum(ir ** 2) / 2)
    padded = np.zeros((2, n))
    padded[:, :length] = ir
    return padded


def circular_convolve(x, ir):
    n = x.shape[-1]
    return np.fft.irfft(np.fft.rfft(x, axis=-1) * np.fft.rfft(ir, axis=-1), n, axis=-1)


def master_eq(x, hp_hz=35.0):
    """Circular high-pass: removes DC and sub-rumble without breaking the loop."""
    n = x.shape[-1]
    spectrum = np.fft.rfft(x, axis=-1)
    f = np.fft.rfftfreq(n, 1.0 / SR)
    gain = 1.0 / np.sqrt(1.0 + (hp_hz / np.maximum(f, 1e-9)) ** 8)
    gain[0] = 0.0
    return np.fft.irfft(spectrum * gain, n, axis=-1)


# Mix levels per instrument (linear); the mix is normalised afterwards, so
# these only set the balance between parts.
LEVELS = dict(flute=0.34, fiddle=0.18, bell=0.14, harp=0.18, bass=0.15, pad=0.16, drum=0.2,
              shaker=0.07)


def render(levels=None, normalise=True):
    """Return the finished loop as float64 stereo, shape (2, n), peak -3 dBFS.

    `levels` overrides entries of LEVELS, e.g. to solo a part while balancing.
    """
    lv = dict(LEVELS, **(levels or {}))
    n = loop_length()
    spb = samples_per_beat()
    rng = np.random.default_rng(SEED)

    def onset(beat, jitter_ms):
        return int(round(beat * spb + rng.normal(0, jitter_ms) * SR / 1000.0))

    dry = Bus(n)
    send = Bus(n)  # what goes to the reverb

    def place(start, mono, pan, gain, wet, right=None):
        dry.add(start, mono, pan, gain, right)
        send.add(start, mono, pan, gain * wet, right)

    # Lead: wooden flute, slightly right of centre.
    for beat, length, note, vel in score.melody():
        v = synth.flute(note, length * spb / SR, rng)
        place(onset(beat, 4), v, 0.12, lv["flute"] * vel, 0.55)

    # Second voice: a bowed string on the left, behind the tune.
    for beat, length, note, vel in score.counter():
        v = synth.bowed(note, length * spb / SR, rng)
        place(onset(beat, 6), v, -0.4, lv["fiddle"] * vel, 0.6)

    # Bell sparkle in the second half, further right.
    cache = {}
    for beat, length, note, vel in score.bells():
        if note not in cache:
            cache[note] = synth.bell(note)
        place(onset(beat, 3), cache[note], 0.4, lv["bell"] * vel, 0.8)

    # Harp arpeggios on the left, each note left to ring under the next.
    cache = {}
    for beat, length, note, vel in score.harp():
        if note not in cache:
            cache[note] = synth.pluck(note, 1.6, bright=0.9, pos=0.22)
        vel *= rng.uniform(0.9, 1.05)
        place(onset(beat, 5), cache[note], -0.35, lv["harp"] * vel, 0.45)

    # Bass: a dark low string, plucked near the middle, centred.
    cache = {}
    for beat, length, note, vel in score.bass():
        key = (note, length)
        if key not in cache:
            cache[key] = synth.pluck(note, length * spb / SR + 0.35, bright=0.45,
                                     pos=0.35, decay=1.5)
        place(onset(beat, 3), cache[key], 0.0, lv["bass"] * vel, 0.15)

    # Pad: a soft bowed bed spread wide, one chord per bar, cross-fading.
    cache = {}
    for beat, length, notes, vel in score.pads():
        if notes not in cache:
            cache[notes] = synth.pad(notes, length * spb / SR)
        left, right = cache[notes]
        place(int(beat * spb), left, 0, lv["pad"] * vel, 0.7, right=right)

    # Hand percussion, kept light.
    drums, shakes = score.percussion()
    drum_voices = [synth.frame_drum(rng) for _ in range(3)]
    for i, (beat, _, _, vel) in enumerate(drums):
        place(onset(beat, 3), drum_voices[i % 3], -0.1, lv["drum"] * vel, 0.2)
    shake_voices = [synth.shaker(rng) for _ in range(4)]
    for i, (beat, _, _, vel) in enumerate(shakes):
        place(onset(beat, 6), shake_voices[i % 4], 0.45, lv["shaker"] * vel, 0.3)

    mix = dry.folded()
    wet = circular_convolve(send.folded(), reverb_ir(n, rng))
    mix = mix + 0.22 * wet
    mix = master_eq(mix)
    mix -= mix.mean(axis=1, keepdims=True)
    if normalise:
        mix *= 10 ** (PEAK_DBFS / 20.0) / np.max(np.abs(mix))
    return mix
