#!/usr/bin/python3
"""Bake the Comic Neue bitmap fonts the GUI loads as Irrlicht XML fonts.

Writes font_comic_{16,20,24}.xml plus one RGBA page each (font_comic_N_0.png)
into --out.  Glyphs are white with coverage in alpha, because the engine tints
a glyph by multiplying it with the text colour.
"""

import argparse
import glob
import os
import sys
from xml.sax.saxutils import escape

from PIL import Image, ImageDraw, ImageFont

SIZES = (16, 20, 24)
FIRST, LAST = 32, 126
# Gap between glyph cells so bilinear sampling never picks up a neighbour.
PAD = 2
FONT_GLOBS = (
    "/usr/share/fonts/**/ComicNeue-Bold.otf",
    "/usr/share/fonts/**/ComicNeue-Bold.ttf",
    "/usr/share/fonts/**/ComicNeue-Regular.otf",
    "/usr/share/fonts/**/ComicNeue-Regular.ttf",
)


def find_font():
    # Bold first: the regular weight gets too thin on dark-grey buttons at 16px.
    for pattern in FONT_GLOBS:
        hits = sorted(glob.glob(pattern, recursive=True))
        if hits:
            return hits[0]
    sys.exit("make_fonts: Comic Neue not found under /usr/share/fonts "
             "(install fonts-comic-neue)")


def ink_box(font, ch):
    """Exact ink extent relative to (origin x, ascender line).

    font.getbbox() clamps the left edge to the pen origin and so hides the
    left side bearing; rendering and scanning the pixels does not.
    """
    margin = font.size
    probe = Image.new("L", (4 * font.size, 4 * font.size), 0)
    ImageDraw.Draw(probe).text((margin, margin), ch, font=font, fill=255)
    box = probe.getbbox()
    if box is None:
        return 0, 0, 0, 0
    return tuple(v - margin for v in box)


def measure(font):
    """Per-glyph layout: ink box, underhang, overhang, plus common cell band."""
    ascent, descent = font.getmetrics()
    glyphs = []
    for code in range(FIRST, LAST + 1):
        ch = chr(code)
        left, top, right, bottom = ink_box(font, ch)
        advance = int(round(font.getlength(ch)))
        if right <= left:  # blank glyph (space): a cell as wide as its advance
            left, right = 0, max(advance, 1)
            top = bottom = 0
        width = right - left
        glyphs.append({"ch": ch, "left": left, "top": top, "bottom": bottom,
                       "width": width, "u": left,
                       "o": advance - left - width})
    # Every cell spans the same band so glyphs share one baseline when the
    # engine stacks them by rectangle top; widen it if some ink pokes out.
    band_top = min(0, min(g["top"] for g in glyphs))
    band_bottom = max(ascent + descent, max(g["bottom"] for g in glyphs))
    return glyphs, band_top, band_bottom - band_top


def pack(glyphs, height):
    """Shelf-pack cells into the smallest power-of-two page that fits."""
    best = None
    for page_w in (64, 128, 256, 512, 1024):
        x, y = PAD, PAD
        spots = []
        for g in glyphs:
            if x + g["width"] + PAD > page_w:
                x, y = PAD, y + height + PAD
            spots.append((x, y))
            x += g["width"] + PAD
        used_h = y + height + PAD
        page_h = 1
        while page_h < used_h:
            page_h *= 2
        if any(g["width"] + 2 * PAD > page_w for g in glyphs):
            continue
        key = (page_w * page_h, abs(page_w - page_h))
        if best is None or key < best[0]:
            best = (key, page_w, page_h, spots)
    return best[1], best[2], best[3]


def bake(font_path, size, out_dir):
    name = "font_comic_%d" % size
    font = ImageFont.truetype(font_path, size)
    glyphs, band_top, height = measure(font)
    page_w, page_h, spots = pack(glyphs, height)

    coverage = Image.new("L", (page_w, page_h), 0)
    draw = ImageDraw.Draw(coverage)
    lines = []
    for g, (x, y) in zip(glyphs, spots):
        if g["ch"] != " ":
            # Shift so the ink's left edge lands on x and the ascender line
            # sits band_top below the cell top.
            draw.text((x - g["left"], y - band_top), g["ch"], font=font,
                      fill=255)
        rect = "%d, %d, %d, %d" % (x, y, x + g["width"], y + height)
        lines.append('  <c c="%s" r="%s" u="%d" o="%d" i="0" />'
                     % (escape(g["ch"], {'"': "&quot;", "'": "&apos;"}),
                        rect, g["u"], g["o"]))

    # White everywhere, even under zero alpha, so filtered edges stay white
    # instead of fading towards black.
    page = Image.new("RGBA", (page_w, page_h), (255, 255, 255, 0))
    page.putalpha(coverage)
    page.save(os.path.join(out_dir, name + "_0.png"), optimize=True)

    xml = ['<?xml version="1.0"?>',
           '<font type="bitmap">',
           '  <Texture index="0" filename="%s_0.png" hasAlpha="true" />' % name]
    xml += lines
    xml.append("</font>")
    with open(os.path.join(out_dir, name + ".xml"), "w", encoding="ascii",
              newline="\n") as f:
        f.write("\n".join(xml) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="output directory")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    font_path = find_font()
    for size in SIZES:
        bake(font_path, size, args.out)


if __name__ == "__main__":
    main()
