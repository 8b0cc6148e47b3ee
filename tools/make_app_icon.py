#!/usr/bin/python3
"""Draw the application icon into a hicolor tree under --out:
48x48/apps/NAME.png, 128x128/apps/NAME.png and scalable/apps/NAME.svg; or,
with --window-icon-source, the C++ source of the icon the game puts on its
own window (_NET_WM_ICON data at the sizes of src/desktop/window_icon.h),
compiled into the game so that the window has it from its first map.

The studio mark in small: a cut sandstone block seen from above a corner,
a green sprig growing from its top face, on a dark slate ring. One list of
shapes in a 128-unit square feeds both the PNGs (drawn SS times larger with
PIL and scaled down, which keeps the small size smooth) and the SVG.
"""

import argparse
import math
import os
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw

import game_sources

UNITS = 128.0
PNG_SIZES = (48, 128)  # the desktop entry's icons, beside the scalable one
SS = 8

SLATE_RIM = "#3b3e46"
SLATE = "#23252b"
HOLLOW = "#141519"
SHADOW = "#0b0c0f"
SAND_TOP = "#e8cc98"
SAND_LEFT = "#c8995c"
SAND_RIGHT = "#8c6236"
SAND_EDGE = "#4a3420"
DRILL = "#a67a46"
MOSS = "#7fa64a"
MOSS_DARK = "#3f5a24"


def leaf(x, y, length, width, degrees, n=16):
    """A pointed leaf from (x, y) along the given angle (y down)."""
    up, down = [], []
    for i in range(n + 1):
        t = i / n
        half = width * math.sin(math.pi * t) ** 0.9 * (1 - 0.25 * t)
        up.append((length * t, -half))
        down.append((length * t, half))
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return [(x + u * c - v * s, y + u * s + v * c) for u, v in up + down[::-1]]


def shapes():
    """[(kind, points or circle, fill, stroke, stroke width)] back to front."""
    cx, cy, a, k = 64.0, 72.0, 30.0, 0.866
    top, ul, ur, c = (cx, cy - a), (cx - k * a, cy - a / 2), (cx + k * a, cy - a / 2), (cx, cy)
    ll, lr, b = (cx - k * a, cy + a / 2), (cx + k * a, cy + a / 2), (cx, cy + a)
    out = [
        ("circle", (64.0, 64.0, 62.0), SLATE_RIM, None, 0),
        ("circle", (64.0, 64.0, 58.0), SLATE, None, 0),
        ("circle", (64.0, 64.0, 50.0), HOLLOW, None, 0),
        ("polygon", [(x + 4, y + 4) for x, y in (top, ur, lr, b, ll, ul)], SHADOW, None, 0),
        ("polygon", [top, ur, c, ul], SAND_TOP, SAND_EDGE, 1.6),
        ("polygon", [ul, c, b, ll], SAND_LEFT, SAND_EDGE, 1.6),
        ("polygon", [c, ur, lr, b], SAND_RIGHT, SAND_EDGE, 1.6),
    ]
    # Drill traces down the split face, as on the quarry's cut blocks.
    for x in (cx - 0.7 * k * a, cx - 0.4 * k * a, cx - 0.1 * k * a):
        y0 = ul[1] + (x - ul[0]) * (c[1] - ul[1]) / (c[0] - ul[0])
        out.append(("line", [(x, y0 + 4), (x, y0 + a - 4)], None, DRILL, 1.4))
    # The sprig grows from the middle of the top face.
    base = (cx + 1.5, cy - 0.45 * a)
    stem = [(base[0] + 1.2 * math.sin(t * 3), base[1] - t * 24) for t in (i / 8 for i in range(9))]
    tip, mid = stem[-1], stem[4]
    out.append(("line", stem, None, MOSS_DARK, 3.0))
    out.append(("polygon", leaf(tip[0], tip[1], 20, 6.5, -28), MOSS, MOSS_DARK, 1.2))
    out.append(("polygon", leaf(mid[0], mid[1], 15, 5.0, -150), MOSS, MOSS_DARK, 1.2))
    out.append(("polygon", leaf(tip[0], tip[1], 9, 3.2, -100), MOSS, MOSS_DARK, 1.0))
    return out


def draw_png(size):
    scale = size * SS / UNITS
    big = Image.new("RGBA", (size * SS, size * SS), (0, 0, 0, 0))
    pen = ImageDraw.Draw(big)
    for kind, geometry, fill, stroke, width in shapes():
        if kind == "circle":
            x, y, r = (v * scale for v in geometry)
            pen.ellipse((x - r, y - r, x + r, y + r), fill=fill)
            continue
        points = [(x * scale, y * scale) for x, y in geometry]
        if kind == "polygon":
            pen.polygon(points, fill=fill)
            points = points + points[:1]
        if stroke:
            pen.line(points, fill=stroke, width=max(1, round(width * scale)), joint="curve")
    return big.resize((size, size), Image.LANCZOS)


def svg_document():
    svg = ET.Element("svg", {
        "xmlns": "http://www.w3.org/2000/svg", "version": "1.1",
        "width": "128", "height": "128", "viewBox": "0 0 128 128"})
    ET.SubElement(svg, "title").text = game_sources.game_title()
    for kind, geometry, fill, stroke, width in shapes():
        if kind == "circle":
            x, y, r = geometry
            ET.SubElement(svg, "circle", {"cx": "%g" % x, "cy": "%g" % y, "r": "%g" % r, "fill": fill})
            continue
        attrs = {"points": " ".join("%.2f,%.2f" % p for p in geometry),
                 "fill": fill or "none", "stroke-linejoin": "round", "stroke-linecap": "round"}
        if stroke:
            attrs.update({"stroke": stroke, "stroke-width": "%g" % width})
        ET.SubElement(svg, "polygon" if kind == "polygon" else "polyline", attrs)
    ET.indent(svg)
    return ET.ElementTree(svg)


def net_wm_icon(size):
    """_NET_WM_ICON data of one size: width, height, then ARGB row by row."""
    values = [size, size]
    for r, g, b, a in draw_png(size).getdata():
        values.append((a << 24) | (r << 16) | (g << 8) | b)
    return values


def write_window_icon_source(path):
    values = []
    for size in game_sources.window_icon_sizes():
        values += net_wm_icon(size)
    rows = ",\n".join("    " + ", ".join("0x%08X" % v for v in values[i:i + 8]) for i in range(0, len(values), 8))
    text = ("// Drawn by tools/make_app_icon.py at build time.\n"
            "#include \"desktop/window_icon.h\"\n\n"
            "const unsigned long WindowIconData[] = {\n%s};\n"
            "const std::size_t WindowIconDataLength = sizeof WindowIconData / sizeof WindowIconData[0];\n" % rows)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", help="root of the hicolor tree to write")
    ap.add_argument("--name", help="icon name (the application id)")
    ap.add_argument("--window-icon-source", metavar="FILE", help="write only the window icon's C++ source")
    args = ap.parse_args()
    if args.window_icon_source:
        write_window_icon_source(args.window_icon_source)
        return
    if not (args.out and args.name):
        ap.error("--out and --name are required without --window-icon-source")
    for size in PNG_SIZES:
        folder = os.path.join(args.out, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        draw_png(size).save(os.path.join(folder, args.name + ".png"), optimize=True)
    folder = os.path.join(args.out, "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    svg_document().write(os.path.join(folder, args.name + ".svg"), encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main()
