"""Deterministic, vectorised noise fields (numpy + PIL resampling).

All functions take an explicit seed or numpy Generator, so the same call always
returns the same array. Fields are float32 arrays of shape (h, w).
"""
import numpy as np
from PIL import Image


def rng_for(seed):
    return seed if isinstance(seed, np.random.Generator) else np.random.default_rng(seed)


def _upsample(grid, h, w, resample=Image.BICUBIC):
    """Bicubic upsampling of a lattice (with a 2-cell margin) to h x w pixels."""
    gh, gw = grid.shape
    im = Image.fromarray(np.ascontiguousarray(grid, dtype=np.float32), "F")
    out = im.resize((w, h), resample, box=(2, 2, gw - 2, gh - 2))
    return np.asarray(out, dtype=np.float32)


def value_noise(h, w, cells_y, cells_x, seed):
    """Smooth value noise in roughly [0, 1] with cells_y x cells_x lattice cells."""
    rng = rng_for(seed)
    grid = rng.random((int(cells_y) + 4, int(cells_x) + 4), dtype=np.float32)
    small = min(h / max(1, cells_y), w / max(1, cells_x)) < 5.0
    return _upsample(grid, h, w, Image.BILINEAR if small else Image.BICUBIC)


def fbm(h, w, scale, octaves=5, gain=0.5, lacunarity=2.0, seed=0, stretch=(1.0, 1.0)):
    """Fractal sum of value noise, normalised to zero mean / unit deviation.

    scale   -- feature size of the first octave in pixels
    stretch -- (sy, sx) multiplies the feature size per axis (e.g. (1, 6) for
               horizontally smeared strata, (5, 1) for vertical streaks)
    """
    rng = rng_for(seed)
    total = np.zeros((h, w), np.float32)
    amp = 1.0
    for o in range(octaves):
        s = scale / (lacunarity ** o)
        if s * min(stretch) < 1.2 and o > 0:
            break  # finer than a pixel: nothing left to add
        cy = max(1, int(round(h / max(1.0, s * stretch[0]))))
        cx = max(1, int(round(w / max(1.0, s * stretch[1]))))
        total += amp * (value_noise(h, w, cy, cx, rng) - 0.5)
        amp *= gain
    total -= total.mean()
    sd = float(total.std())
    return total / (sd if sd > 1e-8 else 1.0)


def ridged(h, w, scale, octaves=4, seed=0, stretch=(1.0, 1.0)):
    """Ridged noise in [0, 1]: thin bright creases (veins, cracks)."""
    n = fbm(h, w, scale, octaves=octaves, seed=seed, stretch=stretch)
    return np.clip(1.0 - np.abs(n) / 1.2, 0.0, 1.0) ** 6


def noise1d(n, scale, octaves=4, seed=0):
    """1-D fractal noise of length n (zero mean, unit deviation)."""
    return fbm(1, n, scale, octaves=octaves, seed=seed)[0]


def grain(h, w, seed, amount=1.0):
    """Per-pixel white noise (film grain / stone grit), zero mean."""
    rng = rng_for(seed)
    return (rng.random((h, w), dtype=np.float32) - 0.5) * (2.0 * amount)


def speckles(h, w, density, seed, size=1.0):
    """Sparse soft dots in [0, 1] (mineral inclusions)."""
    from .shade import blur
    rng = rng_for(seed)
    pts = (rng.random((h, w), dtype=np.float32) < density).astype(np.float32)
    if size > 0.5:
        pts = blur(pts, size) * (2.0 * np.pi * size * size)
    return np.clip(pts, 0.0, 1.0)


def worley(h, w, cell, seed):
    """Cellular noise: returns (f1, f2, cell_id) with distances in cell units."""
    rng = rng_for(seed)
    gy, gx = int(np.ceil(h / cell)) + 3, int(np.ceil(w / cell)) + 3
    pts = rng.random((gy, gx, 2), dtype=np.float32)
    ids = rng.random((gy, gx), dtype=np.float32)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    yy /= cell
    xx /= cell
    iy = np.floor(yy).astype(np.int32)
    ix = np.floor(xx).astype(np.int32)
    f1 = np.full((h, w), 9.0, np.float32)
    f2 = np.full((h, w), 9.0, np.float32)
    cid = np.zeros((h, w), np.float32)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            cy = iy + dy + 1
            cx = ix + dx + 1
            py = (iy + dy) + pts[cy, cx, 0]
            px = (ix + dx) + pts[cy, cx, 1]
            d = np.sqrt((yy - py) ** 2 + (xx - px) ** 2)
            closer = d < f1
            f2 = np.where(closer, f1, np.minimum(f2, d))
            cid = np.where(closer, ids[cy, cx], cid)
            f1 = np.where(closer, d, f1)
    return f1, f2, cid


def sample(field, yy, xx):
    """Bilinear lookup of field at float pixel coordinates (clamped)."""
    h, w = field.shape
    yy = np.clip(yy, 0, h - 1.001)
    xx = np.clip(xx, 0, w - 1.001)
    y0 = yy.astype(np.int32)
    x0 = xx.astype(np.int32)
    fy = yy - y0
    fx = xx - x0
    a = field[y0, x0] * (1 - fx) + field[y0, x0 + 1] * fx
    b = field[y0 + 1, x0] * (1 - fx) + field[y0 + 1, x0 + 1] * fx
    return a * (1 - fy) + b * fy
