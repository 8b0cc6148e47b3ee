"""A private Xvfb, a scratch working directory and the real game binary,
driven with real input (xdotool, XTEST) and watched through screenshots read
straight from the X server. Session.close() (also used as a context manager)
always ends the game and the X server, even after a failure.
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image
from Xlib import X, XK, display as xdisplay, protocol
from Xlib.ext import xtest

from leftovers import MARKER, end_all, new_marker
from qs_check import E2EFailure, check, wait_until
from qs_geometry import text_point
from qs_process import Process
from qs_screens import BackdropClassifier
from game_sources import game_title

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
GAME_TITLE = game_title()  # the window's caption, as src/common/game_title.h has it


class XServer:
    """A private X server started with -displayfd: it picks a free display
    number itself and writes it to a pipe once it accepts connections.
    argv is the server's command line without -displayfd."""

    def __init__(self, argv, log_path):
        self.log_path = log_path
        read_fd, write_fd = os.pipe()
        program = os.path.basename(argv[0])
        try:
            self.process = Process([argv[0], "-displayfd", str(write_fd)] + list(argv[1:]), log_path,
                                   pass_fds=(write_fd,))
        except BaseException:
            os.close(read_fd)
            raise
        finally:
            os.close(write_fd)
        self.proc = self.process.proc
        number = b""
        end = time.monotonic() + 30
        try:
            while not number.endswith(b"\n"):
                left = end - time.monotonic()
                check(left > 0 and self.proc.poll() is None, "%s did not start (see %s)" % (program, self.log_path))
                ready, _, _ = select.select([read_fd], [], [], left)
                if ready:
                    chunk = os.read(read_fd, 16)
                    check(chunk, "%s closed its display pipe (see %s)" % (program, self.log_path))
                    number += chunk
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_fd)
        self.name = ":" + number.decode().strip()
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root

    def screen_shot(self, box=None):
        """The screen (or box = (x, y, w, h) of it) as an RGB numpy array."""
        return grab(self.root, box)

    def connect(self):
        """A connection of its own (Xlib connections are not thread-safe);
        returns its root window. The caller closes root.display."""
        return xdisplay.Display(self.name).screen().root

    def stop(self):
        try:
            if getattr(self, "x", None):
                self.x.close()
        except Exception:
            pass
        self.process.stop(grace=10)


class Xvfb(XServer):
    """Xvfb with one screen of width x height."""

    def __init__(self, width, height, log_dir):
        super().__init__(["Xvfb", "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp", "-noreset"],
                         os.path.join(log_dir, "xvfb.log"))


def xvfb_of(depth=24, without=()):
    """An Xvfb for Session's x_server whose screen has `depth` bits a pixel
    and which leaves out the extensions named in `without` (MIT-SHM: as a
    remote display is to a client)."""
    class OtherXvfb(XServer):
        def __init__(self, width, height, log_dir):
            argv = ["Xvfb", "-screen", "0", "%dx%dx%d" % (width, height, depth), "-nolisten", "tcp", "-noreset"]
            for extension in without:
                argv += ["-extension", extension]
            super().__init__(argv, os.path.join(log_dir, "xvfb.log"))
    return OtherXvfb


