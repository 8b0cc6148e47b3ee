"""The six Quarrystone screen images, painted on a 1920 x 1200 canvas."""
import numpy as np

from . import noise
from . import stone
from . import text
from .shade import (W, H, px, rgb, blur, smoothstep, ramp, mix, vignette, radial,
                    vgrad, lambert, inner_distance, rect_mask, poly_mask, polys_mask, lines_mask, soft_box,
                    ellipse_mask)
from .stone import PALETTE

import screen_layout as layout

# The art leaves room around the game's controls and texts: these margins
# are in plane units around the places the game puts them.
PROMPT_BAND_HALF = (560, 40)        # dark band the prompt is read against
MENU_FRAME_HALF_WIDTH = 218         # stone frame of the menu column
MENU_FRAME_ABOVE, MENU_FRAME_BELOW = 110, 90   # beyond the top and lowest controls
MENU_SLATE_INSET = 26               # slate inside the frame
SHEET_LEFT_OF_LABELS = 170          # parchment edges beyond the label column
SHEET_RIGHT_OF_VALUES = 200         # and the value column, with its point buttons
SHEET_BEYOND_ROWS = 60              # above the top row and below the last


def sky(seed, rim_row):
    """Dusk sky: deep slate at the top, amber toward the quarry rim, sun glow upper left."""
    rng = np.random.default_rng(seed)
    f = rim_row / H
    col = vgrad([(0.0, "#161a29"), (f * 0.45, "#2c3047"), (f * 0.85, "#7a5a55"),
                 (f * 1.05, "#d7965e"), (1.0, "#e8b77a")])
    clouds = noise.fbm(H, W, 260, octaves=5, seed=rng, stretch=(0.35, 2.2))
    band = smoothstep(0.1, 1.6, clouds)
    col = col * (1.0 - 0.18 * band[..., None]) + 0.10 * band[..., None] * rgb("#f2b982") * smoothstep(0, rim_row, np.arange(H, dtype=np.float32))[:, None, None]
    glow = radial(*px(-560, 640), 900, squash=0.55)
    col = col + glow[..., None] * rgb("#ffcf8a") * 0.45
    return col


def sun_mask(rows_at_left, rows_at_right, seed, soft=10.0):
    """1 in sunlight (above a wavy shadow line cast by the opposite rim), 0 in shade."""
    rng = np.random.default_rng(seed)
    xx = np.arange(W, dtype=np.float32)
    line = rows_at_left + (rows_at_right - rows_at_left) * xx / W
    line = line + 14.0 * noise.noise1d(W, 220, seed=rng) + 4.0 * noise.noise1d(W, 30, seed=rng)
    yy = np.arange(H, dtype=np.float32)[:, None]
    return 1.0 - smoothstep(-soft, soft, yy - line[None, :])


def quarry_backdrop(seed, rows, floor_row, horizon, shadow, sun_key=1.0):
    """Shared scene: sky, terraced wall in low sun, shaded saw-cut floor.

    Returns (image, fields) where fields has the wall's albedo/relief/sun mask for
    painting blocks and panels in the same light.
    """
    q = stone.quarry(seed, rows, floor_row=floor_row)
    sun = sun_mask(shadow[0], shadow[1], seed + 7)
    diff = np.clip(lambert(q["height"], 1.0), 0.0, None)
    amb = 0.62 * rgb(PALETTE["ambient"])
    img = q["albedo"] * (amb + (sun_key * sun * diff)[..., None] * rgb(PALETTE["key"]))
    img = img * np.clip(1.0 - 0.10 * q["cavity"], 0.4, 1.0)[..., None]
    # the upper benches catch more light, the pit below is cooler and darker
    depth = smoothstep(rows[0], floor_row + 80, np.arange(H, dtype=np.float32))[:, None]
    img = img * (1.0 - 0.25 * depth)[..., None]
    s = sky(seed + 1, rows[0])
    img = np.where((q["region"] == 0)[..., None], s, img)
    fcol, groove, Z = stone.floor_field(seed + 2, horizon=horizon)
    fsun = sun
    rng = np.random.default_rng(seed + 4)
    dust = smoothstep(0.2, 1.5, noise.fbm(H, W, 160, octaves=4, seed=rng, stretch=(0.4, 1.0)))
    fcol = mix(fcol, rgb("#a99c84"), 0.25 * dust)
    bounce = 0.55 * rgb(PALETTE["ambient"]) + 0.45 * rgb("#a08a70")
    fl = fcol * (1.05 * bounce + 0.6 * fsun[..., None] * rgb(PALETTE["key"]))
    fl = fl * (1.0 - 0.35 * groove[..., None])
    # floor is brighter near the wall base (dust, bounce), darker toward the viewer
    near = smoothstep(floor_row, H, np.arange(H, dtype=np.float32))[:, None]
    fl = fl * (1.0 - 0.30 * near)[..., None]
    onfloor = (q["region"] == q["n"])
    # contact shadow where the wall meets the floor
    base = np.exp(-np.clip(q["d"], 0, None) / 18.0) * onfloor
    fl = fl * (1.0 - 0.45 * base)[..., None]
    img = np.where(onfloor[..., None], fl, img)
    alb, rel = stone.wall_stone((seed + 3) % 4)
    return img.astype(np.float32), {"sun": sun, "albedo": alb, "relief": rel, "q": q}


