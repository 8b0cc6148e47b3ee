#!/usr/bin/python3
"""The game played by keyboard alone: Tab rings the focused control in the
prompt's yellow, passing by the greyed "Resume"; Tab, Tab, Return on the menu
opens the options panel; Down, Up and Shift+Tab walk the panel's controls,
wrapping; Space on the focused "Music On" unticks it; Escape goes back, and
Shift+Tab, Up, Up, Return on the menu ends the game with status 0."""
import sys

import numpy as np

from qs_check import E2EFailure, check, wait_until
from qs_flows import park, park_and_shoot, parse_args, reach_title, run_flows, session
from qs_geometry import DONE_Y, MENU_BUTTONS, MUSIC_ON_Y, letter_x_size
from qs_screens import band_box, button_box, colour_mask, crop_box, gold_pixels

MENU = ["Start", "Resume", "Options", "Exit"]


def ring_yellow(crop):
    """The frame's pure yellow (the tick's gold is darker and never this)."""
    r, g, b = (crop[:, :, i].astype(np.int16) for i in range(3))
    return (r > 235) & (g > 235) & (b < 40)


def band(s, y):
    """A full-width band around the control at plane height y, tall enough for
    a ring just outside it; bands of neighbouring controls do not overlap."""
    _, lh = letter_x_size(*s.size)
    _, cy = s.point(0, y)
    return band_box(s.size, cy, 1.6 * lh)


def ringed(s, shot, base, controls):
    """The controls (name -> plane y) that show new frame-yellow pixels
    compared with `base`, the same screen with nothing focused."""
    found = []
    for name, y in controls.items():
        box = band(s, y)
        fresh = ring_yellow(crop_box(shot, box)) & ~ring_yellow(crop_box(base, box))
        if int(fresh.sum()) > 40:
            found.append(name)
    return found


def focus_after(s, key, base, controls, expected):
    """Taps `key` and waits for exactly `expected` to be ringed; returns the shot."""
    s.key(key)
    state = {}

    def shows():
        shot = s.window_shot()
        state["ringed"] = ringed(s, shot, base, controls)
        return shot if state["ringed"] == [expected] else None

    try:
        return wait_until(shows, 15, what="%s to ring %s" % (key, expected))
    except E2EFailure:
        raise E2EFailure("after %s the ringed controls are %s, not [%r]" % (key, state.get("ringed"), expected))


def tick_pixels(s, shot):
    crop = crop_box(shot, button_box(s, MUSIC_ON_Y, widen=1.2))
    return gold_pixels(crop) - int(ring_yellow(crop).sum())


def flow_keyboard_focus(args, size):
    with session(args, size) as s:
        reach_title(s)
        park(s)  # the pointer over the window, so keys reach it
        s.key("space")
        s.wait_backdrop("menu", 15)
        menu = park_and_shoot(s)
        controls = {name: MENU_BUTTONS[name] for name in MENU}
        check(ringed(s, menu, menu, controls) == [], "a control is ringed before any key")

        # Tab from nothing: the first control, then past the greyed Resume.
        focus_after(s, "Tab", menu, controls, "Start")
        focus_after(s, "Tab", menu, controls, "Options")
        s.key("Return")
        wait_until(lambda: s.backdrop() == "menu" and ringed(s, s.window_shot(), menu, controls) == [] and
                   colour_mask(crop_box(s.window_shot(), button_box(s, DONE_Y, widen=0.8)),
                                   (0x3F, 0x3F, 0x3F), 24).mean() > 0.5, 15, what="the options panel after Return")
        options = park_and_shoot(s)
        panel = {"Music On": MUSIC_ON_Y, "Done": DONE_Y}
        check(ringed(s, options, options, panel) == [], "a control of the options panel is ringed on arrival")
        ticked = tick_pixels(s, options)
        check(ticked > 8, "the Music On box is not ticked at first")

        focus_after(s, "Down", options, panel, "Music On")
        focus_after(s, "Up", options, panel, "Done")
        focus_after(s, "shift+Tab", options, panel, "Music On")
        s.key("space")
        shot = wait_until(lambda: (lambda shot: shot if tick_pixels(s, shot) <= 8 else None)(s.window_shot()),
                          15, what="Space to untick the focused Music On box")
        check(ringed(s, shot, options, panel) == ["Music On"], "the frame left Music On when it was pressed")

        s.key("Escape")
        wait_until(lambda: colour_mask(crop_box(s.window_shot(), button_box(s, MENU_BUTTONS["Start"],
                                                                            widen=0.8)),
                                           (0x3F, 0x3F, 0x3F), 24).mean() > 0.5, 15, what="the menu after Escape")
        back = park_and_shoot(s)
        check(ringed(s, back, menu, controls) == [], "a menu control is ringed on returning to the menu")
        focus_after(s, "shift+Tab", menu, controls, "Exit")
        focus_after(s, "Up", menu, controls, "Options")
        focus_after(s, "Up", menu, controls, "Start")
        focus_after(s, "Up", menu, controls, "Exit")
        s.key("Return")
        status = s.wait_exit(30)
        check(status == 0, "Return on Exit ended the game with status %s" % status)
        unknown = [line for line in s.log().splitlines() if "not found" in line or "No such X11Key" in line]
        check(not unknown, "the engine did not know a key: %s" % unknown)


def main():
    args = parse_args(__doc__)
    return run_flows(args, [flow_keyboard_focus])


if __name__ == "__main__":
    sys.exit(main())
