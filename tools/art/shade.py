"""Image-space helpers: blur, masks, lighting from height fields, colour ramps.

Images are float32 numpy arrays, values in [0, 1]; colour images are (h, w, 3).
The painting canvas is 1920 x 1200 pixels, one pixel per plane unit, so the
plane point (x, y) (origin at the centre, y up) is pixel (x + 960, 600 - y).
"""
import numpy as np
from PIL import Image, ImageDraw

W, H = 1920, 1200


def px(x, y):
    """Plane units -> canvas pixel (column, row)."""
    return (x + W / 2.0, H / 2.0 - y)


def rgb(hexstr):
    """'#rrggbb' -> float32 array of 3."""
    hexstr = hexstr.lstrip("#")
    return np.array([int(hexstr[i:i + 2], 16) / 255.0 for i in (0, 2, 4)], np.float32)


# ----------------------------------------------------------------- blurring
def _box_axis(a, r, axis):
    if r <= 0:
        return a
    a = np.moveaxis(a, axis, 0)
    n = a.shape[0]
    p = np.concatenate([np.repeat(a[:1], r + 1, 0), a, np.repeat(a[-1:], r, 0)], 0)
    c = np.cumsum(p, axis=0, dtype=np.float32)
    out = (c[2 * r + 1:2 * r + 1 + n] - c[:n]) / np.float32(2 * r + 1)
    return np.moveaxis(out, 0, axis)


def _small_axis(a, sigma, axis):
    k = np.float32(min(0.25, sigma * sigma / 2.0))
    a = np.moveaxis(a, axis, 0)
    p = np.concatenate([a[:1], a, a[-1:]], 0)
    out = k * p[:-2] + (1 - 2 * k) * p[1:-1] + k * p[2:]
    return np.moveaxis(out, 0, axis)


def blur(a, sigma, sigma_x=None):
    """Approximate Gaussian blur (three box passes) of a 2-D or (h, w, c) array."""
    a = np.asarray(a, np.float32)
    sx = sigma if sigma_x is None else sigma_x
    if a.ndim == 2 and a.size > 200000:
        # blurring zeros gives zeros: work on the non-zero bounding box only
        rows = np.nonzero(a.any(axis=1))[0]
        if len(rows) == 0:
            return a.copy()
        cols = np.nonzero(a.any(axis=0))[0]
        my, mx = int(3 * sigma + 3), int(3 * sx + 3)
        r0, r1 = max(0, rows[0] - my), min(a.shape[0], rows[-1] + 1 + my)
        c0, c1 = max(0, cols[0] - mx), min(a.shape[1], cols[-1] + 1 + mx)
        if (r1 - r0) * (c1 - c0) < 0.7 * a.size:
            out = np.zeros_like(a)
            out[r0:r1, c0:c1] = blur(a[r0:r1, c0:c1], sigma, sigma_x)
            return out
    for axis, s in ((0, sigma), (1, sx)):
        if s <= 0:
            continue
        r = int(round((np.sqrt(4.0 * s * s + 1.0) - 1.0) / 2.0))
        if r < 1:
            a = _small_axis(a, s, axis)
        else:
            for _ in range(3):
                a = _box_axis(a, r, axis)
    return a


# ------------------------------------------------------------------- masks
def _shape_mask(draw, bbox, w, h, ss):
    """Render draw(ImageDraw, ox, oy, ss) over bbox only, return a full (h, w) mask."""
    x0 = int(max(0, np.floor(bbox[0]) - 2))
    y0 = int(max(0, np.floor(bbox[1]) - 2))
    x1 = int(min(w, np.ceil(bbox[2]) + 3))
    y1 = int(min(h, np.ceil(bbox[3]) + 3))
    out = np.zeros((h, w), np.float32)
    if x1 <= x0 or y1 <= y0:
        return out
    im = Image.new("L", ((x1 - x0) * ss, (y1 - y0) * ss), 0)
    draw(ImageDraw.Draw(im), x0, y0, ss)
    if ss > 1:
        im = im.resize((x1 - x0, y1 - y0), Image.BOX)
    out[y0:y1, x0:x1] = np.asarray(im, np.float32) / 255.0
    return out


