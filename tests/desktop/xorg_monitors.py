"""The game's desktop on a real Xorg server (dummy driver) with monitors of
different sizes side by side, the root window in a colour of its own."""
from qs_desktop import DesktopSession
from qs_xorg import Xorg

ONE = [(1920, 1080)]
TWO = [(2560, 1440), (1920, 1080)]  # the first is the primary
PRIMARY = (0, 0, 2560, 1440)
SECOND = (2560, 0, 1920, 1080)
PANEL_HEIGHT = 40  # qs_desktop's tint2 panel, on every monitor
# The root window's colour: "desktop showing" becomes a pixel count.
DESKTOP_RGB = (0x00, 0xFF, 0xFF)


def xorg_session(args, monitors, settings):
    screen = (sum(w for w, _ in monitors), max(h for _, h in monitors))
    s = DesktopSession(args.game_dir, args.assets_dir, screen=screen, settings=settings, keep_dir=args.keep,
                       expect_size=monitors[0], x_server=Xorg.starter(monitors))
    try:
        root = s.gx.screen().root
        r, g, b = DESKTOP_RGB
        root.change_attributes(background_pixel=(r << 16) | (g << 8) | b)
        root.clear_area(0, 0, 0, 0)
        s.gx.sync()
    except BaseException:
        s.close()
        raise
    return s
