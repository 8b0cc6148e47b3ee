#!/usr/bin/python3
"""The picture follows the window's size: a window resized under the game
(here by another client, with no window manager) shows, on every screen,
exactly what a game started at the new size shows, on both renderers; what
the player did (the screen, the tick) stays."""
import sys

import numpy as np

from qs_check import E2EFailure, check, wait_until
from qs_flows import park, parse_args, reach_title, run_flows, session
from qs_geometry import MENU_BUTTONS, MUSIC_ON_Y
from qs_screens import button_box, changed_pixels
from qs_session import settings_text

SCREEN = (1920, 1200)
# From, to, the screen the resize comes on, the renderer. Across display
# classes (font, checkmark) and aspect bands (how far the plane stands back).
CASES = [
    ((1024, 768), (1280, 720), "menu", "software"),
    ((1280, 720), (800, 600), "options", "software"),
    ((800, 600), (1680, 1050), "sheet", "software"),
    ((1024, 768), (1280, 720), "options", "opengl"),
]


def to_screen(s, screen, untick):
    s.key("space")
    s.wait_backdrop("menu", 15)
    if screen == "options":
        s.click_plane(0, MENU_BUTTONS["Options"])
        box = button_box(s, MUSIC_ON_Y)
        wait_until(lambda: changed_pixels(s.window_shot(box), np.zeros_like(s.window_shot(box))) > 50, 10, 0.05,
                   "the options panel")
        if untick:
            s.click_plane(0, MUSIC_ON_Y)
    elif screen == "sheet":
        s.click_plane(0, MENU_BUTTONS["Start"])
        s.wait_backdrop("game", 15)
    park(s)


def game_at(args, size, driver):
    return session(args, SCREEN, settings=settings_text(*size, driver=driver), expect_size=size)


def make_flow(start, end, screen, driver):
    def flow(args, _):
        with game_at(args, end, driver) as fresh:
            reach_title(fresh)
            to_screen(fresh, screen, untick=True)
            wanted = fresh.wait_stable()
            fresh.close_request()
            check(fresh.wait_exit(30) == 0, "the game started at the new size did not end with status 0")
        with game_at(args, start, driver) as s:
            reach_title(s)
            to_screen(s, screen, untick=True)
            s.wait_stable()
            # At the screen's corner, so that the grown window stays whole on it.
            s.xdotool("windowmove", "--sync", str(s.window), "0", "0")
            s.xdotool("windowsize", "--sync", str(s.window), str(end[0]), str(end[1]))
            wait_until(lambda: tuple(s.window_geometry()[2:]) == end, 10, 0.05, "the window at its new size")
            s.origin, s.size = (0, 0), end
            try:
                wait_until(lambda: np.array_equal(s.window_shot(), wanted), 10, 0.05, "the picture")
            except E2EFailure:
                raise E2EFailure("the window resized to %dx%d differs from a game started at that size in %d "
                                 "pixels" % (end + (changed_pixels(s.window_shot(), wanted),)))
            s.close_request()
            check(s.wait_exit(30) == 0, "the resized game did not end with status 0")
    flow.__name__ = "flow_%dx%d_to_%dx%d_on_%s_%s" % (start + end + (screen, driver))
    flow.screen = None
    return flow


if __name__ == "__main__":
    sys.exit(run_flows(parse_args(__doc__), [make_flow(*case) for case in CASES]))