def grab(root, box=None):
    geometry = root.get_geometry()
    x, y, w, h = box if box else (0, 0, geometry.width, geometry.height)
    reply = root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
    if reply.depth == 16:
        # 5-6-5 bits in 16-bit little-endian pixels, widened to 8 bits each.
        raw = np.frombuffer(reply.data, dtype="<u2").reshape(h, w).astype(np.uint32)
        rgb = [(raw >> 11) & 31, (raw >> 5) & 63, raw & 31]
        return np.stack([(c * 255 // m).astype(np.uint8) for c, m in zip(rgb, (31, 63, 31))], axis=2)
    # 24-bit depth is stored as 32-bit little-endian pixels: B, G, R, pad.
    raw = np.frombuffer(reply.data, dtype=np.uint8).reshape(h, w, 4)
    return raw[:, :, 2::-1].copy()


def pointer_to(x, rx, ry):
    """XTEST motion of the pointer of connection x to a point of its screen,
    as a mouse (and xdotool) moves it; returns once the server has it, which
    is not yet the pointer there (see Session.move_pointer)."""
    xtest.fake_input(x, X.MotionNotify, x=int(rx), y=int(ry))
    x.sync()


def press_button(x, button, down=True):
    """XTEST press (or release) of a mouse button over connection x."""
    xtest.fake_input(x, X.ButtonPress if down else X.ButtonRelease, button)
    x.sync()


def send_close_request(x, window_id):
    """WM_DELETE_WINDOW to a window over connection x, then a round trip: a
    busy server can drop a request whose connection closes after a flush."""
    win = x.create_resource_object("window", window_id)
    event = protocol.event.ClientMessage(
        window=win, client_type=x.intern_atom("WM_PROTOCOLS"),
        data=(32, [x.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    win.send_event(event, event_mask=X.NoEventMask)
    x.sync()


def window_named(root, name):
    """Id of the first viewable window below root (depth first, through
    window manager frames) whose WM_NAME is name, or None. Read with Xlib
    rather than `xdotool search` to notice the very first frame quickly
    (the splash timing is measured from it)."""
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
            continue  # the window went away under us
        found = window_named(win, name)
        if found:
            return found
    return None


def absolute_geometry(win):
    """(x, y, width, height) of win on its screen."""
    g = win.get_geometry()
    pos = win.translate_coords(win.query_tree().root, 0, 0)
    return (-pos.x, -pos.y, g.width, g.height)


def default_game_dir():
    return os.path.join(REPO, "build", "game")


def default_assets_dir():
    return os.path.join(REPO, "build", "assets")


def settings_text(width=None, height=None, driver="software", display_type="windowed", extra=""):
    lines = ["display_type %s" % display_type, "driver_type %s" % driver]
    if width:
        lines += ["screen_width %d" % width, "screen_height %d" % height]
    return "\n".join(lines) + "\n" + extra


class Cover:
    """A window of another client over the whole screen, or over `box` (x,
    y, w, h) of the game window, while shown."""

    def __init__(self, s, box=None):
        self.x = xdisplay.Display(s.xvfb.name)
        screen = self.x.screen()
        if box is None:
            x, y, w, h = 0, 0, screen.width_in_pixels, screen.height_in_pixels
        else:
            ox, oy = s.window_geometry()[:2]
            x, y, w, h = box[0] + ox, box[1] + oy, box[2], box[3]
        self.window = screen.root.create_window(
            x, y, w, h, 0, screen.root_depth, X.InputOutput,
            X.CopyFromParent, background_pixel=screen.black_pixel, override_redirect=True)

    def show(self):
        self.window.map()
        self.x.sync()

    def remove(self):
        self.window.destroy()
        self.x.sync()
        self.x.close()


def break_asset(workdir, name, content=None):
    """Replaces the link to a game file or folder in a scratch working dir:
    content None removes it, bytes write a (broken) file in its place."""
    path = os.path.join(workdir, name)
    if os.path.islink(path) or os.path.isfile(path):
        os.unlink(path)
    elif os.path.isdir(path):
        shutil.rmtree(path)
    if content is not None:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)


class Session:
    """One game run on its own Xvfb.

    screen: (w, h) of the X screen. settings: text of data/settings.dat, or
    None for no file. prepare: callable(workdir) run before the start, to
    remove or break assets (links are already in place; replace them).
    command: argv to start instead of the game in game_dir (e.g. an installed
    launcher that picks its own working folder). x_server: callable(width,
    height, log_dir) that starts the X server (an XServer); Xvfb by default.
    """

    def __init__(self, game_dir, assets_dir, screen=(1024, 768), settings=None, prepare=None,
                 env=None, dummy_audio=True, keep_dir=False, expect_size=None, command=None, x_server=Xvfb):
        self.game_dir = os.path.abspath(game_dir)
        self.command = command or [os.path.join(self.game_dir, "quarrystone")]
        self.assets_dir = os.path.abspath(assets_dir)
        self.screen_size = screen
        self.tmp = tempfile.mkdtemp(prefix="qs_e2e_")
        self.workdir = os.path.join(self.tmp, "game")
        self.keep_dir = keep_dir
        self.xvfb = None
        self._at_close = []
        self.game_process = None
        self.proc = None
        self.window = None
        self.size = None
        self.origin = (0, 0)  # the window's top left corner on the screen
        self.classifier = None
        self.log_path = os.path.join(self.tmp, "game.log")
        os.makedirs(self.workdir)
        for name in ("resources.zip", "sound"):
            os.symlink(os.path.join(self.game_dir, name), os.path.join(self.workdir, name))
        if settings is not None:
            os.makedirs(os.path.join(self.workdir, "data"))
            with open(os.path.join(self.workdir, "data", "settings.dat"), "w") as f:
                f.write(settings)
        if prepare:
            prepare(self.workdir)
        self.env = dict(os.environ)
        # Everything the game starts inherits it: close() ends what is left.
        self.marker = new_marker()
        self.env[MARKER] = self.marker
        if dummy_audio:
            self.env["SDL_AUDIODRIVER"] = "dummy"
        if env:
            self.env.update(env)
        try:
            self.xvfb = x_server(screen[0], screen[1], self.tmp)
            self.env["DISPLAY"] = self.xvfb.name
            self.gx = self.xvfb.x  # the X server the game talks to
            # Built ahead for the size the window should get, so that the
            # first frames can be told apart the moment the window shows.
            self.classifier = BackdropClassifier(self.assets_dir, *(expect_size or screen))
        except BaseException:
            self.close()
            raise

    # -- life cycle

    def start(self, wait_window=True, timeout=60):
        self.game_process = Process(self.command, self.log_path, env=self.env, cwd=self.workdir)
        self.proc = self.game_process.proc
        if wait_window:
            self.wait_window(timeout)
        return self

    def wait_window(self, timeout=60):
        def found():
            check(self.proc.poll() is None,
                  "the game exited with %s before its window appeared; log:\n%s" % (self.proc.returncode, self.log()))
            return self.find_window()

        self.window = wait_until(found, timeout, 0.05, "the game window")
        geometry = self.window_geometry()
        self.origin, self.size = (geometry[0], geometry[1]), (geometry[2], geometry[3])
        if self.classifier is None or (self.classifier.width, self.classifier.height) != self.size:
            self.classifier = BackdropClassifier(self.assets_dir, *self.size)
        # No window manager: put the pointer over the window and give it the
        # keyboard focus so keys reach it.
        self.move(self.size[0] - 2, self.size[1] - 2)
        self.xdotool("windowfocus", str(self.window), check_rc=False)
        return self.window

    def find_window(self):
        """Id of the game's mapped window, or None."""
        return window_named(self.gx.screen().root, GAME_TITLE)

    def window_object(self):
        return self.gx.create_resource_object("window", self.window)

    def window_geometry(self):
        """(x, y, width, height) of the game window on the game's X screen."""
        return absolute_geometry(self.window_object())

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout=30):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EFailure("the game did not exit within %d s" % timeout)

    def close(self):
        try:
            if getattr(self, "game_process", None):
                self.game_process.kill()
            if getattr(self, "marker", None):
                end_all(self.marker)
        finally:
            if self.xvfb:
                self.xvfb.stop()
            for release in self._at_close:
                release()
            if not self.keep_dir:
                shutil.rmtree(self.tmp, ignore_errors=True)

    def on_close(self, release):
        """Calls release() when the session closes, after its X server stops."""
        self._at_close.append(release)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if exc[0] is not None:
            sys.stderr.write("game log (%s):\n%s\n" % (self.log_path, self.log()))
        self.close()
        return False

    def log(self):
        """The game's output so far ('' before it starts)."""
        return self.game_process.log() if self.game_process else ""

    # -- X helpers

    def xdotool(self, *args, check_rc=True):
        result = subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True, timeout=20)
        if check_rc and result.returncode != 0:
            raise E2EFailure("xdotool %s failed: %s" % (" ".join(args), result.stderr.decode().strip()))
        return result.stdout.decode()

    def window_shot(self, box=None):
        """The game window (or box = (x, y, w, h) of it) as an RGB array."""
        if box is None:
            box = (0, 0) + tuple(self.size)
        x, y, w, h = box
        return self.xvfb.screen_shot((x + self.origin[0], y + self.origin[1], w, h))

    def save_window_shot(self, path):
        Image.fromarray(self.window_shot()).save(path)
        return path

    def close_request(self):
        """Sends WM_DELETE_WINDOW, as a window manager would on a close click."""
        send_close_request(self.gx, self.window)

    # -- input, in window pixels (a window smaller than the screen sits in
    # its middle). The pointer and its buttons go through XTEST straight
    # from this process (pointer_to, press_button), as xdotool would send
    # them; keys by name through xdotool.

    def point(self, x, y):
        """Window pixel of a point on the text plane."""
        return text_point(x, y, *self.size)

    def move(self, px, py):
        """The pointer to a window pixel; waits until it is there. A window
        the desktop is still placing may reach past the screen's edge
        (mutter puts a screen-sized window below its title bar before making
        it full-screen): the pointer goes as far as the screen does."""
        ox, oy, _, _ = self.window_geometry()
        w, h = self.screen_size
        self.move_pointer(min(max(ox + int(px), 0), w - 1), min(max(oy + int(py), 0), h - 1))

    def move_pointer(self, rx, ry):
        """The pointer to a point of the screen; waits until it is there."""
        # The server's own pointer is checked: motion events would not come
        # when the pointer is already there. XWayland drops a move now and
        # then while the compositor is still placing a window: the move is
        # sent again each second until it lands.
        sent = [0.0]

        def arrived():
            pointer = self.gx.screen().root.query_pointer()
            if (pointer.root_x, pointer.root_y) == (rx, ry):
                return True
            if time.monotonic() - sent[0] >= 1.0:
                pointer_to(self.gx, rx, ry)
                sent[0] = time.monotonic()
            return False

        wait_until(arrived, 10, 0.01, "the pointer to reach %d, %d" % (rx, ry))

    def mouse_down(self, px, py, button=1):
        self.move(px, py)
        press_button(self.gx, button)

    def mouse_up(self, button=1):
        press_button(self.gx, button, down=False)

    def click(self, px, py, button=1):
        self.move(px, py)
        self.click_here(button)

    def click_here(self, button=1):
        """A click where the pointer is, held as long as xdotool holds one."""
        press_button(self.gx, button)
        time.sleep(0.012)
        press_button(self.gx, button, down=False)

    def click_plane(self, x, y, button=1):
        self.click(*self.point(x, y), button=button)

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def key(self, key):
        self.xdotool("key", key)

    # Input that does not wait to be seen: for the few places where a wait
    # or a process start per event (slow on a busy machine) would blur a
    # timing.

    def quick_key(self, key, hold=0.0):
        """Taps `key`, or a chord such as "shift+Tab" as xdotool writes it;
        held for `hold` seconds, the presses reach the server first."""
        x = self.gx
        names = ["Shift_L" if k == "shift" else k for k in key.split("+")]
        codes = [x.keysym_to_keycode(XK.string_to_keysym(k)) for k in names]
        check(all(codes), "no keycode for %r" % key)
        for code in codes:
            xtest.fake_input(x, X.KeyPress, code)
        if hold:
            x.sync()
            time.sleep(hold)
        for code in reversed(codes):
            xtest.fake_input(x, X.KeyRelease, code)
        x.sync()

    def quick_click(self, px, py, button=1):
        pointer_to(self.gx, self.origin[0] + int(px), self.origin[1] + int(py))
        press_button(self.gx, button)
        press_button(self.gx, button, down=False)

    # -- screens

    def backdrop(self, shot=None):
        return self.classifier.classify(self.window_shot() if shot is None else shot)

    def wait_backdrop(self, name, timeout=30, what=None):
        """Waits for the named backdrop; returns the screenshot that shows it."""
        def shows():
            if not self.running():
                code = self.proc.returncode
                how = "was killed by signal %d" % -code if code < 0 else "exited with status %d" % code
                raise E2EFailure("the game %s while waiting for the %s image" % (how, name))
            shot = self.window_shot()
            return shot if self.classifier.classify(shot) == name else None

        try:
            return wait_until(shows, timeout, 0.05, what or "the %s image" % name)
        except E2EFailure as failure:
            shot = self.window_shot() if self.running() else None
            detail = "" if shot is None else " (last scores %s)" % {
                k: round(v, 1) for k, v in self.classifier.scores(shot).items()}
            raise E2EFailure(str(failure) + detail)

    def wait_stable(self, timeout=10, box=None, settle=0.3):
        """Waits until two screenshots `settle` s apart are identical in box;
        returns the last one. Used before comparing a before/after pair."""
        state = {"last": self.window_shot(box)}

        def same():
            time.sleep(settle)
            shot = self.window_shot(box)
            equal = np.array_equal(shot, state["last"])
            state["last"] = shot
            return shot if equal else None

        return wait_until(same, timeout, 0.0, "the screen to settle")
