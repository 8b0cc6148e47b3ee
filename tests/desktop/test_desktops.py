#!/usr/bin/python3
"""The game on a real desktop (--desktop openbox, metacity, xfwm4, icewm, i3,
fluxbox, kwin, weston or mutter; none for a bare X server), full-screen and
in a window. Full-screen covers the whole screen from 0, 0 with no frame,
panels included; a window is shown, managed and keeps the settings' size (on
i3 too, beside a terminal that holds the screen's tile); the window carries
the game's class, name, icon and pid; Space and clicks walk title, menu,
options and character sheet; the desktop's own ways of closing end the game
with status 0. On openbox, a window manager started after the game closes it
with status 0 too, the OpenGL renderer gets the same identity and
full-screen, and a full-screen size of the settings' own still fills the
screen with the picture laid out for it."""
import argparse
import os
import socket
import sys

import numpy as np
from PIL import Image

from desktop_checks import check_managed, wait_exit_status
from desktops import DESKTOPS, title_to_menu
from qs_check import check, wait_until
from qs_desktop import DesktopSession
from qs_flows import parse_args, run_flows
from qs_geometry import DONE_Y, MENU_BUTTONS, MUSIC_ON_Y, backdrop_rect
from qs_screens import CLEAR_COLOUR, button_box, changed_pixels, colour_mask
from qs_session import GAME_TITLE, settings_text
from game_sources import window_icon_sizes
from make_app_icon import PNG_SIZES

SCREEN = (1280, 800)
WINDOW = (1024, 640)


def check_identity(s, hicolor_dir):
    """What desktops match and show the window by, as xprop and a task bar
    read it; the icons of the desktop entry's sizes are its own."""
    props = s.xprop()
    expected = [
        'WM_CLASS(STRING) = "quarrystone", "%s"' % GAME_TITLE,
        '_NET_WM_NAME(UTF8_STRING) = "%s"' % GAME_TITLE,
        "_NET_WM_PID(CARDINAL) = %d" % s.proc.pid,
        'WM_CLIENT_MACHINE(STRING) = "%s"' % socket.gethostname(),
        "WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW",
    ]
    missing = [line for line in expected if line not in props.splitlines()]
    check(not missing, "xprop lacks %s; it shows:\n%s" % (missing, props))
    icons = s.net_wm_icons()
    check(sorted(icons) == window_icon_sizes(), "_NET_WM_ICON holds sizes %s" % sorted(icons))
    for size in PNG_SIZES:
        path = os.path.join(hicolor_dir, "%dx%d" % (size, size), "apps", "org.quarrystone.Quarrystone.png")
        rgba = np.asarray(Image.open(path).convert("RGBA"), dtype=np.uint32)
        argb = (rgba[:, :, 3] << 24) | (rgba[:, :, 0] << 16) | (rgba[:, :, 1] << 8) | rgba[:, :, 2]
        check(np.array_equal(icons[size], argb), "the %d px window icon is not the desktop entry's" % size)


def desktop_session(args, settings, screen=SCREEN):
    return DesktopSession(args.game_dir, args.assets_dir, screen=screen, settings=settings,
                          keep_dir=args.keep, expect_size=screen)


def walk_screens(s, clicks=True):
    """Space on the title; clicks on Options, Done and Start; Escape back."""
    title_to_menu(s)
    if not clicks:
        return
    box = button_box(s, MUSIC_ON_Y)  # empty on the menu, the checkbox on the options
    menu = s.window_shot(box)
    s.click_plane(0, MENU_BUTTONS["Options"])
    wait_until(lambda: changed_pixels(s.window_shot(box), menu) > 50, 10, 0.05, "the options panel")
    s.click_plane(0, DONE_Y)
    wait_until(lambda: changed_pixels(s.window_shot(box), menu) == 0, 10, 0.05, "the menu after Done")
    s.click_plane(0, MENU_BUTTONS["Start"])
    s.wait_backdrop("game", 15, "the character sheet after Start")
    s.key("Escape")
    s.wait_backdrop("menu", 15, "the menu after Escape")