def rim_details(img, rim, seed, crane_x=None):
    """Scrub along the quarry rim and (optionally) a derrick crane against the sky."""
    rng = np.random.default_rng(seed)
    yy = np.arange(H, dtype=np.float32)[:, None]
    bh = np.clip(noise.noise1d(W, 90, seed=rng) * 1.3 - 0.2, 0, None) * 16.0
    bh = bh + np.clip(noise.noise1d(W, 25, seed=rng), 0, None) * 5.0 * (bh > 1)
    fluff = noise.fbm(H, W, 6, octaves=2, seed=rng)
    top = rim[None, :] - bh[None, :] * (0.85 + 0.12 * fluff)
    bush = smoothstep(-1.0, 1.0, yy - top) * (1.0 - smoothstep(-1.0, 2.0, yy - rim[None, :] - 3.0)) * (bh[None, :] > 0.5)
    lit = np.exp(-np.clip(yy - top, 0, None) / 3.0)
    col = rgb("#23261f") + lit[..., None] * rgb("#6a5a3c") * 0.6
    img = mix(img, col, bush)
    if crane_x is not None:
        base_y = float(np.min(rim[int(crane_x) - 30:int(crane_x) + 30])) + 4
        mast_top = (crane_x, 22.0)
        tip = (crane_x - 250, 62.0)
        m = lines_mask([((crane_x, base_y), mast_top, 5),               # mast
                        ((crane_x - 4, base_y - 6), tip, 4),             # boom
                        (mast_top, tip, 1.5),                            # boom line
                        (mast_top, (crane_x + 260, base_y), 1.2),        # guys
                        (mast_top, (crane_x - 420, base_y + 2), 1.2),
                        (tip, (tip[0], tip[1] + 62), 1.2)])              # hoist cable
        m = np.maximum(m, rect_mask(tip[0] - 5, tip[1] + 60, tip[0] + 5, tip[1] + 70))
        m = m * (yy < rim[None, :] + 2)
        img = mix(img, rgb("#1b1d27"), 0.9 * m)
    return img


def rubble(img, q, seed, band=70.0, cell=13.0, density=0.45):
    """Loose stones and chips along the foot of the wall."""
    rng = np.random.default_rng(seed)
    floor_line = q["edges"][-1]
    r0 = int(max(0, floor_line.min() - 12))
    r1 = int(min(H, floor_line.max() + band))
    hh = r1 - r0
    f1, f2, cid = noise.worley(hh, W, cell, rng)
    yy = np.arange(r0, r1, dtype=np.float32)[:, None]
    below = yy - floor_line[None, :]
    near = np.exp(-np.clip(below, 0, None) / (band * 0.35)) * (below > -2)
    thresh = 0.55 * near * (cid < density) * (0.6 + 0.4 * smoothstep(-1, 1, noise.fbm(hh, W, 120, octaves=2, seed=rng)))
    st = np.clip(thresh - f1, 0, None)
    hgt = blur(np.sqrt(st) * 10.0, 0.6)
    m = smoothstep(0.0, 0.05, st)
    diff = np.clip(lambert(hgt, 1.0), 0, None)
    tone = 0.75 + 0.5 * cid
    col = (rgb("#b3a58a") * tone[..., None]) * (0.7 * rgb(PALETTE["ambient"]) + 0.5 * diff[..., None] * rgb(PALETTE["key"]))
    sub = img[r0:r1]
    shadow = blur(m, 2.0) * (1 - m)
    sub = sub * (1.0 - 0.5 * np.roll(shadow, 2, 0))[..., None]
    img[r0:r1] = mix(sub, col, m)
    return img


