#!/usr/bin/python3
"""Real desktops around the game for end-to-end tests: window managers
(openbox with a tint2 panel, metacity, xfwm4 with its compositor, IceWM, i3
beside a terminal, fluxbox, KWin), weston nested in the test's Xvfb with
XWayland, and mutter with XWayland; a Session that finds the
game's window wherever the desktop put it; and what the desktop reads from
that window (xprop, _NET_WM_ICON, _NET_WM_STATE, geometry).

Every process started here is a qs_process.Process, killed by
DesktopSession.close(), pass or fail.
"""
import os
import subprocess
import sys

import numpy as np
import Xlib.ext
from Xlib import X, display as xdisplay

from qs_check import E2EFailure, check, wait_until
from qs_process import Process, start_session_bus
from qs_screens import BackdropClassifier, colour_mask
from qs_session import GAME_TITLE, Session, absolute_geometry, grab, window_named


# A panel colour no game screen has: "covered or not" becomes a pixel count.
PANEL_RGB = (0xFF, 0x00, 0xFF)
TERMINAL_TITLE = "qs-terminal"


def skip_sub_event_extensions():
    """python-xlib keeps the tables of extension sub-events partly shared
    between connections: one to a server that numbers its extension events
    differently (XWayland after Xvfb) fails, and every connection after it.
    The desktop tests use neither of the two extensions that have
    sub-events, so their connections leave them out. Called before the
    first connection; returns the table as it was, for the session to put
    back when it closes."""
    before = Xlib.ext.__extensions__
    Xlib.ext.__extensions__ = [e for e in before if e[0] not in ("RANDR", "XFIXES")]
    return before


def top_level(win):
    """The child of the root that holds win: the window manager's frame, or
    win itself when nothing framed it."""
    while True:
        tree = win.query_tree()
        if tree.parent.id == tree.root.id:
            return win
        win = tree.parent


