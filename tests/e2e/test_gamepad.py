#!/usr/bin/python3
"""The game played by a pad shows what it shows when played by keyboard: a
virtual pad plugged into the real game (preloaded bench/pad_driver.cpp,
QS_PAD_DRIVER) walks title -> menu -> options and back with A, the D-pad and
B, and the keyboard walks it with Space, Down and Escape in another run; each
step's picture must be the same. Then, with the keyboard focus on another
window, the pad does nothing; with the focus back, it plays again; pulled
out, it leaves no line in the log."""
import os
import sys

import numpy as np

from qs_check import check, wait_until
from qs_flows import assert_unchanged, park, park_and_shoot, parse_args, reach_title, run_flows, session
from qs_pad import Pad, start_with_pad_driver
from qs_screens import changed_pixels
from qs_session import Cover

# (what the step does, the keyboard's key, the pad's button); each step
# changes the picture.
WALK = [
    ("leave the title", "space", "a"),
    ("frame Start", "Down", "dpdown"),
    ("frame Options", "Down", "dpdown"),
    ("press Options", "space", "a"),
    ("frame Music On", "Down", "dpdown"),
    ("go back to the menu", "Escape", "b"),
]


def after_change(s, before, what):
    """Waits for the picture to differ from `before`, then to settle."""
    wait_until(lambda: changed_pixels(s.window_shot(), before) > 0, 15, what="the picture to change: " + what)
    return park_and_shoot(s)


def walk(s, act):
    """Runs WALK from the title of a started game with act(step) and returns
    each step's picture."""
    shots = []
    before = s.wait_backdrop("title", 60)
    park(s)  # the pointer over the window: with no window manager the keys follow it
    for step in WALK:
        act(step)
        before = after_change(s, before, step[0])
        shots.append(before)
    return shots


def flow_pad_shows_what_the_keyboard_shows(args, size):
    with session(args, size) as s:
        reach_title(s)
        by_keyboard = walk(s, lambda step: s.key(step[1]))

    with session(args, size) as s:
        socket_path = os.path.join(s.tmp, "pad.sock")
        start_with_pad_driver(s, os.environ.get("QS_PAD_DRIVER"), socket_path)
        pad = Pad(socket_path)
        try:
            pad.plug()
            by_pad = walk(s, lambda step: pad.tap(step[2]))
            for (what, _, _), keyboard, padded in zip(WALK, by_keyboard, by_pad):
                check(np.array_equal(keyboard, padded),
                      "after '%s' the pad's picture differs from the keyboard's in %d pixels"
                      % (what, changed_pixels(keyboard, padded)))

            # The keyboard focus on another window: the pad goes nowhere.
            other = Cover(s, (0, 0, 1, 1))
            other.show()
            other.window.set_input_focus(1, 0)  # RevertToPointerRoot, CurrentTime
            other.x.sync()
            before = park_and_shoot(s)
            pad.tap("dpdown")
            pad.tap("a")
            assert_unchanged(s, before, "the pad without the keyboard focus")
            s.xdotool("windowfocus", str(s.window))
            pad.tap("dpdown")
            after_change(s, before, "the pad with the focus back")
            other.remove()

            pad.unplug()
        finally:
            pad.close()
        noise = [line for line in s.log().splitlines() if "controller" in line.lower()]
        check(not noise, "the pad left lines in the log: %s" % noise)


def main():
    args = parse_args(__doc__)
    return run_flows(args, [flow_pad_shows_what_the_keyboard_shows])


if __name__ == "__main__":
    sys.exit(main())