def title_screen():
    seed = 1101
    rows = [126, 206, 318, 470]
    img, f = quarry_backdrop(seed, rows, floor_row=664, horizon=470, shadow=(560, 470))
    img = rim_details(img, f["q"]["edges"][0], seed + 9, crane_x=1510)
    img = rubble(img, f["q"], seed + 10)
    vp = (W / 2.0, 470.0)
    # cut blocks on the quarry floor, left and right (clear of the prompt band)
    blocks = [((40, 680, 300, 860), 0.10), ((250, 720, 420, 850), 0.12),
              ((70, 600, 250, 690), 0.08),
              ((1560, 690, 1870, 880), 0.10), ((1470, 760, 1600, 860), 0.12)]
    for i, (fr, t) in sorted(enumerate(blocks), key=lambda b: b[1][0][3]):
        stone.paint_block(img, f["albedo"], f["relief"], fr, vp, t, sun=0.2, amb=0.8, seed=seed + 20 + i,
                          drill=60 if i % 2 == 0 else 0)
    # dressed slab carrying the carved name, in the low sun
    rect = (*px(-720, 392), *px(720, 138))
    img, _ = carved_slab(img, seed, rect, "QUARRYSTONE", 150, tracking=0.10, sun=f["sun"],
                         depth=9.0, steps=11, bevel_w=12, tone=0.16)
    # calm dark band where the prompt is drawn
    bx0, by0 = px(-PROMPT_BAND_HALF[0], layout.PROMPT_Y + PROMPT_BAND_HALF[1])
    bx1, by1 = px(PROMPT_BAND_HALF[0], layout.PROMPT_Y - PROMPT_BAND_HALF[1])
    band = soft_box(bx0, by0, bx1, by1, 120.0)
    img = img * (1.0 - 0.35 * band)[..., None]
    img = img * vignette(strength=0.45)[..., None]
    return img


def carved_slab(img, seed, rect, words, size, tracking=0.1, sun=1.0, rise=10.0, bevel_w=12,
                depth=9.0, steps=11, face=None, shadow=(10, 14), tone=0.08):
    """A dressed limestone slab (canvas rect) with V-cut lettering, lit like the wall."""
    x0, y0, x1, y1 = rect
    slab = rect_mask(x0, y0, x1, y1, radius=6)
    hgt = stone.bevel(slab, width=bevel_w, rise=rise)
    hgt = hgt + slab * 0.35 * stone.tooled(H, W, seed + 5)
    name = None
    if words:
        name, _ = text.text_mask(words, face or text.SERIF_BOLD, size, (x0 + x1) / 2.0,
                                 (y0 + y1) / 2.0, tracking=tracking)
        hgt = hgt + stone.carve(name, depth=depth, steps=steps) * slab
    diff = np.clip(lambert(hgt, 1.0), 0.0, None)
    alb = stone.dressed_stone(seed % 4) * (1.0 + tone - 0.06)
    sun = np.asarray(sun, np.float32)
    key = (0.25 + 0.75 * sun)
    key = key[..., None] if key.ndim == 2 else key
    col = alb * (0.45 * rgb(PALETTE["ambient"]) + key * diff[..., None] * rgb(PALETTE["key"]))
    if name is not None:
        col = col * (1.0 - 0.32 * name)[..., None]
    sh = blur(np.roll(np.roll(slab, shadow[0], 0), shadow[1], 1), 9.0)
    img = img * (1.0 - 0.55 * sh * (1 - slab))[..., None]
    return mix(img, col, slab), slab