class DesktopSession(Session):
    """A game session on a desktop: the game's window may be framed, placed
    anywhere, or live on an XWayland server of a compositor. Coordinates
    given to the input methods are window pixels, as in Session;
    window_shot() is the game window's own pixels, screen_shot() the whole
    screen as the desktop composes it."""

    def __init__(self, game_dir, assets_dir, screen=(1280, 800), **kwargs):
        # Both put back by close(): what comes after the session sees the
        # process as it was.
        self.saved_xauthority = os.environ.get("XAUTHORITY")
        self.saved_extensions = skip_sub_event_extensions()
        self.extras = []
        super().__init__(game_dir, assets_dir, screen=screen, **kwargs)
        self.outer_root = self.xvfb.root  # where the composed screen is read
        # The desktop programs read and write their settings here, never in
        # the user's own home.
        home = os.path.join(self.tmp, "home")
        os.mkdir(home)
        self.env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        try:
            self._start_session_bus()
        except BaseException:
            self.close()
            raise

    # -- desktop programs

    def run(self, name, argv, env=None):
        """Starts one desktop program on the session's display."""
        full_env = dict(self.env)
        full_env.update(env or {})
        proc = Process(argv, os.path.join(self.tmp, name + ".log"), env=full_env)
        self.extras.append(proc)
        return proc

    def _start_session_bus(self):
        bus, address = start_session_bus(self.tmp, self.env)
        self.extras.append(bus)
        # GTK programs would start the accessibility bus too.
        self.env.update(DBUS_SESSION_BUS_ADDRESS=address, NO_AT_BRIDGE="1")

    def wait_window_manager(self, timeout=30):
        """Waits until an EWMH window manager runs (_NET_SUPPORTING_WM_CHECK
        names a live window)."""
        wm_check = self.gx.intern_atom("_NET_SUPPORTING_WM_CHECK")

        def running():
            for proc in self.extras:
                check(proc.running(), "%s ended early:\n%s" % (proc.argv[0], proc.log()[-2000:]))
            prop = self.gx.screen().root.get_full_property(wm_check, X.AnyPropertyType)
            if not prop or not prop.value:
                return False
            try:
                self.gx.create_resource_object("window", prop.value[0]).get_geometry()
                return True
            except Exception:
                return False

        wait_until(running, timeout, 0.1, "the window manager")

    def start_openbox(self):
        self.run("openbox", ["openbox", "--sm-disable"])
        self.wait_window_manager()

    def start_tint2(self, position="top", monitor="all"):
        """A tint2 panel across the top (or `position`) of every monitor (or
        tint2's monitor number `monitor`, from 1) in PANEL_RGB; waits until
        it shows."""
        config = os.path.join(self.tmp, "tint2rc")
        with open(config, "w") as f:
            f.write("rounded = 0\nborder_width = 0\nbackground_color = #ff00ff 100\n"
                    "border_color = #ff00ff 100\n\n"
                    "panel_items = T\npanel_monitor = %s\npanel_position = %s center horizontal\n"
                    "panel_size = 100%% 40\npanel_background_id = 1\nwm_menu = 0\n"
                    "task_background_id = 0\ntask_text = 0\n" % (monitor, position))
        self.run("tint2", ["tint2", "-c", config])
        wait_until(lambda: self.panel_pixels() > 1000, 30, 0.1, "the tint2 panel")

    def start_metacity(self):
        self.run("metacity", ["metacity", "--sm-disable", "--replace"])
        self.wait_window_manager()

    def start_xfwm4(self):
        self.run("xfwm4", ["xfwm4", "--compositor=on", "--sm-client-disable"])
        self.wait_window_manager()
        owner = lambda: self.gx.get_selection_owner(self.gx.intern_atom("_NET_WM_CM_S0")) != X.NONE
        wait_until(owner, 30, 0.1, "xfwm4's compositor")

    def start_icewm(self):
        self.run("icewm", ["icewm"])
        self.wait_window_manager()

    def start_fluxbox(self):
        self.run("fluxbox", ["fluxbox"])
        self.wait_window_manager()

    def start_kwin(self):
        # No compositing: KWin would want OpenGL for it.
        self.run("kwin", ["kwin_x11", "--replace"], env={"KWIN_COMPOSE": "N", "QT_QPA_PLATFORM": "xcb"})
        self.wait_window_manager(60)

    def start_i3(self):
        """i3 with no bar, and a terminal that takes the whole screen as its
        tile: a window i3 tiles would share the screen with it."""
        config = os.path.join(self.tmp, "i3.config")
        with open(config, "w") as f:
            f.write("# i3 config file (v4)\nfont pango:monospace 8\nfocus_follows_mouse no\n")
        self.run("i3", ["i3", "-c", config])
        self.wait_window_manager()
        self.run("xterm", ["xterm", "-T", TERMINAL_TITLE])
        wait_until(lambda: window_named(self.gx.screen().root, TERMINAL_TITLE), 30, 0.1, "the terminal")

    def start_weston(self):
        """weston nested in this session's Xvfb (x11 backend, pixman), with
        XWayland; the game then runs on the XWayland display weston chose and
        the Xvfb shows what weston composes. Panel in PANEL_RGB."""
        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        config = os.path.join(self.tmp, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n\n[shell]\npanel-color=0xffff00ff\nbackground-color=0xff00ff00\n"
                    "locking=false\nanimation=none\nstartup-animation=none\nclose-animation=none\n"
                    "focus-animation=none\n")
        log = os.path.join(self.tmp, "weston-core.log")
        w, h = self.screen_size
        self.run("weston", ["weston", "--config=" + config, "--backend=x11-backend.so", "--use-pixman",
                            "--xwayland", "--socket=qs-weston", "--log=" + log,
                            "--width=%d" % w, "--height=%d" % h],
                 env={"XDG_RUNTIME_DIR": runtime})

        def xwayland_display():
            check(self.extras[-1].running(), "weston ended early:\n" + self.extras[-1].log()[-2000:])
            try:
                with open(log) as f:
                    for line in f:
                        if "xserver listening on display" in line:
                            return line.rsplit(" ", 1)[1].strip()
            except OSError:
                pass
            return None

        name = wait_until(xwayland_display, 30, 0.1, "weston's XWayland display")
        wait_until(lambda: self.panel_pixels() > 1000, 30, 0.1, "weston's panel")
        self._use_game_display(name)
        self.wait_window_manager()

    def start_mutter(self):
        """mutter as a headless Wayland compositor with XWayland; nothing of
        it shows on the session's Xvfb, so screen_shot() is not available."""
        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        w, h = self.screen_size
        mutter = self.run("mutter", ["mutter", "--wayland", "--headless", "--wayland-display=qs-mutter",
                                     "--virtual-monitor", "%dx%d" % (w, h)],
                          env={"XDG_RUNTIME_DIR": runtime})

        def ready():
            check(mutter.running(), "mutter ended early:\n" + mutter.log()[-2000:])
            auth = [n for n in os.listdir(runtime) if n.startswith(".mutter-Xwaylandauth.")]
            for line in mutter.log().splitlines():
                if "Using public X11 display" in line and auth:
                    return line.split("display ", 1)[1].split(",", 1)[0], os.path.join(runtime, auth[0])
            return None

        name, auth = wait_until(ready, 60, 0.1, "mutter's XWayland display")
        # python-xlib reads the cookie file from the environment, as the game does.
        os.environ["XAUTHORITY"] = self.env["XAUTHORITY"] = auth
        self._use_game_display(name)
        self.outer_root = None
        self.wait_window_manager()

    def _use_game_display(self, name):
        self.env["DISPLAY"] = name
        self.gx = wait_until(lambda: self._connect(name), 30, 0.2, "a connection to " + name)

    @staticmethod
    def _connect(name):
        try:
            return xdisplay.Display(name)
        except Exception:
            return None

    # -- the game's window, wherever it is

    def frame_geometry(self):
        """Geometry of what the window manager put around the window (the
        window's own when nothing was)."""
        return absolute_geometry(top_level(self.window_object()))

    def window_shot(self, box=None):
        """The game window's own pixels (or box = (x, y, w, h) of them)."""
        x, y, w, h = box if box else (0, 0) + tuple(self.size)
        return grab(self.window_object(), (x, y, w, h))

    def screen_shot(self, box=None):
        """The whole screen (or box = (x, y, w, h) of it) as the desktop
        shows it."""
        check(self.outer_root is not None, "this desktop shows nothing on the test's X server")
        return grab(self.outer_root, box)

    def panel_pixels(self, box=None):
        """Panel-coloured pixels on the screen (or in box = (x, y, w, h))."""
        return int(colour_mask(self.screen_shot(box), PANEL_RGB, 30).sum())

    def click_screen(self, rx, ry):
        """A click at a point of the screen (not of the game window)."""
        self.move_pointer(rx, ry)
        self.click_here()

    def wmctrl_close(self):
        """The window manager's own close (_NET_CLOSE_WINDOW), as a task bar
        sends it."""
        result = subprocess.run(["wmctrl", "-c", GAME_TITLE], env=self.env, capture_output=True, timeout=20)
        check(result.returncode == 0, "wmctrl -c failed: " + result.stderr.decode().strip())

    # -- what the desktop reads from the window

    def xprop(self):
        result = subprocess.run(["xprop", "-id", str(self.window)], env=self.env, capture_output=True,
                                timeout=20)
        check(result.returncode == 0, "xprop failed: " + result.stderr.decode().strip())
        return result.stdout.decode("utf-8", "replace")

    def net_wm_state(self):
        prop = self.window_object().get_full_property(self.gx.intern_atom("_NET_WM_STATE"), X.AnyPropertyType)
        return [self.gx.get_atom_name(a) for a in (prop.value if prop else [])]

    def net_wm_icons(self):
        """{size: array of ARGB values (h, w)} from _NET_WM_ICON."""
        prop = self.window_object().get_full_property(self.gx.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
        data = list(prop.value) if prop else []
        icons = {}
        while len(data) >= 2:
            w, h = data[0], data[1]
            icons[w] = np.array(data[2:2 + w * h], dtype=np.uint32).reshape(h, w)
            data = data[2 + w * h:]
        return icons

    def wait_fullscreen(self, timeout=20, area=None):
        """Waits until the window manager has made the window full-screen:
        the state says so and window and frame both cover the screen (or
        area = (x, y, w, h), one monitor of it). Screenshots and screen
        checks then go by the window's full-screen size."""
        area = tuple(area or (0, 0) + tuple(self.screen_size))

        def covers():
            return ("_NET_WM_STATE_FULLSCREEN" in self.net_wm_state() and self.window_geometry() == area
                    and self.frame_geometry() == area)

        try:
            wait_until(covers, timeout, 0.1, "the window to go full-screen")
        except E2EFailure as failure:
            raise E2EFailure("%s (state %s, window %s, frame %s)" % (
                failure, self.net_wm_state(), self.window_geometry(), self.frame_geometry()))
        self.use_window_size()

    def use_window_size(self):
        """Screenshots, clicks and the screen classifier go by the size the
        window has now."""
        size = tuple(self.window_geometry()[2:])
        if size != tuple(self.size):
            self.size = size
            self.classifier = BackdropClassifier(self.assets_dir, *size)

    def client_list(self):
        """The windows the window manager manages (_NET_CLIENT_LIST)."""
        prop = self.gx.screen().root.get_full_property(self.gx.intern_atom("_NET_CLIENT_LIST"), X.AnyPropertyType)
        return list(prop.value) if prop else []

    def work_area(self):
        """(x, y, w, h) of the first desktop's _NET_WORKAREA: the screen less
        the panels."""
        prop = self.gx.screen().root.get_full_property(self.gx.intern_atom("_NET_WORKAREA"), X.AnyPropertyType)
        check(prop and len(prop.value) >= 4, "the window manager sets no _NET_WORKAREA")
        return tuple(prop.value[:4])

    def title_bar_buttons(self):
        """Root positions (centres) of the title bar buttons of a window
        manager that makes each button a window of its own (openbox, xfwm4),
        left to right."""
        _, client_top, _, _ = self.window_geometry()
        found = []

        def visit(win):
            for child in win.query_tree().children:
                if child.id == self.window or child.get_attributes().map_state != X.IsViewable:
                    continue
                x, y, w, h = absolute_geometry(child)
                if 12 <= w <= 40 and 12 <= h <= 40 and y + h <= client_top:
                    found.append((x + w // 2, y + h // 2))
                visit(child)

        visit(top_level(self.window_object()))
        return sorted(found)

    # -- life cycle

    def close(self):
        """The desktop's programs, then (Session) the game, the X server and
        the scratch folder."""
        try:
            for proc in reversed(getattr(self, "extras", [])):
                proc.stop()
        finally:
            if self.saved_xauthority is None:
                os.environ.pop("XAUTHORITY", None)
            else:
                os.environ["XAUTHORITY"] = self.saved_xauthority
            try:
                super().close()
            finally:
                Xlib.ext.__extensions__ = self.saved_extensions

    def desktop_logs(self):
        return "\n".join("--- %s\n%s" % (p.argv[0], p.log()[-1500:]) for p in getattr(self, "extras", []))

    def __exit__(self, *exc):
        if exc[0] is not None:
            sys.stderr.write("desktop logs:\n%s\n" % self.desktop_logs())
        return super().__exit__(*exc)
