#!/usr/bin/python3
"""Real desktops around the game for end-to-end tests: window managers
(openbox with a tint2 panel, metacity, xfwm4 with its compositor, IceWM, i3
beside a terminal, fluxbox, KWin), weston nested in the test's Xvfb with
XWayland, and mutter with XWayland; a Session that finds the
game's window wherever the desktop put it; and what the desktop reads from
that window (xprop, _NET_WM_ICON, _NET_WM_STATE, geometry).

Every process started here runs in a process group of its own that dies with
the test process (PR_SET_PDEATHSIG) and is killed by DesktopSession.close(),
pass or fail.
"""
import os
import signal
import socket
import subprocess
import sys

import numpy as np
from PIL import Image
import Xlib.ext
from Xlib import X, display as xdisplay

import qs_e2e as q

# python-xlib keeps the tables of extension sub-events partly shared between
# connections: one to a server that numbers its extension events differently
# (XWayland after Xvfb) fails, and every connection after it. These tests use
# neither of the two extensions that have sub-events.
Xlib.ext.__extensions__ = [e for e in Xlib.ext.__extensions__ if e[0] not in ("RANDR", "XFIXES")]

# A panel colour no game screen has: "covered or not" becomes a pixel count.
PANEL_RGB = (0xFF, 0x00, 0xFF)
GAME_TITLE = "Quarrystone"
TERMINAL_TITLE = "qs-terminal"
WINDOW_ICON_SIZES = [16, 32, 48, 128]


class Process:
    """One program of the desktop, in a process group of its own, logging to
    log_path."""

    def __init__(self, argv, env, log_path):
        self.argv = argv
        self.log_path = log_path
        self._log = open(log_path, "wb")
        self.proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=self._log,
                                     stderr=subprocess.STDOUT, start_new_session=True,
                                     preexec_fn=q._die_with_parent)

    def running(self):
        return self.proc.poll() is None

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stop(self):
        """SIGTERM to the group, then SIGKILL to whatever of it is left."""
        for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, 10)):
            try:
                os.killpg(self.proc.pid, sig)
            except ProcessLookupError:
                pass
            try:
                self.proc.wait(grace)
            except subprocess.TimeoutExpired:
                pass
        self._log.close()


def find_named(root, name):
    """Id of the first viewable window below root (depth first, through
    window manager frames) whose WM_NAME is name, or None."""
    try:
        children = root.query_tree().children
    except Exception:
        return None  # destroyed meanwhile
    for win in children:
        try:
            title = win.get_wm_name()
            if isinstance(title, bytes):
                title = title.decode("utf-8", "replace")
            if title == name and win.get_attributes().map_state == X.IsViewable:
                return win.id
        except Exception:
            continue
        found = find_named(win, name)
        if found:
            return found
    return None


def top_level(win):
    """The child of the root that holds win: the window manager's frame, or
    win itself when nothing framed it."""
    while True:
        tree = win.query_tree()
        if tree.parent.id == tree.root.id:
            return win
        win = tree.parent


def absolute_geometry(win):
    g = win.get_geometry()
    pos = win.translate_coords(win.query_tree().root, 0, 0)
    return (-pos.x, -pos.y, g.width, g.height)


