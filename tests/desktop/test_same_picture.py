#!/usr/bin/python3
"""Drawing only what changed shows what drawing every frame whole shows. The
same input goes to the game as it plays (frames on change: the backdrop
kept, only the changed part sent through shared memory, the title's two
pictures kept on the server), to the same game on an X server without
shared memory (the parts sent through the connection), and to the game
with `frame_limit 0` (the engine's whole frame every turn), each under
openbox with no compositor, and the window's pixels are compared after
every step: the prompt's blink phases (kept ones among them), a hover, a
press held and its release, clicks, every step of the focus ring on the
menu and the options panel, a tick and an untick, every screen
change, a window laid over part of the game and taken away again (with the
ring shown), and full-screen and back (a new size, and the old one again)."""
import sys

import numpy as np

from qs_check import check, wait_until
from qs_desktop import DesktopSession
from qs_flows import park, parse_args, run_flows
from qs_geometry import MENU_BUTTONS, MUSIC_ON_Y
from qs_screens import changed_pixels
from qs_session import Cover, Xvfb, settings_text, xvfb_of

SCREEN = (1280, 800)
WINDOW = (1024, 640)
# Blinks watched on the title: the first two phases are drawn, the rest
# come from kept frames.
BLINK_CHANGES = 5
SHOW_NOTHING_NEW = {"Start hovered", "menu with its ring uncovered", "sheet uncovered"}
NO_SHM_LINE = "The X server offers no shared memory; frames go through the connection"


def blink_phases(s):
    """The title's pictures over BLINK_CHANGES blinks, in the order they
    showed."""
    pictures = [s.window_shot()]

    def next_picture():
        shot = s.window_shot()
        return None if np.array_equal(shot, pictures[-1]) else shot
    for _ in range(BLINK_CHANGES):
        pictures.append(wait_until(next_picture, 10, 0.02, "the prompt's next blink"))
    return pictures


def play(args, extra, x_server=Xvfb):
    """Walks the game through every step; returns ([(step, window pixels)],
    the title's pictures, the game's log)."""
    settings = settings_text(*WINDOW, extra=extra)
    shots = []
    with DesktopSession(args.game_dir, args.assets_dir, screen=SCREEN, settings=settings,
                        keep_dir=args.keep, expect_size=WINDOW, x_server=x_server) as s:
        s.start_openbox()
        s.start()
        s.wait_backdrop("title", 60)
        title = blink_phases(s)
        s.key("space")
        s.wait_backdrop("menu", 15, "the menu after Space")

        def shot(step):
            # A step that shows something new is waited for, so that a busy
            # machine cannot pass off the picture before it as the step's.
            if shots and step not in SHOW_NOTHING_NEW:
                before = shots[-1][1]
                wait_until(lambda: not np.array_equal(s.window_shot(), before), 15, 0.02, "a change at %s" % step)
            shots.append((step, s.wait_stable()))

        def button(y):
            return s.point(0, y)

        def keys(*names):
            for name in names:
                s.key(name)
                shot(name)

        def uncover(step):
            w, h = s.size
            cover = Cover(s, (w // 5, h // 5, w // 2, h // 2))
            cover.show()
            cover.remove()
            shot(step)

        def switch_fullscreen(step, size):
            s.key("F11")
            wait_until(lambda: tuple(s.window_geometry()[2:]) == size, 20, 0.05, "the window at %dx%d" % size)
            s.use_window_size()
            s.wait_backdrop("game", 15, "the sheet at %dx%d" % size)
            park(s)
            shot(step)

        park(s)
        shot("menu")
        keys("Tab", "Tab", "Tab", "Tab", "shift+Tab", "Down", "Up")
        uncover("menu with its ring uncovered")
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
        keys("Tab", "Tab", "shift+Tab", "space")
        s.key("Escape")
        shot("menu after Escape")
        s.click(*button(MENU_BUTTONS["Start"]))
        s.wait_backdrop("game", 15, "the sheet after Start")
        park(s)
        shot("sheet")
        uncover("sheet uncovered")
        switch_fullscreen("sheet full-screen", SCREEN)
        switch_fullscreen("sheet in a window again", WINDOW)
        s.key("Escape")
        s.wait_backdrop("menu", 15, "the menu after the sheet")
        shot("menu after the sheet")
        s.close_request()
        check(s.wait_exit(30) == 0, "the game did not end with status 0")
        log = s.log()
    return shots, title, log


def distinct(pictures):
    found = []
    for picture in pictures:
        if not any(np.array_equal(picture, seen) for seen in found):
            found.append(picture)
    return found


def flow_same_picture(args, _):
    every_turn, every_turn_title, _ = play(args, "frame_limit 0\n")
    wanted_title = distinct(every_turn_title)
    check(len(wanted_title) == 2, "drawing every turn, the title showed %d pictures, not the prompt's two phases" % (
        len(wanted_title)))
    # The steps themselves must show something: a walk where nothing reacts
    # would compare equal too. Uncovering changes nothing by itself, nor
    # does the pointer over a button.
    unchanged = [step for (_, a), (step, b) in zip(every_turn, every_turn[1:])
                 if np.array_equal(a, b) and step not in SHOW_NOTHING_NEW]
    check(not unchanged, "steps that changed nothing: %s" % ", ".join(unchanged))
    for name, x_server, shared in (("on change", Xvfb, True),
                                   ("on change without shared memory", xvfb_of(without=("MIT-SHM",)), False)):
        on_change, title, log = play(args, "", x_server)
        check((NO_SHM_LINE in log) != shared,
              "%s: the game's log %s the line %r" % (name, "has" if shared else "lacks", NO_SHM_LINE))
        check([step for step, _ in on_change] == [step for step, _ in every_turn], "the walks took different steps")
        differing = [step + (" (%d pixels)" % changed_pixels(a, b) if a.shape == b.shape else " (another size)")
                     for (step, a), (_, b) in zip(on_change, every_turn) if not np.array_equal(a, b)]
        wrong_blinks = [n for n, picture in enumerate(title)
                        if not any(np.array_equal(picture, wanted) for wanted in wanted_title)]
        check(not wrong_blinks, "%s: the title's pictures %s are neither of the prompt's two phases" % (
            name, wrong_blinks))
        check(not differing, "%s showed another picture at: %s" % (name, ", ".join(differing)))


flow_same_picture.screen = None

if __name__ == "__main__":
    sys.exit(run_flows(parse_args(__doc__), [flow_same_picture]))
