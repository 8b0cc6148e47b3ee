#!/usr/bin/python3
"""Draw the checkbox tick icons (checkmark_{24,32,48}.png) into --out.

The GUI draws them untinted on a dark-grey (0x3f3f3f) square, so the tick
carries its own colours: a gold body, a dark-brown rim and a soft shadow.
Everything is drawn at SS times the final size and scaled down, which is
what makes the small sizes smooth.

Each tick is drawn at the size in its name and centred on a transparent
square whose side is the next power of two: the software renderer rescales
any other texture size, which would blur the tick and change its size. The
GUI draws the icon centred in the box, so the padding does not show.
"""

import argparse
import math
import os

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SIZES = (24, 32, 48)
SS = 8
MARGIN = 1.5          # output px kept clear on every side
OUTLINE = 1.0         # output px of dark rim around the body
SHADOW = (0.8, 1.0)   # output px offset of the drop shadow
SHADOW_BLUR = 0.45    # output px sigma of the shadow softening

# Tick skeleton in a unit square (y down): short arm falls to the joint,
# long arm sweeps up to the right with a slight inward bow.
SHORT_START = (0.06, 0.50)
JOINT = (0.36, 0.86)
LONG_CTRL = (0.55, 0.42)
LONG_END = (0.96, 0.08)
# Stroke half-widths (unit square): brush-like, thickest at the joint and
# thinning towards the tip of the long arm.
R_SHORT_START = 0.085
R_JOINT = 0.115
R_LONG_END = 0.035

GOLD_TOP = (255, 222, 89)
GOLD_BOTTOM = (230, 150, 20)
RIM = (92, 52, 6)
SHADOW_RGBA = (0, 0, 0, 110)


def lerp(a, b, t):
    return a + (b - a) * t


def skeleton(steps=160):
    """(x, y, radius) samples along both arms of the tick."""
    pts = []
    n = steps // 3
    for i in range(n):
        t = i / n
        # Ease so the short arm swells quickly into the joint.
        w = math.sin(t * math.pi / 2)
        pts.append((lerp(SHORT_START[0], JOINT[0], t),
                    lerp(SHORT_START[1], JOINT[1], t),
                    lerp(R_SHORT_START, R_JOINT, w)))
    m = steps - n
    for i in range(m + 1):
        t = i / m
        a = (1 - t) ** 2
        b = 2 * (1 - t) * t
        c = t * t
        x = a * JOINT[0] + b * LONG_CTRL[0] + c * LONG_END[0]
        y = a * JOINT[1] + b * LONG_CTRL[1] + c * LONG_END[1]
        pts.append((x, y, lerp(R_JOINT, R_LONG_END, t ** 0.8)))
    return pts


def fit(pts, size):
    """Map unit-square samples into supersampled pixels inside the margin."""
    lo_x = min(x - r for x, _, r in pts)
    hi_x = max(x + r for x, _, r in pts)
    lo_y = min(y - r for _, y, r in pts)
    hi_y = max(y + r for _, y, r in pts)
    avail = size - 2 * MARGIN
    # The rim and the (blurred) shadow grow the shape by a fixed pixel
    # amount, so solve for the scale that leaves room for them.
    tail = 2 * SHADOW_BLUR
    grow_x = 2 * OUTLINE + SHADOW[0] + tail
    grow_y = 2 * OUTLINE + SHADOW[1] + tail
    scale = min((avail - grow_x) / (hi_x - lo_x),
                (avail - grow_y) / (hi_y - lo_y))
    used_w = (hi_x - lo_x) * scale + grow_x
    used_h = (hi_y - lo_y) * scale + grow_y
    off_x = (size - used_w) / 2 + OUTLINE - lo_x * scale
    off_y = (size - used_h) / 2 + OUTLINE - lo_y * scale
    return [((off_x + x * scale) * SS, (off_y + y * scale) * SS, r * scale * SS)
            for x, y, r in pts]


def stamp(pts, big, extra):
    """Union of discs along the skeleton, each grown by `extra` ss-pixels."""
    mask = Image.new("L", (big, big), 0)
    draw = ImageDraw.Draw(mask)
    for x, y, r in pts:
        rr = r + extra
        draw.ellipse((x - rr, y - rr, x + rr, y + rr), fill=255)
    return mask


def vertical_gradient(big, top, bottom):
    column = Image.new("RGB", (1, big))
    for y in range(big):
        t = y / (big - 1)
        column.putpixel((0, y), tuple(int(round(lerp(a, b, t)))
                                      for a, b in zip(top, bottom)))
    return column.resize((big, big))


def draw_tick(size):
    big = size * SS
    pts = fit(skeleton(), size)
    body = stamp(pts, big, 0)
    rim = stamp(pts, big, OUTLINE * SS)

    canvas = Image.new("RGBA", (big, big), (0, 0, 0, 0))

    shadow_alpha = rim.filter(ImageFilter.GaussianBlur(SHADOW_BLUR * SS))
    shadow_alpha = ImageChops.offset(shadow_alpha, int(SHADOW[0] * SS),
                                     int(SHADOW[1] * SS))
    shadow = Image.new("RGBA", (big, big), SHADOW_RGBA[:3] + (0,))
    shadow.putalpha(shadow_alpha.point(lambda v: v * SHADOW_RGBA[3] // 255))
    canvas.alpha_composite(shadow)

    rim_layer = Image.new("RGBA", (big, big), RIM + (0,))
    rim_layer.putalpha(rim)
    canvas.alpha_composite(rim_layer)

    fill = vertical_gradient(big, GOLD_TOP, GOLD_BOTTOM).convert("RGBA")
    # A lighter sheen on the upper-left edge of the body gives it a bit of
    # relief so it does not read as a flat sticker.
    sheen = ImageChops.subtract(
        body, ImageChops.offset(body, int(0.9 * SS), int(0.9 * SS)))
    sheen = sheen.filter(ImageFilter.GaussianBlur(0.3 * SS))
    light = Image.new("RGBA", (big, big), (255, 246, 200, 0))
    light.putalpha(sheen.point(lambda v: v * 150 // 255))
    fill.alpha_composite(light)
    fill.putalpha(body)
    canvas.alpha_composite(fill)

    # Scale in premultiplied form so the rim colour does not bleed as a dark
    # halo from fully transparent pixels.
    small = canvas.convert("RGBa").resize((size, size), Image.LANCZOS)
    small = small.convert("RGBA")
    # Lanczos rings a little; snap near-invisible alpha to a clean ground.
    alpha = small.getchannel("A").point(lambda v: 0 if v < 6 else v)
    small.putalpha(alpha)
    clean = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    clean.paste(small, (0, 0), alpha.point(lambda v: 255 if v else 0))
    return clean


def power_of_two_canvas(tick):
    """`tick` centred on the smallest power-of-two square that holds it."""
    side = 1
    while side < tick.width:
        side *= 2
    canvas = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    offset = (side - tick.width) // 2
    canvas.paste(tick, (offset, offset))
    return canvas


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="output directory")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for size in SIZES:
        power_of_two_canvas(draw_tick(size)).save(os.path.join(args.out, "checkmark_%d.png" % size),
                                                  optimize=True)


if __name__ == "__main__":
    main()
