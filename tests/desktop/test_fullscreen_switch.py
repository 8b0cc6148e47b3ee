#!/usr/bin/python3
"""F11, Alt+Enter and the window manager's own full-screen toggle (`wmctrl
-b toggle,fullscreen`) switch the game between full-screen and a window of
the settings' size, both ways (--desktop openbox with a tint2 panel, kwin,
or none). Full-screen covers the screen from 0, 0; the window is centred in
what the panel leaves free, cannot be maximized and has the size asked
for; either way the picture is that of a game started so. The game's
screens never see the keys (Alt+Enter on the title leaves the title), and
nothing is written to disk. Without a window manager the game places and
sizes its window itself."""
import argparse
import os
import subprocess
import sys

from desktop_checks import wait_exit_status
from desktops import DESKTOPS
from qs_check import E2EFailure, check, wait_until
from qs_desktop import DesktopSession, X
from qs_flows import parse_args, run_flows
from qs_session import GAME_TITLE, settings_text
from follow_checks import wait_centred, check_picture, wait_geometry, wait_size

SCREEN = (1280, 800)
WINDOW = (1024, 640)


def files_under(folder):
    found = {}
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(top, name)
            if not os.path.islink(path):
                with open(path, "rb") as f:
                    found[os.path.relpath(path, folder)] = f.read()
    return found


def expect_fullscreen(s, how):
    if s.desktop != "none":
        s.wait_fullscreen()
    else:
        wait_geometry(s, (0, 0) + SCREEN, "full-screen after " + how)
    check_picture(s, "title", "full-screen after " + how)


def expect_window(s, how):
    wait_size(s, WINDOW, "a %d x %d window after %s" % (WINDOW + (how,)))
    check("_NET_WM_STATE_FULLSCREEN" not in s.net_wm_state(), "the window is still marked full-screen after "
          + how)
    if s.desktop != "none":
        wait_until(lambda: s.frame_geometry() != s.window_geometry(), 10, 0.1, "a frame after " + how)
        wait_centred(s, free_area(s), "after " + how)
        no_maximize = lambda: not [a for a in allowed_actions(s) if "MAXIMIZE" in a or "RESIZE" in a]
        try:
            wait_until(lambda: allowed_actions(s) and no_maximize(), 10, 0.1, "no maximize after " + how)
        except E2EFailure as failure:
            raise E2EFailure("%s: the window manager offers %s" % (failure, allowed_actions(s)))
    else:
        wait_centred(s, (0, 0) + SCREEN, "after " + how)
    check_picture(s, "title", "in a window after " + how)


def free_area(s):
    """What the panel leaves free: one monitor here, so _NET_WORKAREA where
    the window manager publishes one (KWin here does not), else the
    screen."""
    prop = s.gx.screen().root.get_full_property(s.gx.intern_atom("_NET_WORKAREA"), X.AnyPropertyType)
    return tuple(prop.value[:4]) if prop and len(prop.value) >= 4 else (0, 0) + SCREEN


def allowed_actions(s):
    atom = s.gx.intern_atom("_NET_WM_ALLOWED_ACTIONS")
    prop = s.window_object().get_full_property(atom, X.AnyPropertyType)
    return [s.gx.get_atom_name(a) for a in (prop.value if prop else [])]


def wm_toggle(s):
    result = subprocess.run(["wmctrl", "-r", GAME_TITLE, "-b", "toggle,fullscreen"], env=s.env,
                            capture_output=True, timeout=20)
    check(result.returncode == 0, "wmctrl -b toggle,fullscreen failed: " + result.stderr.decode().strip())


def flow_switch(args, _):
    desktop = DESKTOPS[args.desktop]
    settings = settings_text(*WINDOW, display_type="fullscreen")
    with DesktopSession(args.game_dir, args.assets_dir, screen=SCREEN, settings=settings, keep_dir=args.keep,
                        expect_size=SCREEN) as s:
        s.desktop = args.desktop
        desktop.start(s)
        s.start()
        expect_fullscreen(s, "the start")
        s.wait_backdrop("title", 60)
        before = files_under(s.workdir)
        switches = [("F11", lambda: s.key("F11")), ("Alt+Enter", lambda: s.key("alt+Return")),
                    ("Alt+Enter on the keypad", lambda: s.key("alt+KP_Enter"))]
        if args.desktop != "none":
            switches.append(("wmctrl -b toggle,fullscreen", lambda: wm_toggle(s)))
        for how, switch in switches:
            switch()
            expect_window(s, how)
            switch()
            expect_fullscreen(s, how + " again")
        check(files_under(s.workdir) == before, "switching wrote to the game's folder")
        check(s.backdrop() == "title", "the keys reached the game's screens")
        desktop.close_fullscreen(s)
        wait_exit_status(s, 0, "closing the game after switching")


def flow_window_manager_starts_it(args, _):
    """The game starts in a window; the window manager's toggle makes it
    full-screen and back to the window, and F11 does the same."""
    with DesktopSession(args.game_dir, args.assets_dir, screen=SCREEN, settings=settings_text(*WINDOW),
                        keep_dir=args.keep, expect_size=WINDOW) as s:
        s.desktop = args.desktop
        DESKTOPS[args.desktop].start(s)
        s.start()
        s.wait_backdrop("title", 60)
        expect_window(s, "the start")
        for how, switch in (("wmctrl -b toggle,fullscreen", lambda: wm_toggle(s)), ("F11", lambda: s.key("F11"))):
            switch()
            expect_fullscreen(s, how)
            switch()
            expect_window(s, how + " again")
        s.wmctrl_close()
        wait_exit_status(s, 0, "wmctrl -c after switching")


for flow in (flow_switch, flow_window_manager_starts_it):
    flow.screen = None


def main():
    own = argparse.ArgumentParser(add_help=False)
    own.add_argument("--desktop", choices=["none", "openbox", "kwin"], required=True)
    extra, sys.argv[1:] = own.parse_known_args()
    args = parse_args(__doc__.split("\n\n")[0])
    args.desktop = extra.desktop
    # KWin puts a game started full-screen back at 0, 0 when it leaves
    # full-screen and moves it no more: there only the game started in a
    # window is checked.
    flows = {"none": [flow_switch], "openbox": [flow_switch, flow_window_manager_starts_it],
             "kwin": [flow_window_manager_starts_it]}[args.desktop]
    return run_flows(args, flows)


if __name__ == "__main__":
    sys.exit(main())
