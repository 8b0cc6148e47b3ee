#!/usr/bin/python3
"""Keyboard focus does not outlive a screen: after "Music On" is clicked and
the panel left, Space and Return on the menu must not toggle the hidden box
(in either state), and after "Start" or "Options" was clicked and left with
Escape, Space on the menu must not open that screen again. A close request on the options
panel ends the game with status 0, and the log reports nothing wrong."""
import re
import sys
import time

import numpy as np

from qs_check import check, wait_until
from qs_flows import park, park_and_shoot, parse_args, reach_title, run_flows, session
from qs_geometry import DONE_Y, MENU_BUTTONS, MUSIC_ON_Y
from qs_screens import button_box, changed_pixels, crop_box, face_share, gold_pixels

# Log lines that would mean something went wrong behind a good-looking screen.
BAD_LOG = re.compile(r"error|fail|could not|cannot|missing|not found|exception", re.IGNORECASE)


def button_up(s, y):
    return face_share(s, s.window_shot(), y) > 0.5


def box_crop(s, shot):
    return crop_box(shot, button_box(s, MUSIC_ON_Y, widen=1.2))


def open_options(s):
    s.click_plane(0, MENU_BUTTONS["Options"])
    park(s)
    wait_until(lambda: button_up(s, DONE_Y), 15, what="the options panel")
    return park_and_shoot(s)


def back_to_menu(s, how):
    if how == "Done":
        s.click_plane(0, DONE_Y)
    else:
        s.key(how)
    park(s)
    wait_until(lambda: button_up(s, MENU_BUTTONS["Start"]), 15,
               what="the menu after %s" % how)
    return park_and_shoot(s)


def toggle(s, expect_ticked):
    s.click_plane(0, MUSIC_ON_Y)
    park(s)
    want = "ticked" if expect_ticked else "unticked"
    wait_until(lambda: (gold_pixels(box_crop(s, s.window_shot())) > 8) == expect_ticked, 10,
               what="the Music On box to become %s" % want)
    return box_crop(s, park_and_shoot(s))


def press_on_menu(s, menu, key):
    """A key tap on the menu: it may not change anything visible."""
    s.key(key)
    time.sleep(0.8)
    after = park_and_shoot(s)
    check(changed_pixels(after, menu) == 0, "%s on the menu changed the screen" % key)


def same_look(a, b):
    return a.shape == b.shape and int(np.abs(a.astype(np.int16) - b.astype(np.int16)).max()) <= 24


def flow_focus_trap(args, size):
    with session(args, size) as s:
        reach_title(s)
        s.key("space")
        s.wait_backdrop("menu", 15)
        park_and_shoot(s)

        ticked = box_crop(s, open_options(s))
        check(gold_pixels(ticked) > 8, "the Music On box is not ticked at first")
        looks = {True: ticked}
        state = True
        # Each round works the box (so it holds the focus unless the game
        # clears it), leaves the panel, taps a key on the menu and comes back.
        # One key per round: Space and Return both toggle, so two would cancel.
        for leave, key in (("Done", "space"), ("Escape", "space"), ("Escape", "Return")):
            state = not state
            look = toggle(s, expect_ticked=state)
            looks.setdefault(state, look)
            check(same_look(look, looks[state]), "the box %s does not look as before"
                  % ("ticked" if state else "unticked"))
            menu = back_to_menu(s, leave)
            press_on_menu(s, menu, key)
            again = box_crop(s, open_options(s))
            check((gold_pixels(again) > 8) == state and same_look(again, looks[state]),
                  "%s on the menu (after leaving the options by %s) toggled the hidden Music On box"
                  % (key, leave))

        # A clicked button keeps the keyboard focus: back on the menu, Space
        # must not work "Start" or "Options" again unseen.
        back_to_menu(s, "Escape")
        for button, screen_open in (("Start", lambda: s.wait_backdrop("game", 15)),
                                    ("Options", lambda: wait_until(lambda: button_up(s, DONE_Y), 15,
                                                                   what="the options panel"))):
            s.click_plane(0, MENU_BUTTONS[button])
            screen_open()
            menu = back_to_menu(s, "Escape")
            press_on_menu(s, menu, "space")
        open_options(s)

        s.close_request()
        status = s.wait_exit(30)
        check(status == 0, "a close request on the options panel ended the game with status %s" % status)
        log = s.log()
    check("BASS was successfully initialized" in log, "the sound did not start; log:\n" + log)
    bad = [line for line in log.splitlines() if BAD_LOG.search(line)]
    check(not bad, "the game log reports problems: %s" % bad)


def main():
    args = parse_args(__doc__)
    return run_flows(args, [flow_focus_trap])


if __name__ == "__main__":
    sys.exit(main())
