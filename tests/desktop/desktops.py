"""The desktops the game is tested on: how each starts, how it closes a
window and a full-screen window, and what it shows; and the walk from the
title to the menu that every desktop test begins with."""
from qs_check import check
from qs_desktop import DesktopSession


def close_button(s):
    """Clicks the close button of the window's frame."""
    buttons = s.title_bar_buttons()
    check(buttons, "found no title bar buttons around the window")
    s.click_screen(*buttons[-1])  # the close button is the rightmost


def weston_close_button(s):
    # weston draws its frame's buttons itself, in one X window: the close
    # button sits at the top right, just above the client.
    x, y, w, _ = s.window_geometry()
    s.click_screen(x + w - 10, y - 13)


class Desktop:
    """How to start a desktop and how it closes a window and a full-screen
    window; `panel` when it shows a panel in qs_desktop.PANEL_RGB;
    `fullscreen_clicks` when test clicks reach a full-screen window;
    `client_list` when it lists the windows it manages in _NET_CLIENT_LIST."""

    def __init__(self, start, close_window, close_fullscreen, panel, fullscreen_clicks=True, client_list=True):
        self.start, self.close_window, self.close_fullscreen, self.panel = (
            start, close_window, close_fullscreen, panel)
        self.fullscreen_clicks, self.client_list = fullscreen_clicks, client_list


def start_openbox_and_tint2(s):
    s.start_openbox()
    s.start_tint2()


DESKTOPS = {
    # No window manager at all: full-screen is the plain window at 0, 0 with
    # the screen's size, and nobody frames a window.
    "none": Desktop(lambda s: None, None, DesktopSession.close_request, False),
    "openbox": Desktop(start_openbox_and_tint2, close_button, DesktopSession.wmctrl_close, True),
    "metacity": Desktop(DesktopSession.start_metacity, DesktopSession.wmctrl_close,
                        DesktopSession.close_request, False),
    "xfwm4": Desktop(DesktopSession.start_xfwm4, close_button, DesktopSession.wmctrl_close, False),
    # weston's X window manager keeps no _NET_CLIENT_LIST.
    "weston": Desktop(DesktopSession.start_weston, weston_close_button, DesktopSession.close_request, True,
                      client_list=False),
    # Headless mutter's own pointer never moves: test input goes straight
    # into XWayland. Pointer motion still reaches a full-screen window there,
    # but button presses do not (they do in a window): the full-screen run
    # walks by keyboard only.
    "mutter": Desktop(DesktopSession.start_mutter, DesktopSession.wmctrl_close,
                      DesktopSession.close_request, False, fullscreen_clicks=False),
    # IceWM unmaps and maps a new window as it frames it.
    "icewm": Desktop(DesktopSession.start_icewm, DesktopSession.wmctrl_close,
                     DesktopSession.close_request, False),
    # i3 tiles every window whose size it may change.
    "i3": Desktop(DesktopSession.start_i3, DesktopSession.close_request, DesktopSession.wmctrl_close, False),
    # fluxbox keeps a toolbar at the bottom of the screen.
    "fluxbox": Desktop(DesktopSession.start_fluxbox, close_button, DesktopSession.wmctrl_close, False),
    "kwin": Desktop(DesktopSession.start_kwin, DesktopSession.wmctrl_close,
                    DesktopSession.close_request, False),
}


def title_to_menu(s):
    s.wait_backdrop("title", 60)
    s.key("space")
    s.wait_backdrop("menu", 15, "the menu after Space")