def menu_screen():
    seed = 2207
    rows = [92, 170, 300, 470]
    img, f = quarry_backdrop(seed, rows, floor_row=690, horizon=480, shadow=(520, 430))
    img = rim_details(img, f["q"]["edges"][0], seed + 9)
    img = rubble(img, f["q"], seed + 10)
    vp = (W / 2.0, 480.0)
    blocks = [((60, 720, 330, 900), 0.10), ((300, 770, 520, 900), 0.12), ((110, 640, 300, 725), 0.08),
              ((1430, 760, 1640, 900), 0.12), ((1600, 700, 1880, 900), 0.10), ((1640, 620, 1830, 705), 0.08)]
    for i, (fr, t) in sorted(enumerate(blocks), key=lambda b: b[1][0][3]):
        stone.paint_block(img, f["albedo"], f["relief"], fr, vp, t, sun=0.2, amb=0.8,
                          seed=seed + 20 + i, drill=60 if i % 2 else 0)
    # header slab with the game's name
    hx0, hy0 = px(-400, 532)
    hx1, hy1 = px(400, 408)
    img, _ = carved_slab(img, seed + 30, (hx0, hy0, hx1, hy1), "QUARRYSTONE", 78, tracking=0.12,
                         sun=f["sun"], depth=9.0, steps=7, bevel_w=10)
    # the quiet central column, from the top button to "Done": dark slate
    # inset in a dressed stone frame
    top = max(layout.MENU_BUTTONS.values()) + MENU_FRAME_ABOVE
    bottom = min(min(layout.MENU_BUTTONS.values()), layout.DONE_Y) - MENU_FRAME_BELOW
    fx0, fy0 = px(-MENU_FRAME_HALF_WIDTH, top)
    fx1, fy1 = px(MENU_FRAME_HALF_WIDTH, bottom)
    frame = rect_mask(fx0, fy0, fx1, fy1, radius=8)
    inset = MENU_SLATE_INSET
    ix0, iy0 = px(-MENU_FRAME_HALF_WIDTH + inset, top - inset)
    ix1, iy1 = px(MENU_FRAME_HALF_WIDTH - inset, bottom + inset)
    inner = rect_mask(ix0, iy0, ix1, iy1, radius=4)
    hgt = stone.bevel(frame, width=14, rise=10.0) - stone.bevel(inner, width=6, rise=8.0)
    hgt = hgt + frame * (1 - inner) * 0.35 * stone.tooled(H, W, seed + 31)
    diff = np.clip(lambert(hgt, 1.0), 0.0, None)
    alb = stone.dressed_stone((seed + 1) % 4) * 0.96
    sunk = (0.25 + 0.75 * f["sun"])[..., None]
    fcol = alb * (0.45 * rgb(PALETTE["ambient"]) + sunk * diff[..., None] * rgb(PALETTE["key"]))
    sh = blur(np.roll(np.roll(frame, 12, 0), 16, 1), 10.0)
    img = img * (1.0 - 0.6 * sh * (1 - frame))[..., None]
    img = mix(img, fcol, frame)
    # slate: very dark, faintly textured and lit from the top so grey buttons stand out
    rng = np.random.default_rng(seed + 33)
    sl = 0.5 + 0.05 * noise.fbm(H, W, 120, octaves=5, seed=rng) + 0.012 * noise.grain(H, W, rng)
    yy = np.arange(H, dtype=np.float32)[:, None]
    topglow = 1.0 - 0.35 * smoothstep(iy0, iy1, yy)
    slate = ramp(sl, [(0.0, "#121214"), (0.5, "#222224"), (1.0, "#302f30")]) * topglow[..., None]
    dist = inner_distance(inner, 20)
    inner_shadow = np.clip(1.0 - dist / 14.0, 0, 1) * inner
    slate = slate * (1.0 - 0.5 * inner_shadow ** 2)[..., None]
    # an incised rule running round the slate, 16 px inside its edge
    rule = np.exp(-((dist - 16.0) / 0.9) ** 2) * inner
    rule_lit = np.exp(-((dist - 17.6) / 0.8) ** 2) * inner
    slate = slate * (1.0 - 0.45 * rule)[..., None] + 0.05 * rule_lit[..., None] * rgb(PALETTE["key"])
    img = mix(img, slate, inner)
    img = img * vignette(strength=0.45)[..., None]
    return img