def polys_mask(polys, w=W, h=H, ss=2):
    """Anti-aliased union of polygons; points in canvas pixels."""
    xs = [p[0] for poly in polys for p in poly]
    ys = [p[1] for poly in polys for p in poly]

    def draw(d, ox, oy, s):
        for poly in polys:
            d.polygon([((x - ox) * s, (y - oy) * s) for x, y in poly], fill=255)
    return _shape_mask(draw, (min(xs), min(ys), max(xs), max(ys)), w, h, ss)


def poly_mask(points, w=W, h=H, ss=2):
    """Anti-aliased polygon mask; points in canvas pixels."""
    return polys_mask([points], w, h, ss)


def rect_mask(x0, y0, x1, y1, radius=0, w=W, h=H, ss=2):
    """Anti-aliased (rounded) rectangle mask; coordinates in canvas pixels."""
    def draw(d, ox, oy, s):
        box = [(x0 - ox) * s, (y0 - oy) * s, (x1 - ox) * s - 1, (y1 - oy) * s - 1]
        if radius > 0:
            d.rounded_rectangle(box, radius=radius * s, fill=255)
        else:
            d.rectangle(box, fill=255)
    return _shape_mask(draw, (x0, y0, x1, y1), w, h, ss)


def ellipse_mask(cx, cy, rx, ry, w=W, h=H, ss=2):
    def draw(d, ox, oy, s):
        d.ellipse([(cx - rx - ox) * s, (cy - ry - oy) * s, (cx + rx - ox) * s, (cy + ry - oy) * s], fill=255)
    return _shape_mask(draw, (cx - rx, cy - ry, cx + rx, cy + ry), w, h, ss)


def lines_mask(segments, w=W, h=H, ss=2):
    """Anti-aliased union of line segments [((x0, y0), (x1, y1), width), ...]."""
    xs = [p[0] for a, b, _ in segments for p in (a, b)]
    ys = [p[1] for a, b, _ in segments for p in (a, b)]
    pad = max(wd for _, _, wd in segments)

    def draw(d, ox, oy, s):
        for a, b, wd in segments:
            d.line([((a[0] - ox) * s, (a[1] - oy) * s), ((b[0] - ox) * s, (b[1] - oy) * s)],
                   fill=255, width=max(1, int(round(wd * s))))
    return _shape_mask(draw, (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad), w, h, ss)


def soft_box(x0, y0, x1, y1, feather, w=W, h=H):
    """Rectangle with a smooth (smoothstep) falloff of `feather` pixels outside."""
    xx = np.arange(w, dtype=np.float32)
    yy = np.arange(h, dtype=np.float32)[:, None]
    dx = np.maximum(np.maximum(x0 - xx, xx - x1), 0)
    dy = np.maximum(np.maximum(y0 - yy, yy - y1), 0)
    d = np.sqrt(dx * dx + dy * dy)
    return 1.0 - smoothstep(0.0, feather, d)


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def inner_distance(mask, steps):
    """Approximate distance (in px, capped at `steps`) from the edge inward.

    Repeated 3x3 erosion, alternating square and cross neighbourhoods, gives an
    octagonal distance that is smooth enough for bevels and chisel cuts. Works
    on the mask's bounding box only.
    """
    full = np.asarray(mask) > 0.5
    dist = np.zeros(full.shape, np.float32)
    rows = np.nonzero(full.any(axis=1))[0]
    cols = np.nonzero(full.any(axis=0))[0]
    if len(rows) == 0:
        return dist
    r0, r1, c0, c1 = rows[0], rows[-1] + 1, cols[0], cols[-1] + 1
    m = full[r0:r1, c0:c1]
    sub = np.zeros(m.shape, np.float32)
    e = m.copy()
    for i in range(steps):
        p = np.pad(e, 1, constant_values=False)
        cross = p[1:-1, 1:-1] & p[:-2, 1:-1] & p[2:, 1:-1] & p[1:-1, :-2] & p[1:-1, 2:]
        if i % 2 == 0:
            e = cross & p[:-2, :-2] & p[:-2, 2:] & p[2:, :-2] & p[2:, 2:]
        else:
            e = cross
        if not e.any():
            break
        sub += e
    dist[r0:r1, c0:c1] = sub
    return dist


# ---------------------------------------------------------------- lighting
LIGHT = np.array([-0.42, -0.62, 0.66], np.float32)  # from the upper left, in front


