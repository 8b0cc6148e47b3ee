"""Lettering: font lookup and text masks with letter spacing.

Fonts come from Debian packages listed in scripts/packages-run.txt
(fonts-urw-base35 for the display faces).
"""
import os
import sys

import numpy as np
from PIL import ImageFont

from .shade import W, H, _shape_mask

FONT_DIRS = {
    "fonts-urw-base35": "/usr/share/fonts/opentype/urw-base35",
    "fonts-dejavu-core": "/usr/share/fonts/truetype/dejavu",
}

# Display face for the carved game name, small caps text and captions.
SERIF_BOLD = ("fonts-urw-base35", "P052-Bold.otf")
SERIF = ("fonts-urw-base35", "P052-Roman.otf")
SANS = ("fonts-urw-base35", "URWGothic-Book.otf")
SANS_BOLD = ("fonts-urw-base35", "URWGothic-Demi.otf")

_cache = {}


def font(face, size):
    package, name = face
    path = os.path.join(FONT_DIRS[package], name)
    key = (path, size)
    if key not in _cache:
        if not os.path.isfile(path):
            sys.exit(f"make_screens: font file {path} is missing; "
                     f"install the Debian package '{package}' (apt-get install {package})")
        _cache[key] = ImageFont.truetype(path, size)
    return _cache[key]


def text_mask(text, face, size, cx, cy, tracking=0.0, w=W, h=H, ss=2):
    """Anti-aliased mask of `text`, its cap height centred on canvas (cx, cy).

    tracking -- extra space between letters, as a fraction of the font size.
    Returns (mask, (x0, y0, x1, y1)) with the ink box in canvas pixels.
    """
    f = font(face, size * ss)
    track = tracking * size * ss
    advances = [f.getlength(ch) for ch in text]
    total = sum(advances) + track * (len(text) - 1)
    top = f.getbbox("H", anchor="ls")[1]  # negative: cap height above baseline
    x_start = cx - total / (2.0 * ss)
    base = cy - top / (2.0 * ss)

    def draw(d, ox, oy, s):
        x = (x_start - ox) * s
        for ch, adv in zip(text, advances):
            d.text((x, (base - oy) * s), ch, font=f, fill=255, anchor="ls")
            x += adv + track
    bbox = (x_start - size, cy - 1.3 * size, x_start + total / ss + size, cy + 1.3 * size)
    m = _shape_mask(draw, bbox, w, h, ss)
    ys, xs = np.nonzero(m > 0.02)
    box = (int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1) if len(xs) else (0, 0, 0, 0)
    return m, box