def parchment(seed, rect, feather=3.0):
    """Aged parchment sheet: (colour image, mask, shading) for the canvas rect."""
    rng = np.random.default_rng(seed)
    x0, y0, x1, y1 = rect
    # slightly ragged edge
    base = rect_mask(x0, y0, x1, y1, radius=4)
    rag = noise.fbm(H, W, 14, octaves=3, seed=rng)
    dist = inner_distance(base, 40)
    mask = smoothstep(0.0, 1.5, dist + 1.2 * rag - 1.0) * (dist > 0)
    mottled = noise.fbm(H, W, 180, octaves=5, seed=rng)
    fibres = noise.fbm(H, W, 10, octaves=3, seed=rng, stretch=(0.25, 3.0))
    t = 0.62 + 0.06 * mottled + 0.025 * fibres + 0.012 * noise.grain(H, W, rng)
    col = ramp(t, [(0.0, "#c2a678"), (0.5, "#e6d6b2"), (0.75, "#f1e5c8"), (1.0, "#f8efd9")])
    # age: darker, warmer toward the edges and in a few stains
    edge = np.clip(1.0 - dist / 38.0, 0, 1) ** 1.6
    edge = edge * (0.75 + 0.25 * (1 + noise.fbm(H, W, 40, octaves=3, seed=rng)) / 2)
    stain = smoothstep(0.9, 2.2, noise.fbm(H, W, 120, octaves=4, seed=rng))
    col = mix(col, rgb("#9a7346"), np.clip(0.55 * edge + 0.10 * stain, 0, 0.7))
    # the sheet is lit by the same warm light; a gentle diagonal falloff
    yy = np.arange(H, dtype=np.float32)[:, None]
    xx = np.arange(W, dtype=np.float32)[None, :]
    fall = 1.0 - 0.07 * np.clip(((xx - x0) / (x1 - x0) + (yy - y0) / (y1 - y0)) / 2, 0, 1)
    col = col * fall[..., None]
    return col, mask, dist


def nail(img, cx, cy, r=7.0):
    """A forged nail head pinning the sheet (painted in place)."""
    x0, y0 = int(cx - 3 * r), int(cy - 3 * r)
    x1, y1 = int(cx + 3 * r), int(cy + 3 * r)
    hh, ww = y1 - y0, x1 - x0
    lx, ly = cx - x0, cy - y0
    m = ellipse_mask(lx, ly, r, r, w=ww, h=hh)
    rr = ((np.arange(ww)[None, :] - lx) ** 2 + (np.arange(hh)[:, None] - ly) ** 2) / (r * r)
    dome = (np.sqrt(np.clip(1.0 - rr, 0, 1)) * r).astype(np.float32)
    diff = np.clip(lambert(dome, 1.0), 0, None)
    col = rgb("#3a3634") * 0.7 + diff[..., None] * rgb("#9c8f80") * 0.6
    sh = blur(np.roll(np.roll(m, 3, 0), 4, 1), 2.5)
    sub = img[y0:y1, x0:x1]
    sub = sub * (1.0 - 0.5 * sh * (1 - m))[..., None]
    img[y0:y1, x0:x1] = mix(sub, col, m)
    return img


