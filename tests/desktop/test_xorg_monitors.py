#!/usr/bin/python3
"""The game on a real Xorg server (dummy driver) with one monitor and with
two of different sizes, where the engine's own full-screen would switch the
video mode through XFree86-VidMode. Full-screen covers exactly the primary
monitor, no panel or desktop left on it, and leaves the other monitor's
picture alone; the window is managed and grabs nothing, so another client
can take keyboard and pointer; Space walks on and `wmctrl -c` ends the game
with status 0. RandR and VidMode report the same modes before, during and
after a run, SIGTERM with a full-screen size of the settings' own included.
Without a window manager full-screen takes its monitor's place and size
itself: the primary's, or with none the one under the pointer. A window,
frame included, sits inside one monitor, also when the settings ask for
more than the primary monitor's work area."""
import os
import signal
import sys

import numpy as np


from desktop_checks import check_managed, check_others_can_grab, wait_exit_status
from game_sources import exit_statuses
from qs_check import E2EFailure, check, wait_until
from qs_flows import parse_args, run_flows
from qs_screens import colour_mask
from qs_session import settings_text
from qs_xorg import display_state, state_changes, xrandr
from xorg_monitors import DESKTOP_RGB, ONE, PANEL_HEIGHT, PRIMARY, SECOND, TWO, xorg_session
from desktops import title_to_menu

def desktop_pixels(s, box):
    return int(colour_mask(s.screen_shot(box), DESKTOP_RGB, 10).sum())


def check_modes(s, before, when):
    changes = state_changes(before, display_state(s.xvfb.name))
    check(not changes, "the video modes differ %s:%s" % (when, changes))


def wait_covered(s, monitor):
    """Waits until neither panel nor desktop shows on the monitor."""
    try:
        wait_until(lambda: s.panel_pixels(monitor) == 0 and desktop_pixels(s, monitor) == 0, 15, 0.2,
                   "the game to cover the monitor %s" % (monitor,))
    except E2EFailure as failure:
        raise E2EFailure("%s: %d panel and %d desktop pixels show on it" % (
            failure, s.panel_pixels(monitor), desktop_pixels(s, monitor)))


def flow_fullscreen_two_monitors(args, _):
    with xorg_session(args, TWO, settings_text(display_type="fullscreen")) as s:
        s.start_openbox()
        s.start_tint2()
        before = display_state(s.xvfb.name)
        below_panel = (SECOND[0], PANEL_HEIGHT, SECOND[2], SECOND[3] - PANEL_HEIGHT)
        second_before = s.screen_shot(below_panel)
        s.start()
        s.wait_fullscreen(area=PRIMARY)
        wait_covered(s, PRIMARY)
        check(np.array_equal(s.screen_shot(below_panel), second_before),
              "the game changed the picture of the second monitor")
        check(s.panel_pixels(SECOND) > 1000, "the panel on the second monitor is covered")
        check_modes(s, before, "while the game runs full-screen")
        check_managed(s)
        check_others_can_grab(s)
        title_to_menu(s)
        s.wmctrl_close()
        wait_exit_status(s, 0, "wmctrl -c on the full-screen game")
        check_modes(s, before, "after the game")


def flow_sigterm_own_size(args, _):
    """A full-screen size of the settings' own is not a mode: full-screen is
    the monitor's size, the settings' size is said to be for windowed play,
    and SIGTERM leaves nothing switched."""
    monitor = (0, 0) + ONE[0]
    settings = settings_text(1280, 720, display_type="fullscreen")
    with xorg_session(args, ONE, settings) as s:
        s.start_openbox()
        s.start_tint2()
        before = display_state(s.xvfb.name)
        s.start()
        s.wait_fullscreen(area=monitor)
        wait_covered(s, monitor)
        check_modes(s, before, "while the game runs full-screen")
        check_others_can_grab(s)
        s.wait_backdrop("title", 60)
        said = [line for line in s.log().splitlines() if "windowed" in line.lower()]
        check(len(said) == 1, "the log should say once that the settings' size is for windowed play; it says %s"
              % said)
        os.kill(s.proc.pid, signal.SIGTERM)
        wait_exit_status(s, exit_statuses()["SignalBase"] + signal.SIGTERM, "SIGTERM")
        check_modes(s, before, "after SIGTERM")


