"""The shared stone motif: limestone albedo, a terraced quarry wall with
drill-marked cut faces, a saw-cut quarry floor, cut blocks and dressed panels.

Every builder returns float32 fields on the 1920 x 1200 canvas; the screens in
screens.py light and colour them with one shared palette (PALETTE) and one
light direction (shade.LIGHT: low warm sun from the upper left).
"""
import numpy as np

from . import noise
from .shade import W, H, blur, smoothstep, ramp, rgb, cavity, inner_distance, polys_mask

# One palette for all screens: warm limestone, cool slate shadows, amber light.
PALETTE = {
    "stone": [(0.00, "#4a4339"), (0.30, "#817663"), (0.55, "#ab9d83"),
              (0.80, "#cbbd9f"), (1.00, "#e0d4b8")],
    "floor": [(0.00, "#433d35"), (0.50, "#7b7264"), (1.00, "#a89e8a")],
    "rust": "#a5683a",
    "shadow": "#1b1d24",
    "ambient": "#5b6478",   # cool bounce light from the sky
    "key": "#ffd9a6",       # warm low sun
    "slate": "#23252b",
    "amber": "#e8a95b",
    "moss": "#6f8a47",
}


_LIMESTONE = {}


def limestone(seed, h=H, w=W, tone=0.0, contrast=1.0, rust_amount=0.35):
    """Limestone albedo (h, w, 3) plus its fine relief (h, w) for lighting.

    Cached: callers must not modify the returned arrays in place.
    """
    seed = int(seed)
    key = (seed, h, w, tone, contrast, rust_amount)
    if key not in _LIMESTONE:
        _LIMESTONE[key] = _limestone(seed, h, w, tone, contrast, rust_amount)
    return _LIMESTONE[key]


def _flip(a, variant):
    if variant & 1:
        a = a[:, ::-1]
    if variant & 2:
        a = a[::-1]
    return np.ascontiguousarray(a)


def wall_stone(variant=0):
    """The shared rough limestone (albedo, relief); variant 0-3 mirrors it."""
    col, rel = limestone(7001, rust_amount=0.25)
    return _flip(col, variant), _flip(rel, variant)


def dressed_stone(variant=0):
    """The shared dressed (cleaner, paler) limestone albedo; variant 0-3 mirrors it."""
    col, _ = limestone(7002, contrast=0.55, rust_amount=0.12, tone=0.06)
    return _flip(col, variant)


def _limestone(seed, h, w, tone, contrast, rust_amount):
    rng = np.random.default_rng(seed)
    big = noise.fbm(h, w, 420, octaves=3, seed=rng)
    mid = noise.fbm(h, w, 60, octaves=4, seed=rng)
    strata = noise.fbm(h, w, 45, octaves=4, seed=rng, stretch=(1.0, 14.0))
    fine = noise.grain(h, w, rng)
    t = 0.55 + tone + contrast * (0.10 * big + 0.06 * mid + 0.07 * strata) + 0.035 * fine
    col = ramp(t, PALETTE["stone"])
    rust = np.clip(noise.fbm(h, w, 260, octaves=4, seed=rng) - 0.6, 0, None)
    col = col + (rgb(PALETTE["rust"]) - col) * np.clip(rust * rust_amount, 0, 0.45)[..., None]
    dots = noise.speckles(h, w, 0.0025, rng, size=0.8)
    col = col * (1.0 - 0.35 * dots[..., None])
    relief = 0.9 * mid + 0.35 * noise.fbm(h, w, 8, octaves=2, seed=rng) + 0.6 * strata
    return col.astype(np.float32), relief.astype(np.float32)


def _edge_lines(rng, rows, w, jag):
    lines = []
    for i, r in enumerate(rows):
        amp = jag * (1.0 + 0.35 * i)
        line = (r + amp * noise.noise1d(w, 300, seed=rng)
                + 0.25 * amp * noise.noise1d(w, 50, octaves=2, seed=rng))
        lines.append(line)
    return np.stack(lines).astype(np.float32)