def flow_fullscreen(args, _):
    desktop = DESKTOPS[args.desktop]
    with desktop_session(args, settings_text(display_type="fullscreen")) as s:
        desktop.start(s)
        s.start()
        s.wait_fullscreen()
        if desktop.panel:
            wait_until(lambda: s.panel_pixels() == 0, 10, 0.1, "the game to cover the panel")
        check_identity(s, os.path.join(args.game_dir, os.pardir, "dist", "icons"))
        walk_screens(s, desktop.fullscreen_clicks)
        if args.screenshot:
            shot = Image.fromarray(s.screen_shot())
            shot.resize((960, 960 * shot.height // shot.width), Image.LANCZOS).save(args.screenshot, quality=80)
        desktop.close_fullscreen(s)
        wait_exit_status(s, 0, "closing the full-screen window on %s" % args.desktop)


def flow_windowed(args, _):
    desktop = DESKTOPS[args.desktop]
    with desktop_session(args, settings_text(*WINDOW)) as s:
        desktop.start(s)
        s.start()
        window, frame = s.window_geometry(), s.frame_geometry()
        check(window[2:] == WINDOW, "the window is %s x %s, not %s x %s" % (window[2:] + WINDOW))
        check(frame != window, "%s did not frame the window" % args.desktop)
        if desktop.client_list:
            check_managed(s)
        if desktop.panel:
            check(s.panel_pixels() > 1000, "the panel is hidden behind a window that is not full-screen")
        walk_screens(s)
        desktop.close_window(s)
        wait_exit_status(s, 0, "closing the window on %s" % args.desktop)


def flow_window_manager_started_later(args, _):
    """No window manager ran before the game: the close protocol must be set
    all the same, or openbox kills the game's connection."""
    with desktop_session(args, settings_text(*WINDOW)) as s:
        s.start()
        s.wait_backdrop("title", 60)
        s.start_openbox()
        wait_until(lambda: s.frame_geometry() != s.window_geometry(), 20, 0.1, "openbox to frame the window")
        s.wmctrl_close()
        wait_exit_status(s, 0, "closing by a window manager started after the game")


def flow_fullscreen_opengl(args, _):
    """On OpenGL the engine names its window itself: the same identity and
    full-screen."""
    with desktop_session(args, settings_text(driver="opengl", display_type="fullscreen")) as s:
        DESKTOPS[args.desktop].start(s)
        s.start()
        s.wait_fullscreen()
        check_identity(s, os.path.join(args.game_dir, os.pardir, "dist", "icons"))
        s.wait_backdrop("title", 60)
        s.wmctrl_close()
        wait_exit_status(s, 0, "closing the full-screen OpenGL window")
        check("Using renderer: OpenGL" in s.log(), "the game did not render with OpenGL:\n" + s.log())


def flow_fullscreen_own_size(args, _):
    """A full-screen size in the settings smaller than the screen: the
    window still covers the screen, and the picture is laid out for the
    window's real size (bands only where its aspect asks for them, never a
    smaller picture with bands on all four sides)."""
    screen = (1920, 1080)
    settings = settings_text(1024, 768, display_type="fullscreen")
    with desktop_session(args, settings, screen) as s:
        DESKTOPS[args.desktop].start(s)
        s.start()
        s.wait_fullscreen()
        shot = s.wait_backdrop("title", 60, "the title laid out for the full screen")
        left, top, right, bottom = backdrop_rect(*screen)
        # 16:9 is wider than the picture: it spans the full height between
        # clear-colour bands at the sides.
        for name, edge in (("top", shot[1:3, int(left) + 10:int(right) - 10]),
                           ("bottom", shot[-3:-1, int(left) + 10:int(right) - 10])):
            share = colour_mask(edge, CLEAR_COLOUR, 6).mean()
            check(share < 0.5, "a clear-colour band runs along the %s of the full-screen picture (%.0f%%)"
                  % (name, 100 * share))
        for name, band in (("left", shot[:, :int(left) - 4]), ("right", shot[:, int(right) + 4:])):
            share = colour_mask(band, CLEAR_COLOUR, 6).mean()
            check(share > 0.98, "the %s band is not the clear colour (%.0f%% of it is)" % (name, 100 * share))
        s.wmctrl_close()
        wait_exit_status(s, 0, "closing the full-screen window")


for flow in (flow_fullscreen, flow_windowed, flow_window_manager_started_later, flow_fullscreen_opengl,
             flow_fullscreen_own_size):
    flow.screen = None  # the session picks its own screen


def main():
    own = argparse.ArgumentParser(add_help=False)
    own.add_argument("--desktop", choices=sorted(DESKTOPS), required=True)
    own.add_argument("--screenshot", help="save the full-screen menu as the desktop shows it, 960 pixels wide (JPEG)")
    extra, sys.argv[1:] = own.parse_known_args()
    args = parse_args(__doc__.split("\n\n")[0])
    args.desktop, args.screenshot = extra.desktop, extra.screenshot
    flows = [flow_fullscreen] if args.desktop == "none" else [flow_fullscreen, flow_windowed]
    if args.desktop == "openbox":
        flows += [flow_window_manager_started_later, flow_fullscreen_opengl, flow_fullscreen_own_size]
    return run_flows(args, flows)


if __name__ == "__main__":
    sys.exit(main())
