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

import game_sources
from art import screens
from art.shade import to_uint8

TEXTURE_SIZE = (2048, 2048)

# The images the game shows, each painted by the function of its name in
# art/screens.py; the two highlights are painted together.
HIGHLIGHTS = ("highlight_green", "highlight_none")
BACKDROPS = [name for name in game_sources.screen_images().values() if name not in HIGHLIGHTS]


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

    for name in BACKDROPS:
        if args.only and name not in args.only:
            continue
        t0 = time.time()
        canvas = Image.fromarray(to_uint8(getattr(screens, name)()), "RGB")
        if args.canvas:
            save_png(canvas, os.path.join(args.out, name + "_canvas.png"))
        square = canvas.resize(TEXTURE_SIZE, Image.LANCZOS)
        save_png(square, os.path.join(args.out, name + ".png"))
        print(f"  {name}.png  ({time.time() - t0:.1f} s)")

    if not args.only or any(name in args.only for name in HIGHLIGHTS):
        for name, image in zip(HIGHLIGHTS, screens.highlights()):
            save_png(Image.fromarray(image, "RGBA"), os.path.join(args.out, name + ".png"))
        print("  " + ", ".join(name + ".png" for name in HIGHLIGHTS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