def normals(height, strength=1.0):
    gy, gx = np.gradient(height.astype(np.float32))
    nx = -gx * strength
    ny = -gy * strength
    inv = 1.0 / np.sqrt(nx * nx + ny * ny + 1.0)
    return nx * inv, ny * inv, inv


def lambert(height, strength=1.0, light=LIGHT):
    """n . l for a height field (pixels are 1 unit, height in px units * strength)."""
    l = np.asarray(light, np.float32)
    l = l / np.linalg.norm(l)
    nx, ny, nz = normals(height, strength)
    return nx * l[0] + ny * l[1] + nz * l[2]


def flat_lambert(light=LIGHT):
    l = np.asarray(light, np.float32)
    return float(l[2] / np.linalg.norm(l))


def cavity(height, sigma):
    """Positive where the surface lies below its surroundings (crevices)."""
    return np.clip(blur(height, sigma) - height, 0.0, None)


# ------------------------------------------------------------------ colour
def ramp(t, stops):
    """Map t (h, w) through colour stops [(pos, '#hex' or rgb), ...] -> (h, w, 3)."""
    pos = np.array([s[0] for s in stops], np.float32)
    cols = np.array([rgb(s[1]) if isinstance(s[1], str) else s[1] for s in stops], np.float32)
    t = np.asarray(t, np.float32)
    out = np.empty(t.shape + (3,), np.float32)
    for c in range(3):
        out[..., c] = np.interp(t, pos, cols[:, c])
    return out


def mix(a, b, t):
    """a + (b - a) * t; a is an image, b an image or a colour, t a mask or scalar.

    With a 2-D mask that is zero over most of the canvas, only its bounding box
    is computed.
    """
    t = np.asarray(t, np.float32)
    b = np.asarray(b, np.float32)
    if t.ndim == 2 and np.ndim(a) == 3:
        rows = np.nonzero(t.any(axis=1))[0]
        if len(rows) == 0:
            return np.array(a, np.float32, copy=True)
        cols = np.nonzero(t.any(axis=0))[0]
        r0, r1, c0, c1 = rows[0], rows[-1] + 1, cols[0], cols[-1] + 1
        out = np.array(a, np.float32, copy=True)
        bb = b[r0:r1, c0:c1] if b.ndim == 3 else b
        sa = out[r0:r1, c0:c1]
        out[r0:r1, c0:c1] = sa + (bb - sa) * t[r0:r1, c0:c1, None]
        return out
    if t.ndim == 2 and b.ndim == 3:
        t = t[..., None]
    return a + (b - a) * t


def over(base, color, alpha):
    """Paint `color` (rgb or image) over base with alpha mask."""
    return mix(base, np.asarray(color, np.float32), alpha)


def screen(a, b):
    return 1.0 - (1.0 - a) * (1.0 - b)


def vignette(h=H, w=W, strength=0.55, cx=0.5, cy=0.5, power=2.2, rx=0.71, ry=0.71):
    """Multiplier in (0, 1]: 1 at (cx, cy), 1 - strength near the corners."""
    yy = (np.arange(h, dtype=np.float32)[:, None] / h - cy) / ry
    xx = (np.arange(w, dtype=np.float32)[None, :] / w - cx) / rx
    r = np.sqrt(xx * xx + yy * yy)
    return 1.0 - strength * np.clip(r, 0.0, 1.25) ** power


def radial(cx, cy, radius, h=H, w=W, squash=1.0):
    """Soft radial glow 1 at (cx, cy) falling to 0 at radius (canvas px)."""
    yy = (np.arange(h, dtype=np.float32)[:, None] - cy) / squash
    xx = np.arange(w, dtype=np.float32)[None, :] - cx
    r = np.sqrt(xx * xx + yy * yy) / radius
    return np.clip(1.0 - r, 0.0, 1.0) ** 2


def vgrad(stops, h=H, w=W):
    """Vertical gradient image from stops [(row fraction, colour), ...]."""
    t = np.linspace(0, 1, h, dtype=np.float32)[:, None] * np.ones((1, w), np.float32)
    return ramp(t, stops)


def to_uint8(img):
    return (np.clip(img, 0.0, 1.0) * 255.0 + 0.5).astype(np.uint8)