class DesktopSession(q.Session):
    """A game session on a desktop: the game's window may be framed, placed
    anywhere, or live on an XWayland server of a compositor. Coordinates
    given to the input methods are window pixels, as in q.Session; screenshots
    are of the game window itself (screen_shot() is the whole screen as the
    desktop composes it)."""

    def __init__(self, game_dir, assets_dir, screen=(1280, 800), **kwargs):
        super().__init__(game_dir, assets_dir, screen=screen, **kwargs)
        self.extras = []
        self.gx = self.xvfb.x          # the X server the game talks to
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
        proc = Process(argv, full_env, os.path.join(self.tmp, name + ".log"))
        self.extras.append(proc)
        return proc

    def _start_session_bus(self):
        """A private session bus, as every desktop session has: the window
        managers' helpers use it, and without one the game's audio library
        would autolaunch a bus that outlives the test."""
        path = os.path.join(self.tmp, "bus")
        self.run("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                          "--address=unix:path=" + path])
        q.wait_until(lambda: os.path.exists(path), 15, 0.05, "the session bus")
        # GTK programs would start the accessibility bus too.
        self.env.update(DBUS_SESSION_BUS_ADDRESS="unix:path=" + path, NO_AT_BRIDGE="1")

    def wait_window_manager(self, timeout=30):
        """Waits until an EWMH window manager runs (_NET_SUPPORTING_WM_CHECK
        names a live window)."""
        check = self.gx.intern_atom("_NET_SUPPORTING_WM_CHECK")

        def running():
            for proc in self.extras:
                q.check(proc.running(), "%s ended early:\n%s" % (proc.argv[0], proc.log()[-2000:]))
            prop = self.gx.screen().root.get_full_property(check, X.AnyPropertyType)
            if not prop or not prop.value:
                return False
            try:
                self.gx.create_resource_object("window", prop.value[0]).get_geometry()
                return True
            except Exception:
                return False

        q.wait_until(running, timeout, 0.1, "the window manager")

    def start_openbox(self):
        self.run("openbox", ["openbox", "--sm-disable"])
        self.wait_window_manager()

    def start_tint2(self):
        """A tint2 panel across the top in PANEL_RGB; waits until it shows."""
        config = os.path.join(self.tmp, "tint2rc")
        with open(config, "w") as f:
            f.write("rounded = 0\nborder_width = 0\nbackground_color = #ff00ff 100\n"
                    "border_color = #ff00ff 100\n\n"
                    "panel_items = T\npanel_monitor = all\npanel_position = top center horizontal\n"
                    "panel_size = 100% 40\npanel_background_id = 1\nwm_menu = 0\n"
                    "task_background_id = 0\ntask_text = 0\n")
        self.run("tint2", ["tint2", "-c", config])
        q.wait_until(lambda: self.panel_pixels() > 1000, 30, 0.1, "the tint2 panel")

    def start_metacity(self):
        self.run("metacity", ["metacity", "--sm-disable", "--replace"])
        self.wait_window_manager()

    def start_xfwm4(self):
        self.run("xfwm4", ["xfwm4", "--compositor=on", "--sm-client-disable"])
        self.wait_window_manager()
        owner = lambda: self.gx.get_selection_owner(self.gx.intern_atom("_NET_WM_CM_S0")) != X.NONE
        q.wait_until(owner, 30, 0.1, "xfwm4's compositor")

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
        q.wait_until(lambda: find_named(self.gx.screen().root, TERMINAL_TITLE), 30, 0.1, "the terminal")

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
            q.check(self.extras[-1].running(), "weston ended early:\n" + self.extras[-1].log()[-2000:])
            try:
                with open(log) as f:
                    for line in f:
                        if "xserver listening on display" in line:
                            return line.rsplit(" ", 1)[1].strip()
            except OSError:
                pass
            return None

        name = q.wait_until(xwayland_display, 30, 0.1, "weston's XWayland display")
        q.wait_until(lambda: self.panel_pixels() > 1000, 30, 0.1, "weston's panel")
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
            q.check(mutter.running(), "mutter ended early:\n" + mutter.log()[-2000:])
            auth = [n for n in os.listdir(runtime) if n.startswith(".mutter-Xwaylandauth.")]
            for line in mutter.log().splitlines():
                if "Using public X11 display" in line and auth:
                    return line.split("display ", 1)[1].split(",", 1)[0], os.path.join(runtime, auth[0])
            return None

        name, auth = q.wait_until(ready, 60, 0.1, "mutter's XWayland display")
        # python-xlib reads the cookie file from the environment, as the game does.
        os.environ["XAUTHORITY"] = self.env["XAUTHORITY"] = auth
        self._use_game_display(name)
        self.outer_root = None
        self.wait_window_manager()

    def _use_game_display(self, name):
        self.env["DISPLAY"] = name
        self.gx = q.wait_until(lambda: self._connect(name), 30, 0.2, "a connection to " + name)

    @staticmethod
    def _connect(name):
        try:
            return xdisplay.Display(name)
        except Exception:
            return None

    # -- the game's window, wherever it is

    def find_window(self):
        return find_named(self.gx.screen().root, GAME_TITLE)

    def window_object(self):
        return self.gx.create_resource_object("window", self.window)

    def window_geometry(self):
        """(x, y, width, height) of the game window on the game's X screen."""
        return absolute_geometry(self.window_object())

    def frame_geometry(self):
        """Geometry of what the window manager put around the window (the
        window's own when nothing was)."""
        return absolute_geometry(top_level(self.window_object()))

    def screenshot(self, box=None):
        """The game window's own pixels (or box = (x, y, w, h) of them)."""
        x, y, w, h = box if box else (0, 0) + tuple(self.size)
        return q.grab(self.window_object(), (x, y, w, h))

    def screen_shot(self, box=None):
        """The whole screen (or box = (x, y, w, h) of it) as the desktop
        shows it."""
        q.check(self.outer_root is not None, "this desktop shows nothing on the test's X server")
        return q.grab(self.outer_root, box)

    def panel_pixels(self, box=None):
        """Panel-coloured pixels on the screen (or in box = (x, y, w, h))."""
        return int(q.colour_mask(self.screen_shot(box), PANEL_RGB, 30).sum())

    def move(self, px, py):
        # A window the desktop is still placing may reach past the screen's
        # edge (mutter puts a screen-sized window below its title bar before
        # making it full-screen): the pointer goes as far as the screen does.
        ox, oy, _, _ = self.window_geometry()
        w, h = self.screen_size
        self.move_pointer(min(max(ox + int(px), 0), w - 1), min(max(oy + int(py), 0), h - 1))

    def move_pointer(self, rx, ry):
        """The pointer to a point of the screen; waits until it is there."""
        self.xdotool("mousemove", str(rx), str(ry))

        def arrived():
            pointer = self.gx.screen().root.query_pointer()
            return (pointer.root_x, pointer.root_y) == (rx, ry)

        q.wait_until(arrived, 10, 0.01, "the pointer to reach %d, %d" % (rx, ry))

    def click_screen(self, rx, ry):
        """A click at a point of the screen (not of the game window)."""
        self.xdotool("mousemove", str(rx), str(ry), "click", "1")

    def close_request(self):
        """WM_DELETE_WINDOW, as a window manager sends it."""
        q.send_close_request(self.gx, self.window)

    def wmctrl_close(self):
        """The window manager's own close (_NET_CLOSE_WINDOW), as a task bar
        sends it."""
        result = subprocess.run(["wmctrl", "-c", GAME_TITLE], env=self.env, capture_output=True, timeout=20)
        q.check(result.returncode == 0, "wmctrl -c failed: " + result.stderr.decode().strip())

    # -- what the desktop reads from the window

    def xprop(self):
        result = subprocess.run(["xprop", "-id", str(self.window)], env=self.env, capture_output=True,
                                timeout=20)
        q.check(result.returncode == 0, "xprop failed: " + result.stderr.decode().strip())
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
            q.wait_until(covers, timeout, 0.1, "the window to go full-screen")
        except q.E2EFailure as failure:
            raise q.E2EFailure("%s (state %s, window %s, frame %s)" % (
                failure, self.net_wm_state(), self.window_geometry(), self.frame_geometry()))
        self.use_window_size()

    def use_window_size(self):
        """Screenshots, clicks and the screen classifier go by the size the
        window has now."""
        size = tuple(self.window_geometry()[2:])
        if size != tuple(self.size):
            self.size = size
            self.classifier = q.BackdropClassifier(self.assets_dir, *size)

    def client_list(self):
        """The windows the window manager manages (_NET_CLIENT_LIST)."""
        prop = self.gx.screen().root.get_full_property(self.gx.intern_atom("_NET_CLIENT_LIST"), X.AnyPropertyType)
        return list(prop.value) if prop else []

    def work_area(self):
        """(x, y, w, h) of the first desktop's _NET_WORKAREA: the screen less
        the panels."""
        prop = self.gx.screen().root.get_full_property(self.gx.intern_atom("_NET_WORKAREA"), X.AnyPropertyType)
        q.check(prop and len(prop.value) >= 4, "the window manager sets no _NET_WORKAREA")
        return tuple(prop.value[:4])

    def check_managed(self):
        q.check(self.window in self.client_list(),
                "the window manager does not manage the game window (not in _NET_CLIENT_LIST %s)" % self.client_list())

    def check_others_can_grab(self, timeout=10):
        """Another client can take the keyboard and the pointer while the game
        runs: the game holds no grab of its own. Retried up to the deadline,
        since a window manager grabs for a moment as it maps a window."""
        other = xdisplay.Display(self.env["DISPLAY"])
        try:
            root = other.screen().root
            got = {}

            def grabbed():
                got["keyboard"] = root.grab_keyboard(False, X.GrabModeAsync, X.GrabModeAsync, X.CurrentTime)
                got["pointer"] = root.grab_pointer(False, 0, X.GrabModeAsync, X.GrabModeAsync, X.NONE, X.NONE,
                                                   X.CurrentTime)
                other.ungrab_keyboard(X.CurrentTime)
                other.ungrab_pointer(X.CurrentTime)
                other.sync()
                return got["keyboard"] == X.GrabSuccess and got["pointer"] == X.GrabSuccess

            try:
                q.wait_until(grabbed, timeout, 0.2, "a grab of keyboard and pointer by another client")
            except q.E2EFailure:
                names = {X.GrabSuccess: "GrabSuccess", X.AlreadyGrabbed: "AlreadyGrabbed",
                         X.GrabFrozen: "GrabFrozen", X.GrabInvalidTime: "GrabInvalidTime",
                         X.GrabNotViewable: "GrabNotViewable"}
                raise q.E2EFailure("another client cannot grab while the game runs: keyboard %s, pointer %s" % (
                    names.get(got["keyboard"]), names.get(got["pointer"])))
        finally:
            other.close()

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
        """The desktop's programs, then (q.Session) the game, the X server and
        the scratch folder."""
        try:
            for proc in reversed(getattr(self, "extras", [])):
                proc.stop()
        finally:
            super().close()

    def desktop_logs(self):
        return "\n".join("--- %s\n%s" % (p.argv[0], p.log()[-1500:]) for p in getattr(self, "extras", []))

    def __exit__(self, *exc):
        if exc[0] is not None:
            sys.stderr.write("desktop logs:\n%s\n" % self.desktop_logs())
        return super().__exit__(*exc)


# ---------------------------------------------------------------- checks


def check_identity(s, hicolor_dir):
    """What desktops match and show the window by, as xprop and a task bar
    read it; the 48 and 128 px icons are the desktop entry's own."""
    props = s.xprop()
    expected = [
        'WM_CLASS(STRING) = "quarrystone", "Quarrystone"',
        '_NET_WM_NAME(UTF8_STRING) = "Quarrystone"',
        "_NET_WM_PID(CARDINAL) = %d" % s.proc.pid,
        'WM_CLIENT_MACHINE(STRING) = "%s"' % socket.gethostname(),
        "WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW",
    ]
    missing = [line for line in expected if line not in props.splitlines()]
    q.check(not missing, "xprop lacks %s; it shows:\n%s" % (missing, props))
    icons = s.net_wm_icons()
    q.check(sorted(icons) == WINDOW_ICON_SIZES, "_NET_WM_ICON holds sizes %s" % sorted(icons))
    for size in (48, 128):
        path = os.path.join(hicolor_dir, "%dx%d" % (size, size), "apps", "org.quarrystone.Quarrystone.png")
        rgba = np.asarray(Image.open(path).convert("RGBA"), dtype=np.uint32)
        argb = (rgba[:, :, 3] << 24) | (rgba[:, :, 0] << 16) | (rgba[:, :, 1] << 8) | rgba[:, :, 2]
        q.check(np.array_equal(icons[size], argb), "the %d px window icon is not the desktop entry's" % size)


def wait_exit_status(s, expected, what, timeout=30):
    status = s.wait_exit(timeout)
    q.check(status == expected, "%s ended the game with status %s, not %s" % (what, status, expected))