def quarry(seed, rows, floor_row=None, ledges=None, h=H, w=W, jag=5.0, block_scale=1.0):
    """Terraced quarry wall seen from the pit.

    rows      -- top edges (canvas rows) of the successive bench faces, top first;
                 rows[0] is the quarry rim (above it: sky, region 0)
    floor_row -- where the lowest face meets the floor (None: wall to the bottom)
    Returns a dict of fields: height, albedo, region (0 sky, 1.. benches, last
    floor), d (px below the region's top edge), ledge (0..1), face_h, floor.
    """
    rng = np.random.default_rng(seed)
    edges_rows = list(rows) + ([floor_row] if floor_row is not None else [])
    E = _edge_lines(rng, edges_rows, w, jag)
    if floor_row is not None:  # the floor line is straight-ish
        E[-1] = floor_row + 0.25 * (E[-1] - floor_row)
    n = len(edges_rows)
    yy = np.arange(h, dtype=np.float32)[:, None]
    xs = np.arange(w)[None, :]
    region = np.zeros((h, w), np.int32)
    for i in range(n):
        region += (yy >= E[i][None, :])
    ksel = np.clip(region - 1, 0, n - 1)
    top = E[ksel, xs]
    d = np.where(region > 0, yy - top, 0.0).astype(np.float32)
    nxt = np.concatenate([E[1:], np.full((1, w), h + 200.0, np.float32)])
    face_h = np.where(region > 0, nxt[ksel, xs] - top, 1.0).astype(np.float32)

    # --- per-bench blocks: joints, per-block offsets and tones, drill grooves
    jitter = 2.5 * noise.fbm(h, w, 90, octaves=3, seed=rng)
    xi = np.clip(np.round(xs + jitter), 0, w - 1).astype(np.int32)
    joint = np.full((n + 1, w), 99.0, np.float32)
    bdz = np.zeros((n + 1, w), np.float32)
    btone = np.zeros((n + 1, w), np.float32)
    drill = np.zeros((n + 1, w), np.float32)
    split = np.zeros(n + 1, np.float32)
    xw = np.arange(w, dtype=np.float32)
    for k in range(1, n):
        fh = float(np.mean(E[k] - E[k - 1])) if k > 0 else 80.0
        fh = float(np.mean((E[k + 1] if k + 1 < n else E[k] + 300) - E[k]))
        x = -rng.uniform(0, fh * 2.0)
        cuts = []
        while x < w + 10:
            x0, x = x, x + block_scale * fh * rng.uniform(1.1, 2.6)
            cuts.append(x)
            a, b = int(max(0, np.floor(x0))), int(min(w, np.ceil(x)))
            if b <= a:
                continue
            bdz[k + 1, a:b] = rng.normal(0, 2.2) + rng.normal(0, 0.012) * (xw[a:b] - (a + b) / 2)
            btone[k + 1, a:b] = rng.normal(0, 0.045)
            if rng.random() < 0.4:
                sp = rng.uniform(15.0, 22.0) * block_scale
                idx = np.floor((xw[a:b] - a) / sp)
                ph = ((xw[a:b] - a) % sp) / sp - 0.5
                amp = 0.5 + 0.5 * np.sin(idx * 2.39 + rng.uniform(0, 6)) ** 2
                drill[k + 1, a:b] = amp * np.clip(1.0 - (ph / 0.22) ** 2, 0, 1) ** 0.5
        for c in cuts:
            joint[k + 1] = np.minimum(joint[k + 1], np.abs(xw - c))
        split[k + 1] = rng.uniform(0.35, 0.65) if fh > 150 else 0.0
    kk = np.clip(region, 0, n)
    jd = joint[kk, xi]
    dz = bdz[kk, xi]
    tone = btone[kk, xi]
    dr = drill[kk, xi]

    # --- ledges (top surface of each bench seen from below-front)
    lw = np.array([3.0] + [min(28.0, 6.0 + 4.0 * k * block_scale) for k in range(1, n)] + [0.0],
                  np.float32)
    lw_px = lw[np.clip(region, 0, n)]
    ledge = np.where((region > 0) & (region < n), 1.0 - smoothstep(0.0, 1.0, d / np.maximum(lw_px, 1)), 0.0)

    # --- height field
    zstep = 26.0
    z = region.astype(np.float32) * zstep
    ramp_t = smoothstep(0.0, 1.0, d / np.maximum(lw_px, 1.0))
    hgt = np.where(ledge > 0, z - zstep * (1.0 - ramp_t), z)
    inface = (region > 0) & (region < n) & (ledge < 0.5)
    broken = smoothstep(-0.3, 0.6, noise.fbm(h, w, 70, octaves=3, seed=rng, stretch=(2.0, 1.0)))
    hgt = hgt + np.where(inface, dz - 5.0 * np.exp(-(jd / 2.4) ** 2) - 1.6 * dr * broken, 0.0)
    # a course joint part-way down tall faces
    sp_k = split[np.clip(region, 0, n)]
    course = np.where(sp_k > 0, np.abs(d - sp_k * face_h), 99.0)
    hgt = hgt - np.where(inface, 3.0 * np.exp(-(course / 1.4) ** 2), 0.0)

    # --- albedo
    col, relief = wall_stone(int(rng.integers(4)))
    col = col * (1.0 + tone)[..., None]
    streak = np.clip(noise.fbm(h, w, 7, octaves=4, seed=rng, stretch=(22.0, 1.0)), 0, None)
    bed = noise.ridged(h, w, 40, octaves=4, seed=rng, stretch=(1.0, 30.0))
    col = col * (1.0 - 0.16 * np.where(inface, bed, 0.0))[..., None]
    fade = np.exp(-d / np.maximum(face_h * 0.6, 1.0))
    col = col * (1.0 - 0.18 * np.where(inface, streak * (0.3 + 0.7 * fade), 0.0))[..., None]
    dust = rgb("#d8ccb2")
    col = col + (dust - col) * (0.45 * ledge)[..., None]
    hgt = hgt + np.where(region < n, 0.9 * relief, 0.0)

    return {"height": hgt.astype(np.float32), "albedo": col.astype(np.float32),
            "region": region, "d": d, "ledge": ledge.astype(np.float32),
            "face_h": face_h, "joint": jd, "edges": E, "n": n,
            "cavity": cavity(hgt, 3.0)}


