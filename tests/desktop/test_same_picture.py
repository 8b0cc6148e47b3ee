#!/usr/bin/python3
"""Drawing only on change shows what drawing every frame shows. The same
input goes to the game as it plays (frames on change) and to the game with
`frame_limit 0` (a frame every turn), each under openbox with no
compositor, and the window's pixels are compared after every step: a hover,
a press held and its release, clicks, the Tab ring, a tick and an untick,
every screen change, and a window laid over part of the game and taken away
again."""
import sys

import numpy as np

from qs_check import check
from qs_desktop import DesktopSession
from qs_flows import park, parse_args, run_flows
from qs_geometry import MENU_BUTTONS, MUSIC_ON_Y
from qs_screens import changed_pixels
from qs_session import Cover, settings_text

SCREEN = (1280, 800)
WINDOW = (1024, 640)


def play(args, extra):
    """Walks the game through every step; returns [(step, window pixels)]."""
    settings = settings_text(*WINDOW, extra=extra)
    shots = []
    with DesktopSession(args.game_dir, args.assets_dir, screen=SCREEN, settings=settings,
                        keep_dir=args.keep, expect_size=WINDOW) as s:
        s.start_openbox()
        s.start()
        s.wait_backdrop("title", 60)
        s.key("space")
        s.wait_backdrop("menu", 15, "the menu after Space")

        def shot(step):
            shots.append((step, s.wait_stable()))

        def button(y):
            return s.point(0, y)

        park(s)
        shot("menu")
        s.move(*button(MENU_BUTTONS["Start"]))
        shot("Start hovered")
        s.mouse_down(*button(MENU_BUTTONS["Options"]))
        shot("Options held down")
        s.mouse_up()
        park(s)
        shot("options")
        for step in ("unticked", "ticked"):
            s.click(*button(MUSIC_ON_Y))
            park(s)
            shot(step)
        for step in ("Tab once", "Tab twice", "Shift+Tab"):
            s.key("shift+Tab" if step == "Shift+Tab" else "Tab")
            shot(step)
        s.key("Escape")
        shot("menu after Escape")
        s.click(*button(MENU_BUTTONS["Start"]))
        park(s)
        shot("sheet")
        w, h = s.size
        cover = Cover(s, (w // 5, h // 5, w // 2, h // 2))
        cover.show()
        cover.remove()
        shot("sheet uncovered")
        s.key("Escape")
        shot("menu after the sheet")
        s.close_request()
        check(s.wait_exit(30) == 0, "the game did not end with status 0")
    return shots


def flow_same_picture(args, _):
    on_change = play(args, "")
    every_turn = play(args, "frame_limit 0\n")
    check([step for step, _ in on_change] == [step for step, _ in every_turn], "the walks took different steps")
    differing = ["%s (%d pixels)" % (step, changed_pixels(a, b))
                 for (step, a), (_, b) in zip(on_change, every_turn) if not np.array_equal(a, b)]
    check(not differing, "drawing on change showed another picture at: %s" % ", ".join(differing))
    # The steps themselves must show something: a walk where nothing reacts
    # would compare equal too.
    changes = sum(1 for (_, a), (_, b) in zip(on_change, on_change[1:]) if not np.array_equal(a, b))
    check(changes >= len(on_change) - 3, "only %d of %d steps changed the picture" % (changes, len(on_change) - 1))


flow_same_picture.screen = None

if __name__ == "__main__":
    sys.exit(run_flows(parse_args(__doc__), [flow_same_picture]))
