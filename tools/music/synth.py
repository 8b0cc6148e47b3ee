"""Instrument voices for the quarry theme.

Every voice returns a mono float64 buffer that starts at the note onset and
includes the whole release tail, so the mixer can place it anywhere (and wrap
it around the loop end). Everything is vectorised numpy: the tune has a few
hundred notes and the tool must stay fast on a shared machine.
"""
import numpy as np

SR = 44100


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def _t(n):
    return np.arange(n) / SR


def _fade(env, attack_s, release_s):
    """Short linear ramps at both ends so no voice starts or stops on a step."""
    a = max(1, int(attack_s * SR))
    r = max(1, int(release_s * SR))
    env[:a] *= np.linspace(0.0, 1.0, a, endpoint=False)
    env[-r:] *= np.linspace(1.0, 0.0, r)
    return env


def _band_noise(n, rng, lo, hi):
    """White noise band-limited in the frequency domain (no scipy here)."""
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1.0 / SR)
    spectrum *= (f >= lo) & (f <= hi)
    out = np.fft.irfft(spectrum, n)
    peak = np.max(np.abs(out))
    return out / peak if peak > 0 else out


def pluck(note, ring_s, bright=1.0, pos=0.2, decay=1.0):
    """Plucked string (harp / lute / low string), additive.

    Upper partials die faster than the fundamental and sit a touch sharp, which
    is what makes a struck string sound like a string and not an organ.
    """
    f0 = midi_hz(note)
    n = int(ring_s * SR)
    t = _t(n)
    # Low strings ring longer; higher partials lose energy faster.
    tau1 = decay * 1.9 * (196.0 / f0) ** 0.45
    out = np.zeros(n)
    kmax = int(min(18, 9000.0 / f0))
    for k in range(1, kmax + 1):
        fk = k * f0 * np.sqrt(1.0 + 0.00012 * k * k)
        amp = abs(np.sin(np.pi * k * pos)) / k ** (1.6 - 0.5 * bright)
        tau = tau1 / (1.0 + 0.55 * (k - 1) / bright)
        out += amp * np.exp(-t / tau) * np.sin(2 * np.pi * fk * t)
    # The finger/nail: a few milliseconds of soft noise at the onset.
    rng = np.random.default_rng(int(note * 7 + 1))
    m = min(n, int(0.012 * SR))
    click = _band_noise(m, rng, 300, 5000) * np.exp(-_t(m) / 0.003) * 0.08 * bright
    out[:m] += click
    out /= np.max(np.abs(out))
    return _fade(out, 0.002, min(0.25, ring_s / 3))


def flute(note, dur_s, rng, vib_depth=0.0045):
    """Breathy wooden flute: a few harmonics, delayed vibrato, breath noise."""
    f0 = midi_hz(note)
    release = 0.16
    n = int((dur_s + release) * SR)
    t = _t(n)
    vib_on = np.clip((t - 0.22) / 0.35, 0.0, 1.0)
    vib = 1.0 + vib_depth * vib_on * np.sin(2 * np.pi * 5.1 * t + rng.uniform(0, 2 * np.pi))
    phase = 2 * np.pi * np.cumsum(f0 * vib) / SR
    tone = (np.sin(phase) + 0.32 * np.sin(2 * phase + 0.3)
            + 0.11 * np.sin(3 * phase + 0.9) + 0.04 * np.sin(4 * phase))
    # Envelope: soft tongued attack, slight settle, release after the note.
    env = np.ones(n)
    a = int(0.05 * SR)
    env[:a] = np.linspace(0, 1, a) ** 1.5
    env *= 1.0 - 0.12 * np.clip((t - 0.05) / 0.3, 0, 1)
    rel_start = int(dur_s * SR)
    env[rel_start:] *= np.linspace(1, 0, n - rel_start) ** 2
    # Breath: noise around the fundamental and octave, strongest at the chiff.
    breath = _band_noise(n, rng, f0 * 0.8, f0 * 2.6)
    breath_env = 0.05 + 0.18 * np.exp(-t / 0.04)
    out = (tone / 1.5 + breath * breath_env) * env
    return _fade(out, 0.003, 0.01)