def game_screen():
    seed = 3301
    q = stone.quarry(seed, [-60, 250, 590, 930], floor_row=None, jag=4.0, block_scale=1.3)
    sun = sun_mask(40, 220, seed + 7, soft=60.0)
    diff = np.clip(lambert(q["height"], 1.0), 0.0, None)
    img = q["albedo"] * (0.50 * rgb(PALETTE["ambient"]) + (0.25 + 0.45 * sun)[..., None] * diff[..., None] * rgb(PALETTE["key"]))
    img = img * np.clip(1.0 - 0.10 * q["cavity"], 0.4, 1.0)[..., None]
    # darker overall so the parchment carries the eye; a warm pool of light on the niche
    glow = radial(*px(330, 180), 900, squash=0.9)
    img = img * (0.62 + 0.38 * glow)[..., None]

    # --- portrait niche (right half): arched recess in a dressed stone surround
    ncx = px(330, 0)[0]
    top_y, bot_y = px(0, 500)[1], px(0, -170)[1]
    r_out, r_in = 240.0, 206.0
    def arch(r, extra_bottom=0.0):
        m = ellipse_mask(ncx, top_y + r, r, r)
        m = np.maximum(m, rect_mask(ncx - r, top_y + r, ncx + r, bot_y + extra_bottom))
        return m
    surround = arch(r_out, 26)
    recess = arch(r_in)
    hgt = stone.bevel(surround, width=16, rise=12.0) - stone.bevel(recess, width=10, rise=14.0)
    hgt = hgt + surround * (1 - recess) * 0.35 * stone.tooled(H, W, seed + 31)
    alb = stone.dressed_stone((seed + 1) % 4) * 0.96
    d2 = np.clip(lambert(hgt, 1.0), 0.0, None)
    scol = alb * (0.45 * rgb(PALETTE["ambient"]) + (0.35 + 0.45 * glow)[..., None] * d2[..., None] * rgb(PALETTE["key"]))
    sh = blur(np.roll(np.roll(surround, 12, 0), 16, 1), 10.0)
    img = img * (1.0 - 0.6 * sh * (1 - surround))[..., None]
    img = mix(img, scol, surround)
    # inside the recess: deep shade, with a little warm light falling on its floor
    rng = np.random.default_rng(seed + 40)
    yy = np.arange(H, dtype=np.float32)[:, None]
    inner_t = 0.5 + 0.06 * noise.fbm(H, W, 90, octaves=4, seed=rng)
    dark = ramp(inner_t, [(0.0, "#0f0f12"), (0.5, "#1c1b1e"), (1.0, "#2a2725")])
    dark = dark * (0.85 + 0.3 * smoothstep(top_y, bot_y, yy))[..., None]
    rd = inner_distance(recess, 30)
    dark = dark * (0.55 + 0.45 * np.clip(rd / 30.0, 0, 1))[..., None]
    img = mix(img, dark, recess * np.clip(rd / 3.0, 0, 1))

    # --- plaque with the crossed tools under the niche
    px0, py0 = px(170, -232)
    px1, py1 = px(490, -352)
    plaque = rect_mask(px0, py0, px1, py1, radius=5)
    tools = stone.tools_mask((px0 + px1) / 2, (py0 + py1) / 2, 120.0)
    ph = stone.bevel(plaque, width=9, rise=8.0) + stone.bevel(tools, width=4, rise=7.0) * plaque
    ph = ph + plaque * 0.3 * stone.tooled(H, W, seed + 41)
    d3 = np.clip(lambert(ph, 1.0), 0.0, None)
    pcol = alb * (0.45 * rgb(PALETTE["ambient"]) + (0.35 + 0.45 * glow)[..., None] * d3[..., None] * rgb(PALETTE["key"]))
    pcol = pcol * (1.0 - 0.10 * tools)[..., None]
    tsh = blur(np.roll(np.roll(tools, 3, 0), 4, 1), 2.0) * (1 - tools) * plaque
    pcol = pcol * (1.0 - 0.45 * tsh)[..., None]
    sh = blur(np.roll(np.roll(plaque, 8, 0), 11, 1), 7.0)
    img = img * (1.0 - 0.55 * sh * (1 - plaque))[..., None]
    img = mix(img, pcol, plaque)

    # --- a dressed stone sill running under everything
    sy0, sy1, sy2 = px(0, -392)[1], px(0, -404)[1], px(0, -450)[1]
    top = rect_mask(0, sy0, W, sy1, ss=1)
    front = rect_mask(0, sy1, W, sy2, ss=1)
    salb = stone.dressed_stone(3)
    img = img * (1.0 - 0.5 * blur(rect_mask(0, sy2, W, sy2 + 18, ss=1), 8.0))[..., None]
    img = mix(img, salb * stone.face_light(stone.FACE_NORMALS["top"], sun=0.6, amb=0.45) * 0.9, top)
    arris = np.exp(-((yy - sy1) / 1.2) ** 2)
    fcol = salb * stone.face_light(stone.FACE_NORMALS["front"], sun=0.3, amb=0.45) * (1.0 + 0.3 * arris)[..., None]
    fcol = fcol * (1.0 - 0.35 * smoothstep(sy1, sy2, yy))[..., None]
    fcol = fcol * (1.0 + 0.06 * stone.wall_stone(1)[1])[..., None]
    img = mix(img, fcol, front)
    img = img * (1.0 - 0.25 * smoothstep(sy2, sy2 + 120, yy))[..., None]

    # --- the character sheet: parchment pinned to the wall (left half)
    rows = layout.SHEET_ROWS_Y
    left, right = layout.SHEET_LABEL_X - SHEET_LEFT_OF_LABELS, layout.SHEET_VALUE_X + SHEET_RIGHT_OF_VALUES
    top, bottom = rows[0] + SHEET_BEYOND_ROWS, rows[-1] - SHEET_BEYOND_ROWS
    rect = (*px(left, top), *px(right, bottom))
    col, mask, dist = parchment(seed + 50, rect)
    # faint ruled lines between the rows, and a thin double border
    for yrow in rows[:-1]:
        ry = px(0, yrow - layout.SHEET_ROW_STEP / 2)[1]
        line = np.exp(-((yy - ry) / 0.8) ** 2) * soft_box(rect[0] + 34, 0, rect[2] - 34, H, 14.0)
        col = mix(col, rgb("#8a6a48"), 0.28 * line)
    for inset in (14.0, 19.0):
        bl = np.exp(-((dist - inset) / 0.7) ** 2)
        col = mix(col, rgb("#7d5a3a"), 0.45 * bl * (1.0 if inset < 15 else 0.6))
    sh = blur(np.roll(np.roll(mask, 14, 0), 18, 1), 12.0)
    img = img * (1.0 - 0.65 * sh * (1 - mask))[..., None]
    img = mix(img, col, mask)
    nail_in = 17  # from each corner
    for nx_, ny_ in ((left + nail_in, top - nail_in), (right - nail_in, top - nail_in),
                     (left + nail_in, bottom + nail_in), (right - nail_in, bottom + nail_in)):
        img = nail(img, *px(nx_, ny_))

    img = img * vignette(strength=0.4)[..., None]
    return img


