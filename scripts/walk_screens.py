#!/usr/bin/python3
"""Walks through every screen of Quarrystone on a private Xvfb and saves one
screenshot of each into OUTDIR: splash, title (prompt hidden), title with the
prompt, menu, options, character sheet. Ends with "Exit" and checks that the
game ends with status 0. Exits non-zero when a screen does not come in time.

    scripts/walk_screens.py OUTDIR [--size WxH] [--game-dir build/game]
"""
import argparse
import os
import sys

from PIL import Image

from qs_check import E2EFailure, check, wait_until
from qs_flows import park
from qs_geometry import DONE_Y, MENU_BUTTONS
from qs_screens import face_share, prompt_pixels
from qs_session import Session, default_game_dir


def wait_prompt(s, shown):
    def as_wanted():
        shot = s.window_shot()
        pixels = prompt_pixels(s, shot)
        return shot if (pixels > 60 if shown else pixels < 20) else None

    return wait_until(as_wanted, 10, 0.02, "the title with the prompt %s" % ("shown" if shown else "hidden"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("outdir")
    ap.add_argument("--size", default="1920x1200", help="X screen and window size, WxH")
    ap.add_argument("--game-dir", default=default_game_dir())
    ap.add_argument("--assets-dir", default=None,
                    help="generated assets (default: assets/ beside the game folder)")
    args = ap.parse_args()
    size = tuple(int(v) for v in args.size.lower().split("x"))
    game_dir = os.path.abspath(args.game_dir)
    assets_dir = args.assets_dir or os.path.join(os.path.dirname(game_dir), "assets")
    for needed in (os.path.join(game_dir, "quarrystone"), os.path.join(assets_dir, "images")):
        if not os.path.exists(needed):
            print("walk_screens: %s is missing (build the game first)" % needed, file=sys.stderr)
            return 2
    os.makedirs(args.outdir, exist_ok=True)
    saved = []

    def save(s, name, shot=None):
        path = os.path.join(args.outdir, name)
        Image.fromarray(s.window_shot() if shot is None else shot).save(path)
        saved.append(path)

    try:
        with Session(game_dir, assets_dir, screen=size) as s:
            s.start()
            save(s, "01_splash.png", s.wait_backdrop("splash", 60))
            title = s.wait_backdrop("title", 30)
            # The prompt is hidden for the title's first half second.
            if prompt_pixels(s, title) >= 20:
                title = wait_prompt(s, shown=False)
            save(s, "02_title.png", title)
            save(s, "03_title_prompt.png", wait_prompt(s, shown=True))
            s.key("space")
            s.wait_backdrop("menu", 15)
            park(s)
            save(s, "04_menu.png", s.wait_stable())
            s.click_plane(0, MENU_BUTTONS["Options"])
            park(s)
            wait_until(lambda: face_share(s, s.window_shot(), DONE_Y) > 0.5, 15, what="the options panel")
            save(s, "05_options.png", s.wait_stable())
            s.key("Escape")
            wait_until(lambda: face_share(s, s.window_shot(), MENU_BUTTONS["Start"]) > 0.5, 15,
                       what="the menu after the options")
            s.click_plane(0, MENU_BUTTONS["Start"])
            s.wait_backdrop("game", 15)
            park(s)
            save(s, "06_character_sheet.png", s.wait_stable())
            s.key("Escape")
            s.wait_backdrop("menu", 15)
            s.click_plane(0, MENU_BUTTONS["Exit"])
            status = s.wait_exit(30)
            check(status == 0, "Exit ended the game with status %s" % status)
    except E2EFailure as failure:
        print("walk_screens: FAILED: %s" % failure, file=sys.stderr)
        for path in saved:
            print(path)
        return 1
    print("Screens saved in %s:" % os.path.abspath(args.outdir))
    for path in saved:
        print("  " + path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
