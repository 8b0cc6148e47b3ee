#!/usr/bin/python3
"""The game follows its monitor on a real Xorg server (dummy driver) with a
2560 x 1440 primary beside a 1920 x 1080 monitor, under openbox: full-screen
covers its monitor again when that monitor's mode changes, both ways, and
moves to the remaining monitor when its own is switched off, and returns
to its own when that comes back; a window whose monitor shrinks is fitted into what is
left of it; a window opens centred in its own monitor's free area, not in
the screen-wide work area that a panel on the other, shorter monitor cuts
short. Each change is logged, and the picture is that of a game started at
the new size. A window the player moved onto the second monitor stays there
through mode and primary changes, and F11 fills that monitor and comes back
to the player's place. With --desktop, the flows that each window manager
answers in its own way run under it (IceWM, xfwm4, KWin, fluxbox, i3)."""
import argparse
import subprocess
import sys
import time

from desktop_checks import wait_exit_status
from desktops import title_to_menu
from qs_check import E2EFailure, check, wait_until
from qs_flows import parse_args, run_flows
from qs_session import GAME_TITLE, settings_text
from desktops import DESKTOPS
from qs_xorg import monitors_of, xrandr
from follow_checks import wait_centred, check_picture, wait_geometry, wait_size, wait_log_line
from xorg_monitors import PRIMARY, SECOND, TWO, xorg_session

SMALLER_PRIMARY = (0, 0, 1920, 1080)


def start_desktop(s, args):
    s.desktop = args.desktop
    DESKTOPS[args.desktop].start(s)


def flow_fullscreen_mode_changes(args, _):
    with xorg_session(args, TWO, settings_text(display_type="fullscreen")) as s:
        start_desktop(s, args)
        s.start()
        s.wait_fullscreen(area=PRIMARY)
        title_to_menu(s)
        for mode, rect in (("1920x1080", SMALLER_PRIMARY), ("2560x1440", PRIMARY)):
            xrandr(s.xvfb.name, "--output", "DUMMY0", "--mode", mode)
            wait_geometry(s, rect, "full-screen to follow the primary's mode %s" % mode)
            wait_log_line(s, ("Full-screen follows monitor DUMMY0", "%d x %d" % rect[2:]), "which size it follows")
            check_picture(s, "menu", "after the primary went to %s" % mode)
            check(tuple(s.frame_geometry()) == rect, "the frame %s is not the monitor %s"
                  % (s.frame_geometry(), rect))
        DESKTOPS[args.desktop].close_fullscreen(s)
        wait_exit_status(s, 0, "closing the game after the mode changes")


def flow_fullscreen_monitor_off_and_on(args, _):
    """Its monitor switched off, full-screen moves to the one left (xrandr
    moves that one to 0, 0). Switched on again (the same RandR name), that
    monitor is the game's again: full-screen returns to it."""
    with xorg_session(args, TWO, settings_text(display_type="fullscreen")) as s:
        start_desktop(s, args)
        s.start()
        s.wait_fullscreen(area=PRIMARY)
        title_to_menu(s)
        xrandr(s.xvfb.name, "--output", "DUMMY0", "--off")
        left = [m[1:] for m in monitors_of(s.xvfb.name)]
        check(len(left) == 1 and left[0][2:] == SECOND[2:], "xrandr left the monitors %s" % left)
        wait_geometry(s, left[0], "full-screen to move to the remaining monitor")
        wait_log_line(s, ("DUMMY0 is gone", "DUMMY1", "1920 x 1080"), "where full-screen went")
        check_picture(s, "menu", "on the remaining monitor")
        xrandr(s.xvfb.name, "--output", "DUMMY0", "--auto", "--pos", "0x0", "--primary",
               "--output", "DUMMY1", "--pos", "%dx0" % SECOND[0])
        wait_geometry(s, PRIMARY, "full-screen to return to its monitor switched on again")
        wait_log_line(s, ("Monitor DUMMY0 is back", "2560 x 1440 at 0, 0"), "that it returned to DUMMY0")
        check_picture(s, "menu", "after its monitor came back")
        DESKTOPS[args.desktop].close_fullscreen(s)
        wait_exit_status(s, 0, "closing the moved game")


def flow_window_monitor_shrinks(args, _):
    """A 1280 x 720 window on a primary that goes to 1024 x 768: fitted into
    the monitor's free area below the panel, centred there."""
    with xorg_session(args, TWO, settings_text(1280, 720)) as s:
        s.start_openbox()
        s.start_tint2()
        s.start()
        wait_size(s, (1280, 720), "the 1280 x 720 window")
        title_to_menu(s)
        xrandr(s.xvfb.name, "--output", "DUMMY0", "--mode", "1024x768")
        free = (0, 40, 1024, 768 - 40)

        def fitted():
            fx, fy, fw, fh = s.frame_geometry()
            return (fx >= free[0] and fy >= free[1] and fx + fw <= free[0] + free[2]
                    and fy + fh <= free[1] + free[3])

        try:
            wait_until(fitted, 15, 0.1, "the window to fit the shrunk monitor's free area")
        except E2EFailure as failure:
            raise E2EFailure("%s %s: the frame is at %s" % (failure, free, s.frame_geometry()))
        wait_log_line(s, ("fitted into the free area of monitor DUMMY0",), "that the window was fitted")
        wait_centred(s, free, "after the monitor shrank")
        check_picture(s, "menu", "in the fitted window")
        s.wmctrl_close()
        wait_exit_status(s, 0, "wmctrl -c on the fitted window")