def leaf_poly(x, y, length, width, angle, n=24):
    """A pointed leaf outline starting at (x, y), pointing along angle (radians)."""
    t = np.linspace(0, 1, n)
    half = width * np.sin(np.pi * t) ** 0.9 * (1 - 0.25 * t)
    up = [(length * a, -b) for a, b in zip(t, half)]
    down = [(length * a, b) for a, b in zip(t[::-1], half[::-1])]
    c, s = np.cos(angle), np.sin(angle)
    return [(x + u * c - v * s, y + u * s + v * c) for u, v in up + down]


def studio_mark(img, cx, cy, a, seed):
    """The studio's mark: a cut limestone block with a sprig of moss, in a stone ring."""
    # ring
    ring_o = ellipse_mask(cx, cy, 2.05 * a, 2.05 * a)
    ring_i = ellipse_mask(cx, cy, 1.78 * a, 1.78 * a)
    hgt = stone.bevel(ring_o, width=10, rise=8.0) - stone.bevel(ring_i, width=6, rise=8.0)
    hgt = hgt + ring_o * (1 - ring_i) * 0.3 * stone.tooled(H, W, seed)
    alb = stone.dressed_stone(1)
    diff = np.clip(lambert(hgt, 1.0), 0, None)
    col = alb * (0.40 * rgb(PALETTE["ambient"]) + 0.85 * diff[..., None] * rgb(PALETTE["key"]))
    sh = blur(np.roll(np.roll(ring_o, 8, 0), 10, 1), 9.0)
    img = img * (1.0 - 0.6 * sh * (1 - ring_o))[..., None]
    img = mix(img, col, ring_o * (1 - ring_i))
    # the recessed disc inside the ring stays dark, with a faint incised circle
    rd = inner_distance(ring_i, 30)
    disc = img * (0.55 + 0.45 * np.clip(rd / 30.0, 0, 1))[..., None]
    img = mix(img, disc, ring_i)
    # isometric block
    k = 0.866
    T, UL, UR, C = (cx, cy - a), (cx - k * a, cy - a / 2), (cx + k * a, cy - a / 2), (cx, cy)
    LL, LR, B = (cx - k * a, cy + a / 2), (cx + k * a, cy + a / 2), (cx, cy + a)
    dy = 0.12 * a
    T, UL, UR, C, LL, LR, B = [(x, y + dy) for x, y in (T, UL, UR, C, LL, LR, B)]
    faces = {"top": [T, UR, C, UL], "left": [UL, C, B, LL], "right": [C, UR, LR, B]}
    tint = {"top": 1.12, "left": 0.92, "right": 0.55}
    block = np.zeros((H, W), np.float32)
    for name, poly in faces.items():
        m = poly_mask(poly)
        block = np.maximum(block, m)
        d = inner_distance(m, 6)
        arris = np.clip(1.0 - d / 5.0, 0, 1) * m
        fcol = alb * tint[name] * rgb("#ffe8c8")
        if name == "left":   # drill traces on the split face
            xx = np.arange(W, dtype=np.float32)[None, :]
            g = np.abs(np.sin((xx - UL[0]) / (0.16 * a) * np.pi)) ** 6
            fcol = fcol * (1.0 - 0.10 * g)[..., None]
        fcol = fcol * (1.0 + (0.25 if name != "right" else 0.1) * arris)[..., None]
        img = mix(img, fcol, m)
    # moss sprig growing from the top face
    base = (cx + 0.05 * a, cy - 0.45 * a + dy)
    stem = [(base[0] + 0.02 * a * np.sin(t * 3), base[1] - t * 0.55 * a) for t in np.linspace(0, 1, 12)]
    tip = stem[-1]
    leaves = polys_mask([leaf_poly(tip[0], tip[1], 0.62 * a, 0.2 * a, np.radians(-28)),
                         leaf_poly(stem[6][0], stem[6][1], 0.5 * a, 0.16 * a, np.radians(-150)),
                         leaf_poly(tip[0], tip[1], 0.3 * a, 0.1 * a, np.radians(-100))], ss=3)
    leaves = np.maximum(leaves, lines_mask([(p, q, 0.05 * a) for p, q in zip(stem[:-1], stem[1:])], ss=3))
    lh = stone.bevel(leaves, width=5, rise=4.0)
    ld = np.clip(lambert(lh, 1.2), 0, None)
    lcol = rgb(PALETTE["moss"]) * (0.45 + 0.75 * ld)[..., None]
    lsh = blur(np.roll(np.roll(leaves, 5, 0), 6, 1), 4.0)
    img = img * (1.0 - 0.45 * lsh * (1 - leaves))[..., None]
    img = mix(img, lcol, leaves)
    return img