def floor_field(seed, horizon, vp_x=W / 2.0, h=H, w=W, cam_h=1.6, focal=1000.0, slab=(2.4, 3.2)):
    """Saw-cut quarry floor in perspective.

    Returns (albedo (h, w, 3), grooves (h, w) in 0..1, distance Z in metres).
    Rows at or above the horizon get a large distance.
    """
    rng = np.random.default_rng(seed)
    tex = noise.fbm(512, 512, 110, octaves=6, seed=rng)
    tex2 = noise.fbm(512, 512, 20, octaves=3, seed=rng)
    yy = np.arange(h, dtype=np.float32)[:, None]
    xx = np.arange(w, dtype=np.float32)[None, :]
    dy = np.maximum(yy - horizon, 0.5)
    Z = focal * cam_h / dy
    X = (xx - vp_x) * cam_h / dy
    # distance to the nearest saw cut, in screen pixels
    Xo = X + slab[0] / 2.0  # no saw cut straight down the middle
    gx = np.abs(Xo - np.round(Xo / slab[0]) * slab[0]) * dy / cam_h
    gz = np.abs(Z - np.round(Z / slab[1]) * slab[1]) * dy * dy / (focal * cam_h)
    groove = np.maximum(np.exp(-(gx / 1.2) ** 2), np.exp(-(gz / 1.1) ** 2))
    s = 60.0
    n1 = noise.sample(tex, np.mod(Z * s * 0.5, 511.0), np.mod(X * s * 0.5 + 256.0, 511.0))
    n2 = noise.sample(tex2, np.mod(Z * s, 511.0), np.mod(X * s + 256.0, 511.0))
    near = np.clip(1.0 - Z / 40.0, 0.15, 1.0)
    t = 0.5 + near * (0.12 * n1 + 0.06 * n2)
    col = ramp(t, PALETTE["floor"])
    return col.astype(np.float32), groove.astype(np.float32), Z.astype(np.float32)