def flow_window_placement_panel_on_other(args, _):
    """A bottom panel on the shorter monitor only: the window is centred in
    the whole primary."""
    with xorg_session(args, TWO, settings_text(1280, 720)) as s:
        s.start_openbox()
        s.start_tint2(position="bottom", monitor=2)
        check(s.panel_pixels(PRIMARY) == 0 and s.panel_pixels(SECOND) > 1000,
              "the panel should be on the second monitor only")
        s.start()
        wait_size(s, (1280, 720), "the 1280 x 720 window")
        wait_centred(s, PRIMARY, "beside a panel on the other monitor")
        s.wait_backdrop("title", 60)
        s.wmctrl_close()
        wait_exit_status(s, 0, "wmctrl -c on the window")


def stays_at(s, place, what, seconds=2.0):
    """The frame is at place = (x, y) and stays there for a while: a window
    manager that moves it after a change (IceWM) does so at once, and the
    game puts it back within a few seconds."""
    try:
        wait_until(lambda: tuple(s.frame_geometry()[:2]) == tuple(place), 10, 0.1, "the window at %s %s"
                   % (tuple(place), what))
    except E2EFailure as failure:
        raise E2EFailure("%s: its frame is at %s" % (failure, s.frame_geometry()))
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        check(tuple(s.frame_geometry()[:2]) == tuple(place), "the window left %s %s: its frame is at %s"
              % (tuple(place), what, s.frame_geometry()))
        time.sleep(0.1)


def activate(s):
    result = subprocess.run(["wmctrl", "-a", GAME_TITLE], env=s.env, capture_output=True, timeout=20)
    check(result.returncode == 0, "wmctrl -a failed: " + result.stderr.decode().strip())
    s.gx.sync()


def flow_window_on_second_monitor(args, _):
    """A 1280 x 720 window the player moved onto the second monitor: it
    stays there when the primary changes its mode and when the second is
    made primary and back, F11 fills the second monitor, and F11 again puts
    the window back where the player had it."""
    with xorg_session(args, TWO, settings_text(1280, 720)) as s:
        start_desktop(s, args)
        s.start()
        wait_size(s, (1280, 720), "the 1280 x 720 window")
        title_to_menu(s)
        result = subprocess.run(["wmctrl", "-r", GAME_TITLE, "-e", "0,%d,%d,-1,-1" % (SECOND[0] + 300, 200)],
                                env=s.env, capture_output=True, timeout=20)
        check(result.returncode == 0, "wmctrl -e failed: " + result.stderr.decode().strip())
        on_second = lambda: SECOND[0] + 200 <= s.frame_geometry()[0] <= SECOND[0] + 400
        wait_until(on_second, 15, 0.1, "the window moved onto the second monitor")
        place = tuple(s.frame_geometry()[:2])
        changes = [("the primary's mode 1920 x 1080", ("--output", "DUMMY0", "--mode", "1920x1080")),
                   ("the second made primary", ("--output", "DUMMY1", "--primary")),
                   ("the first made primary again", ("--output", "DUMMY0", "--primary")),
                   ("the primary's mode back", ("--output", "DUMMY0", "--mode", "2560x1440"))]
        for what, change in changes:
            xrandr(s.xvfb.name, *change)
            stays_at(s, place, "after " + what)
        for round_trip in range(2):
            # Monitor changes can leave the keyboard focus elsewhere (i3,
            # fluxbox): the player clicks the window before pressing F11.
            activate(s)
            s.key("F11")
            s.wait_fullscreen(area=SECOND)
            check_picture(s, "menu", "full-screen on the second monitor")
            s.key("F11")
            wait_size(s, (1280, 720), "the window again after F11 twice")
            try:
                wait_until(lambda: tuple(s.frame_geometry()[:2]) == place, 10, 0.1,
                           "the window back at %s (round trip %d)" % (place, round_trip + 1))
            except E2EFailure as failure:
                raise E2EFailure("%s: its frame is at %s" % (failure, s.frame_geometry()))
        DESKTOPS[args.desktop].close_window(s)
        wait_exit_status(s, 0, "closing the window on the second monitor")


FLOWS = [flow_fullscreen_mode_changes, flow_fullscreen_monitor_off_and_on, flow_window_monitor_shrinks,
         flow_window_placement_panel_on_other, flow_window_on_second_monitor]
for flow in FLOWS:
    flow.screen = None  # each session starts its own server


def main():
    own = argparse.ArgumentParser(add_help=False)
    own.add_argument("--flow", action="append", help="run only this flow (repeatable)")
    own.add_argument("--desktop", default="openbox", choices=sorted(DESKTOPS))
    extra, sys.argv[1:] = own.parse_known_args()
    args = parse_args(__doc__.split("\n\n")[0])
    args.desktop = extra.desktop
    return run_flows(args, [f for f in FLOWS if not extra.flow or f.__name__ in extra.flow])


if __name__ == "__main__":
    sys.exit(main())