def developer_screen():
    seed = 4401
    rng = np.random.default_rng(seed)
    sl = 0.5 + 0.06 * noise.fbm(H, W, 200, octaves=6, seed=rng) + 0.01 * noise.grain(H, W, rng)
    img = ramp(sl, [(0.0, "#0c0c0e"), (0.5, "#1a1a1d"), (1.0, "#29282a")])
    glow = radial(*px(0, 160), 900, squash=0.8)
    img = img * (0.75 + 0.9 * glow)[..., None] + 0.05 * glow[..., None] * rgb(PALETTE["amber"])
    cx, cy = px(0, 130)
    img = studio_mark(img, cx, cy, 82.0, seed + 1)
    # studio name: pale stone letters, softly bevelled
    name, _ = text.text_mask("MALLET & MOSS", text.SERIF_BOLD, 92, W / 2.0, px(0, -125)[1], tracking=0.14)
    nh = stone.bevel(name, width=3, rise=2.5)
    nd = np.clip(lambert(nh, 1.0), 0, None)
    ncol = stone.dressed_stone(2) * 1.25 * (0.55 + 0.6 * nd)[..., None]
    sh = blur(np.roll(np.roll(name, 4, 0), 5, 1), 4.0)
    img = img * (1.0 - 0.6 * sh * (1 - name))[..., None]
    img = mix(img, ncol, name)
    sub, box = text.text_mask("STUDIO", text.SANS, 34, W / 2.0, px(0, -205)[1], tracking=0.7)
    img = mix(img, rgb(PALETTE["amber"]), 0.95 * sub)
    ry = (box[1] + box[3]) / 2.0
    for xa, xb in ((box[0] - 150, box[0] - 30), (box[2] + 30, box[2] + 150)):
        rule = rect_mask(xa, ry - 1, xb, ry + 1)
        img = mix(img, rgb(PALETTE["amber"]), 0.7 * rule)
    img = img * vignette(strength=0.5)[..., None]
    return img


def highlights():
    """256 x 64 RGBA overlays: a soft green glow bar and a fully transparent twin."""
    w, h = 256, 64
    yy = (np.arange(h, dtype=np.float32)[:, None] - (h - 1) / 2.0) / (h / 2.0)
    xx = (np.arange(w, dtype=np.float32)[None, :] - (w - 1) / 2.0) / (w / 2.0)
    # rounded-rectangle distance, soft edges all round
    ax, ay = np.abs(xx) * w / 2.0, np.abs(yy) * h / 2.0
    qx, qy = np.maximum(ax - (w / 2.0 - 28), 0), np.maximum(ay - (h / 2.0 - 28), 0)
    d = np.sqrt(qx * qx + qy * qy) / 26.0          # 0 inside the bar's core, 1 at the rim
    glow = np.clip(1.0 - d, 0, 1) ** 2.2
    core = np.exp(-(yy / 0.45) ** 2) * np.clip(1.0 - 1.3 * d, 0, 1)
    ring = np.exp(-((d - 0.35) / 0.18) ** 2)          # brighter edge, like light on a rim
    alpha = np.clip(0.30 * glow + 0.18 * core + 0.22 * ring * glow, 0, 1)
    col = np.empty((h, w, 3), np.float32)
    col[..., 0] = 0.35 + 0.40 * core
    col[..., 1] = 0.88 + 0.12 * core
    col[..., 2] = 0.38 + 0.35 * core
    green = np.dstack([col, alpha]).astype(np.float32)
    green = (np.clip(green, 0, 1) * 255 + 0.5).astype(np.uint8)
    none = np.zeros((h, w, 4), np.uint8)
    return green, none