def bowed(note, dur_s, rng):
    """Solo bowed string for the second voice: a bright saw tamed by a body
    resonance, slower attack than the flute so it sits behind the tune."""
    f0 = midi_hz(note)
    release = 0.3
    n = int((dur_s + release) * SR)
    t = _t(n)
    vib_on = np.clip((t - 0.3) / 0.4, 0.0, 1.0)
    vib = 1.0 + 0.005 * vib_on * np.sin(2 * np.pi * 5.6 * t + rng.uniform(0, 2 * np.pi))
    phase = 2 * np.pi * np.cumsum(f0 * vib) / SR
    out = np.zeros(n)
    for k in range(1, 13):
        fk = k * f0
        if fk > 9000:
            break
        # Wooden body: a broad hump around 1-2.5 kHz, little above.
        body = 0.35 + np.exp(-((np.log2(fk / 1600.0)) ** 2) / 0.8)
        out += body / k * np.sin(k * phase)
    env = np.ones(n)
    a = int(0.14 * SR)
    env[:a] = np.sin(np.linspace(0, np.pi / 2, a)) ** 2
    env *= 1.0 + 0.08 * np.sin(2 * np.pi * t / max(dur_s, 0.5))  # bow pressure
    rel_start = int(dur_s * SR)
    env[rel_start:] *= np.cos(np.linspace(0, np.pi / 2, n - rel_start)) ** 2
    out *= env / np.max(np.abs(out))
    return _fade(out, 0.003, 0.01)


def pad(notes, dur_s, cents=7.0, release=1.4, attack=0.7):
    """Soft bowed pad: three detuned voices per note, dark saw-like spectrum.

    Returns (left, right): the detuned voices are spread across the field,
    which gives a gentle chorus without a modulated delay line.
    """
    n = int((dur_s + release) * SR)
    t = _t(n)
    left = np.zeros(n)
    right = np.zeros(n)
    for j, note in enumerate(notes):
        f0 = midi_hz(note)
        for v, (det, pl) in enumerate(((-cents, 0.85), (0.0, 0.5), (cents, 0.15))):
            f = f0 * 2 ** (det / 1200.0)
            ph = 0.7 * j + 1.3 * v
            voice = np.zeros(n)
            for k in range(1, 7):
                if k * f > 6000:
                    break
                voice += np.sin(2 * np.pi * k * f * t + ph * k) / k ** 1.8
            left += voice * np.cos(pl * np.pi / 2)
            right += voice * np.sin(pl * np.pi / 2)
    env = np.ones(n)
    a = int(attack * SR)
    env[:a] = np.sin(np.linspace(0, np.pi / 2, a)) ** 2
    rel_start = int(dur_s * SR)
    env[rel_start:] *= np.cos(np.linspace(0, np.pi / 2, n - rel_start)) ** 2
    # A slow swell, like a bow leaning in.
    env *= 1.0 + 0.12 * np.sin(2 * np.pi * 0.35 * t)
    scale = 1.0 / (3.0 * len(notes))
    return left * env * scale, right * env * scale


def bell(note, ring_s=2.5):
    """Small soft bell: inharmonic partials, the high ones fading first."""
    f0 = midi_hz(note)
    n = int(ring_s * SR)
    t = _t(n)
    out = np.zeros(n)
    for ratio, amp, tau in ((1.0, 1.0, 1.1), (2.0, 0.35, 0.6), (2.76, 0.22, 0.35),
                            (5.4, 0.08, 0.15), (8.93, 0.03, 0.08)):
        if ratio * f0 < 16000:
            out += amp * np.exp(-t / tau) * np.sin(2 * np.pi * ratio * f0 * t)
    out /= np.max(np.abs(out))
    return _fade(out, 0.001, 0.3)


def frame_drum(rng, ring_s=0.6):
    """Low hand drum: a skin whose pitch sags after the hit, plus a soft slap."""
    n = int(ring_s * SR)
    t = _t(n)
    freq = 68.0 + 55.0 * np.exp(-t / 0.03)
    body = np.sin(2 * np.pi * np.cumsum(freq) / SR) * np.exp(-t / 0.16)
    m = int(0.05 * SR)
    slap = np.zeros(n)
    slap[:m] = _band_noise(m, rng, 150, 1800) * np.exp(-_t(m) / 0.012) * 0.25
    out = body + slap
    out /= np.max(np.abs(out))
    return _fade(out, 0.001, 0.1)


def shaker(rng, ring_s=0.12):
    """Seed shaker: bright noise with a quick swell and fall."""
    n = int(ring_s * SR)
    t = _t(n)
    env = (1 - np.exp(-t / 0.006)) * np.exp(-t / 0.03)
    out = _band_noise(n, rng, 4000, 12000) * env
    out /= np.max(np.abs(out))
    return _fade(out, 0.001, 0.02)