def carve(mask, depth=8.0, steps=12):
    """Height field of V-cut lettering: 0 outside, -depth along the stroke centres."""
    dist = inner_distance(mask, steps)
    v = np.clip(dist / steps, 0.0, 1.0)
    hgt = -(0.25 * np.clip(mask, 0, 1) + 0.75 * v) * depth
    return blur(hgt, 0.8)


def bevel(mask, width=10, rise=6.0, round_=True):
    """Raised slab with chamfered edges: 0 outside, rise on top."""
    dist = inner_distance(mask, width)
    t = np.clip(dist / width, 0.0, 1.0)
    if round_:
        t = np.sin(t * np.pi / 2)
    return blur((0.15 * np.clip(mask, 0, 1) + 0.85 * t) * rise, 0.7)


def tooled(h, w, seed, spacing=5.0, angle=0.45):
    """Fine parallel chisel striations of a dressed (tooled) stone surface."""
    rng = np.random.default_rng(seed)
    yy = np.arange(h, dtype=np.float32)[:, None]
    xx = np.arange(w, dtype=np.float32)[None, :]
    wob = 2.0 * noise.fbm(h, w, 60, octaves=3, seed=rng)
    phase = (xx * np.cos(angle) + yy * np.sin(angle) + wob) / spacing
    s = np.abs(np.sin(phase * np.pi))
    patch = smoothstep(-0.6, 0.8, noise.fbm(h, w, 55, octaves=3, seed=rng))
    return (s - 0.64) * patch


FACE_NORMALS = {"front": (0.0, 0.0, 1.0), "top": (0.0, -0.92, 0.39),
                "left": (-0.94, 0.0, 0.34), "right": (0.94, 0.0, 0.34)}


def face_light(normal, sun=1.0, amb=0.42, light=None):
    from .shade import LIGHT
    l = np.asarray(LIGHT if light is None else light, np.float32)
    l = l / np.linalg.norm(l)
    n = np.asarray(normal, np.float32)
    n = n / np.linalg.norm(n)
    diff = max(0.0, float(np.dot(n, l)))
    sky_up = float(-n[1])                   # faces that look up see more sky
    side = abs(float(n[0]))                 # side faces see less of it
    return (amb * (1.0 + 0.7 * sky_up - 0.35 * side)) * rgb(PALETTE["ambient"]) + sun * diff * rgb(PALETTE["key"])


def block_polys(front, vp, t):
    """Faces of a cut block seen in one-point perspective.

    front -- (x0, y0, x1, y1) canvas rectangle of the front face
    vp    -- vanishing point (x, y); t -- depth as a fraction toward vp
    """
    x0, y0, x1, y1 = front

    def back(p):
        return (p[0] + t * (vp[0] - p[0]), p[1] + t * (vp[1] - p[1]))
    tl, tr, br, bl = (x0, y0), (x1, y0), (x1, y1), (x0, y1)
    polys = {"front": [tl, tr, br, bl]}
    if y0 > vp[1]:
        polys["top"] = [tl, tr, back(tr), back(tl)]
    if x1 < vp[0]:
        polys["right"] = [tr, back(tr), back(br), br]
    elif x0 > vp[0]:
        polys["left"] = [tl, back(tl), back(bl), bl]
    return polys


