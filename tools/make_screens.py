#!/usr/bin/python3
"""Paints Quarrystone's screen images.

Usage: /usr/bin/python3 tools/make_screens.py --out DIR

Writes into DIR (created if missing):
  developer_screen.png, title_screen.png, menu_screen.png, game_screen.png
      full-window backdrops, painted at 1920 x 1200 (16:10, one pixel per
      plane unit) and resampled (Lanczos) to 2048 x 2048 for the engine's
      power-of-two textures; the plane's UVs stretch them back to 16:10.
  highlight_green.png, highlight_none.png
      256 x 64 RGBA overlays: a soft green glow bar and its transparent twin.

Everything is procedural and seeded, so two runs give identical files.
Needs Debian's python3-numpy, python3-pil and fonts-urw-base35.
"""
import argparse
import os
import sys
import time


from PIL import Image

from art import screens
from art.shade import to_uint8

TEXTURE_SIZE = (2048, 2048)

BACKDROPS = [
    ("developer_screen", "developer_screen"),
    ("title_screen", "title_screen"),
    ("menu_screen", "menu_screen"),
    ("game_screen", "game_screen"),
]


def save_png(im, path):
    # Fixed settings and no metadata (no timestamps) keep the bytes reproducible.
    im.save(path, format="PNG", compress_level=3)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", required=True, help="output directory")
    ap.add_argument("--only", nargs="*", help="paint only these images (by name)")
    ap.add_argument("--canvas", action="store_true",
                    help="also save the unresampled 1920x1200 canvases as NAME_canvas.png")
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)

    for name, fn in BACKDROPS:
        if args.only and name not in args.only:
            continue
        t0 = time.time()
        canvas = Image.fromarray(to_uint8(getattr(screens, fn)()), "RGB")
        if args.canvas:
            save_png(canvas, os.path.join(args.out, name + "_canvas.png"))
        square = canvas.resize(TEXTURE_SIZE, Image.LANCZOS)
        save_png(square, os.path.join(args.out, name + ".png"))
        print(f"  {name}.png  ({time.time() - t0:.1f} s)")

    if not args.only or "highlight_green" in args.only or "highlight_none" in args.only:
        green, none = screens.highlights()
        save_png(Image.fromarray(green, "RGBA"), os.path.join(args.out, "highlight_green.png"))
        save_png(Image.fromarray(none, "RGBA"), os.path.join(args.out, "highlight_none.png"))
        print("  highlight_green.png, highlight_none.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