# No primary, the pointer on the monitor RandR lists second: the game must
# go by the pointer, not take the first. The second monitor moves to the
# left, where Xorg lets the pointer reach it (see qs_xorg.Xorg).
UNDER_POINTER = (["--output", "DUMMY1", "--pos", "0x0", "--output", "DUMMY0", "--pos", "1920x0", "--noprimary"],
                 (0, 0, 1920, 1080), (1920, 0, 2560, 1440))


def flow_no_window_manager(args, _):
    """Nobody places the window: the game puts it on its monitor at that
    monitor's size itself, leaves the other monitor bare and grabs nothing.
    Its monitor is the primary, or with none the one under the pointer."""
    cases = [("the primary monitor", ([], PRIMARY, SECOND)),
             ("the monitor under the pointer", UNDER_POINTER)]
    for what, (layout, monitor, other) in cases:
        with xorg_session(args, TWO, settings_text(display_type="fullscreen")) as s:
            if layout:
                xrandr(s.xvfb.name, *layout)
            s.move_pointer(monitor[0] + monitor[2] // 2, monitor[1] + monitor[3] // 2)
            before = display_state(s.xvfb.name)
            s.start()
            try:
                wait_until(lambda: s.window_geometry() == monitor, 15, 0.1, "the window to cover " + what)
            except E2EFailure as failure:
                raise E2EFailure("%s %s; it covers %s" % (failure, monitor, s.window_geometry()))
            s.use_window_size()
            wait_covered(s, monitor)
            check(desktop_pixels(s, other) == other[2] * other[3], "the game shows on the other monitor too")
            check_modes(s, before, "while the game runs full-screen")
            check_others_can_grab(s)
            title_to_menu(s)
            s.close_request()
            wait_exit_status(s, 0, "a close request")
            check_modes(s, before, "after the game")


def flow_windows_two_monitors(args, _):
    """A window sits inside one monitor; one larger than the primary
    monitor's work area is fitted to that, not to the whole X screen, and
    keeps the shape asked for."""
    def fits_primary(window, work):
        room = intersect(work, PRIMARY)[2:]
        return (window[2] <= room[0] and window[3] <= room[1]
                and (window[2] >= room[0] - 100 or window[3] >= room[1] - 100)
                and abs(window[2] / window[3] - 5000 / 2000) < 0.01)

    cases = [((1024, 640), lambda window, work: window[2:] == (1024, 640)),
             ((5000, 2000), fits_primary)]
    for size, size_ok in cases:
        with xorg_session(args, TWO, settings_text(*size)) as s:
            s.start_openbox()
            s.start_tint2()
            s.start()
            window, work = s.window_geometry(), s.work_area()
            check(size_ok(window, work), "a %d x %d window came out as %s (work area %s)" % (size + (window, work)))
            check_managed(s)
            fx, fy, fw, fh = frame = s.frame_geometry()
            inside = [m for m in (PRIMARY, SECOND)
                      if m[0] <= fx and fx + fw <= m[0] + m[2] and m[1] <= fy and fy + fh <= m[1] + m[3]]
            check(inside, "the framed %d x %d window %s does not sit inside one monitor" % (size + (frame,)))
            s.wait_backdrop("title", 60)
            s.wmctrl_close()
            wait_exit_status(s, 0, "wmctrl -c on the window")


def intersect(a, b):
    left, top = max(a[0], b[0]), max(a[1], b[1])
    right, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return (left, top, max(0, right - left), max(0, bottom - top))


for flow in (flow_fullscreen_two_monitors, flow_sigterm_own_size, flow_no_window_manager, flow_windows_two_monitors):
    flow.screen = None  # each session starts its own server


def main():
    args = parse_args(__doc__.split("\n\n")[0])
    return run_flows(args, [flow_fullscreen_two_monitors, flow_sigterm_own_size, flow_no_window_manager,
                            flow_windows_two_monitors])


if __name__ == "__main__":
    sys.exit(main())