def paint_block(img, albedo, relief, front, vp, t, sun=1.0, amb=0.42, seed=0, drill=0):
    """Paint a shaded cut block (with contact shadow) into img in place."""
    from .shade import poly_mask
    rng = np.random.default_rng(seed)
    polys = block_polys(front, vp, t)
    allpts = [p for ps in polys.values() for p in ps]
    xa = int(max(0, min(p[0] for p in allpts) - 40))
    xb = int(min(W, max(p[0] for p in allpts) + 60))
    ya = int(max(0, min(p[1] for p in allpts) - 40))
    yb = int(min(H, max(p[1] for p in allpts) + 40))
    sub = (slice(ya, yb), slice(xa, xb))
    hh, ww = yb - ya, xb - xa

    def local(ps):
        return [(x - xa, y - ya) for x, y in ps]
    # contact shadow on the floor
    x0, y0, x1, y1 = front
    sh = poly_mask(local([(x0 - 6, y1 - 4), (x1 + 26, y1 - 4), (x1 + 40, y1 + 14), (x0 + 4, y1 + 10)]),
                   w=ww, h=hh)
    sh = blur(sh, 7.0)
    region = img[sub]
    region *= (1.0 - 0.55 * sh)[..., None]
    tone = 1.0 + rng.normal(0, 0.05)
    for name in ("top", "left", "right", "front"):
        if name not in polys:
            continue
        m = poly_mask(local(polys[name]), w=ww, h=hh)
        lit = face_light(FACE_NORMALS[name], sun=sun, amb=amb)
        alb = albedo[sub] * tone
        r = relief[sub]
        rel = 1.0 + 0.05 * r[..., None]
        col = alb * lit * rel
        # a thin catch-light on the upper edge of the front and top faces
        edge = np.clip(m - np.roll(m, 3, axis=0), 0, 1) if name == "front" else 0
        if name == "front":
            col = col + (0.25 * sun + 0.12) * edge[..., None] * rgb("#fff0d8") * alb
            if drill:
                xx = np.arange(ww, dtype=np.float32)[None, :] + xa
                ph = ((xx - x0) % 17.0) / 17.0 - 0.5
                g = np.clip(1 - (ph / 0.25) ** 2, 0, 1) ** 0.5 * (xx < x0 + drill)
                col = col * (1.0 - 0.12 * g)[..., None] + 0.05 * np.roll(g, 2, 1)[..., None] * alb
            # darker toward the bottom (bounce light fades)
            fy = np.linspace(0, 1, hh, dtype=np.float32)[:, None, None]
            col = col * (1.0 - 0.18 * np.clip((fy * hh + ya - y0) / max(1.0, y1 - y0), 0, 1))
        region[:] = region + (col - region) * m[..., None]
    img[sub] = region
    return img


def _shape(points, angle, cx, cy, size):
    c, s = np.cos(angle), np.sin(angle)
    return [(cx + size * (x * c - y * s), cy + size * (x * s + y * c)) for x, y in points]


def _rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def tools_mask(cx, cy, size, w=W, h=H):
    """Crossed mallet and chisel (the quarryman's tools) as a mask on the canvas."""
    chisel = [_rect(-0.055, -0.50, 0.055, -0.06), _rect(-0.068, -0.07, 0.068, 0.0),
              _rect(-0.03, 0.0, 0.03, 0.36),
              [(-0.03, 0.36), (0.03, 0.36), (0.065, 0.50), (-0.065, 0.50)]]
    mallet = [_rect(-0.03, -0.14, 0.03, 0.52), _rect(-0.045, 0.44, 0.045, 0.53),
              [(-0.23, -0.34), (0.23, -0.34), (0.25, -0.32), (0.25, -0.12), (0.23, -0.10),
               (-0.23, -0.10), (-0.25, -0.12), (-0.25, -0.32)]]
    polys = [_shape(p, ang, cx, cy, size)
             for parts, ang in ((chisel, np.radians(40)), (mallet, np.radians(-40))) for p in parts]
    return polys_mask(polys, w=w, h=h, ss=3)
