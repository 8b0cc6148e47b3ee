#!/usr/bin/python3
"""Driver for end-to-end runs of Quarrystone: a private Xvfb, a scratch
working directory, the real game binary, real input through xdotool and
screenshots read straight from the X server.

Every wait has a deadline; Session.close() (also used as a context manager)
always ends the game and the X server, even after a failure.
"""
import math
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image
from Xlib import X, XK, display as xdisplay, protocol
from Xlib.ext import xtest

import leftovers

CLEAR_COLOUR = (0x3F, 0x3F, 0x3F)
PROMPT_Y = -150.0
MENU_BUTTONS = {"Start": 240.0, "Resume": 80.0, "Options": -80.0, "Exit": -240.0}
MUSIC_ON_Y = 0.0
DONE_Y = -320.0
SHEET_LABEL_X = -750.0
SHEET_VALUE_X = -500.0
SHEET_ROWS = [
    ("Brawn", 520, "10"),
    ("Agility", 440, "10"),
    ("Brains", 360, "10"),
    ("Stamina", 280, "10"),
    ("Hit Points", 200, "10 / 10"),
    ("Action Points", 120, "5 / 5"),
    ("Defense", 40, "5"),
    ("Weapon", -40, "Hands"),
    ("Damage", -120, "1 - 3"),
    ("Unspent Points", -200, "10"),
]
BACKDROPS = {
    "splash": "developer_screen.png",
    "title": "title_screen.png",
    "menu": "menu_screen.png",
    "game": "game_screen.png",
}

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))


class E2EFailure(AssertionError):
    pass


class Inconclusive(E2EFailure):
    """The machine was too busy to observe what a check needs (a timing
    window passed without a screenshot): not a fault of the game."""


def check(condition, message):
    if not condition:
        raise E2EFailure(message)


def wait_until(predicate, timeout, interval=0.05, what="condition"):
    """Polls predicate() until it returns something truthy; returns that value.
    Raises E2EFailure with `what` once the deadline passes."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if isinstance(value, np.ndarray) or value:
            return value
        if time.monotonic() >= end:
            raise E2EFailure("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


# ---------------------------------------------------------------- geometry

H_TAN = math.tan(math.pi / 5.0)  # half of the 72 degree vertical field of view
BACKDROP_BASE = 826.0
TEXT_BASE = 823.0


def text_depth(width, height):
    # The engine compares the ratio as a float; float32 keeps the bounds exact.
    ratio = float(np.float32(width) / np.float32(height))
    if 1.0 <= ratio < 1.3:
        return 199.0
    if 1.3 <= ratio < 1.47:
        return 165.0
    return 0.0


def project(x, y, z, width, height):
    aspect = width / height
    sx = width / 2.0 * (1.0 + x / (z * H_TAN * aspect))
    sy = height / 2.0 * (1.0 - y / (z * H_TAN))
    return sx, sy


def text_point(x, y, width, height):
    """Window pixel of a point on the plane the controls and texts live on."""
    sx, sy = project(x, y, TEXT_BASE + text_depth(width, height), width, height)
    return int(round(sx)), int(round(sy))


def backdrop_rect(width, height):
    """(left, top, right, bottom) in window pixels of the 1920 x 1200 plane."""
    z = BACKDROP_BASE + text_depth(width, height)
    left, top = project(-960.0, 600.0, z, width, height)
    right, bottom = project(960.0, -600.0, z, width, height)
    return left, top, right, bottom


def display_class(width, height):
    diagonal = int(math.sqrt(width * width + height * height))
    if diagonal <= 1439:
        return 0
    if diagonal >= 1921:
        return 2
    return 1


def letter_x_size(width, height):
    """Approximate size of "X" in the game font of this display class (only
    used to size crops generously, never asserted)."""
    return [(11, 16), (14, 20), (17, 24)][display_class(width, height)]


# ---------------------------------------------------------------- backdrops


class BackdropClassifier:
    """Tells which screen image is on the plane by comparing a coarse grid of
    the screenshot with each image mapped to where the plane lands. Uses the
    median cell difference after matching each image's brightness, so that
    controls, texts and the renderer's lighting and filtering do not decide it.
    """

    GRID = (64, 40)

    def __init__(self, assets_dir, width, height):
        self.width, self.height = width, height
        left, top, right, bottom = backdrop_rect(width, height)
        self.refs = {}
        self.full = {}
        for name, filename in BACKDROPS.items():
            path = os.path.join(assets_dir, "images", filename)
            image = Image.open(path).convert("RGB")
            canvas = Image.new("RGB", (width, height), CLEAR_COLOUR)
            w = int(round(right - left))
            h = int(round(bottom - top))
            scaled = image.resize((w, h), Image.BILINEAR)
            canvas.paste(scaled, (int(round(left)), int(round(top))))
            self.full[name] = np.asarray(canvas)
            self.refs[name] = self._cells(self.full[name])
        # Cells inside the plane only: the clear bands match every image.
        gx, gy = self.GRID
        xs = (np.arange(gx) + 0.5) * width / gx
        ys = (np.arange(gy) + 0.5) * height / gy
        inside_x = (xs > left + 2) & (xs < right - 2)
        inside_y = (ys > top + 2) & (ys < bottom - 2)
        self.mask = inside_y[:, None] & inside_x[None, :]

    def _cells(self, array):
        # Every 4th pixel is plenty for a 64 x 40 grid, and 16 times cheaper
        # (the start-up test classifies frames as fast as it can).
        image = Image.fromarray(np.ascontiguousarray(array[::4, ::4, :3]).astype(np.uint8))
        return np.asarray(image.resize(self.GRID, Image.BOX), dtype=np.float32)

    def scores(self, shot):
        """{name: difference}; smaller is closer (0..255 scale)."""
        cells = self._cells(np.asarray(shot))[self.mask]
        out = {}
        for name, ref in self.refs.items():
            r = ref[self.mask]
            # Match brightness per channel (the backdrop is lit), then take
            # the median absolute difference over the cells.
            gain = (cells.mean(axis=0) + 1.0) / (r.mean(axis=0) + 1.0)
            diff = np.abs(cells - r * gain).mean(axis=1)
            out[name] = float(np.median(diff))
        return out

    def classify(self, shot, max_diff=22.0, margin=1.6):
        """The name of the image on screen, or None when no image is a clear
        match (a blank window, a half-drawn frame)."""
        scores = self.scores(shot)
        ranked = sorted(scores.items(), key=lambda kv: kv[1])
        (best, best_score), (_, second_score) = ranked[0], ranked[1]
        if best_score <= max_diff and second_score >= margin * max(best_score, 1.0):
            return best
        return None


# ---------------------------------------------------------------- X server


def _die_with_parent():
    """Run in each child before exec: if the test process is killed (a CTest
    timeout), its X server and game go too instead of lingering."""
    import ctypes
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


class Xvfb:
    """A private X server on a display number it picks itself (-displayfd)."""

    def __init__(self, width, height, log_dir):
        self.log_path = os.path.join(log_dir, "xvfb.log")
        read_fd, write_fd = os.pipe()
        self.log = open(self.log_path, "wb")
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True,
            preexec_fn=_die_with_parent)
        os.close(write_fd)
        number = b""
        end = time.monotonic() + 30
        try:
            while not number.endswith(b"\n"):
                left = end - time.monotonic()
                check(left > 0 and self.proc.poll() is None, "Xvfb did not start (see %s)" % self.log_path)
                ready, _, _ = select.select([read_fd], [], [], left)
                if ready:
                    chunk = os.read(read_fd, 16)
                    check(chunk, "Xvfb closed its display pipe (see %s)" % self.log_path)
                    number += chunk
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_fd)
        self.name = ":" + number.decode().strip()
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root

    def screenshot(self, box=None):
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
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait(10)
        self.log.close()


def grab(root, box=None):
    geometry = root.get_geometry()
    x, y, w, h = box if box else (0, 0, geometry.width, geometry.height)
    reply = root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
    # 24-bit depth is stored as 32-bit little-endian pixels: B, G, R, pad.
    raw = np.frombuffer(reply.data, dtype=np.uint8).reshape(h, w, 4)
    return raw[:, :, 2::-1].copy()


# ---------------------------------------------------------------- the game


def default_game_dir():
    return os.path.join(REPO, "build", "game")


def default_assets_dir():
    return os.path.join(REPO, "build", "assets")


def settings_text(width=None, height=None, driver="software", display_type="windowed", extra=""):
    lines = ["display_type %s" % display_type, "driver_type %s" % driver]
    if width:
        lines += ["screen_width %d" % width, "screen_height %d" % height]
    return "\n".join(lines) + "\n" + extra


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
    launcher that picks its own working folder).
    """

    def __init__(self, game_dir, assets_dir, screen=(1024, 768), settings=None, prepare=None,
                 env=None, dummy_audio=True, keep_dir=False, expect_size=None, command=None):
        self.game_dir = os.path.abspath(game_dir)
        self.command = command or [os.path.join(self.game_dir, "quarrystone")]
        self.assets_dir = os.path.abspath(assets_dir)
        self.screen_size = screen
        self.tmp = tempfile.mkdtemp(prefix="qs_e2e_")
        self.workdir = os.path.join(self.tmp, "game")
        self.keep_dir = keep_dir
        self.xvfb = None
        self.proc = None
        self.window = None
        self.size = None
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
        self.marker = leftovers.new_marker()
        self.env[leftovers.MARKER] = self.marker
        if dummy_audio:
            self.env["SDL_AUDIODRIVER"] = "dummy"
        if env:
            self.env.update(env)
        try:
            self.xvfb = Xvfb(screen[0], screen[1], self.tmp)
        except BaseException:
            self.close()
            raise
        self.env["DISPLAY"] = self.xvfb.name
        # Built ahead for the size the window should get, so that the first
        # frames can be told apart the moment the window shows.
        self.classifier = BackdropClassifier(self.assets_dir, *(expect_size or screen))

    # -- life cycle

    def start(self, wait_window=True, timeout=60):
        self._log = open(self.log_path, "wb")
        self.proc = subprocess.Popen(self.command, cwd=self.workdir,
                                     env=self.env, stdout=self._log, stderr=subprocess.STDOUT,
                                     start_new_session=True, preexec_fn=_die_with_parent)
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
        self.size = (geometry[2], geometry[3])
        if self.classifier is None or (self.classifier.width, self.classifier.height) != self.size:
            self.classifier = BackdropClassifier(self.assets_dir, *self.size)
        # No window manager: put the pointer over the window and give it the
        # keyboard focus so keys reach it.
        self.move(self.size[0] - 2, self.size[1] - 2)
        self.xdotool("windowfocus", str(self.window), check_rc=False)
        return self.window

    def find_window(self):
        """Id of the mapped top-level window captioned "Quarrystone", or None.
        Read with Xlib rather than `xdotool search` to notice the very first
        frame quickly (the splash timing is measured from it)."""
        for win in self.xvfb.root.query_tree().children:
            try:
                name = win.get_wm_name()
                if isinstance(name, bytes):
                    name = name.decode("utf-8", "replace")
                if name == "Quarrystone" and win.get_attributes().map_state == X.IsViewable:
                    return win.id
            except Exception:
                continue  # the window went away under us
        return None

    def window_geometry(self):
        """(x, y, width, height) of the game window, read from the X server."""
        win = self.xvfb.x.create_resource_object("window", self.window)
        g = win.get_geometry()
        pos = win.translate_coords(self.xvfb.root, 0, 0)
        return (-pos.x, -pos.y, g.width, g.height)

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout=30):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EFailure("the game did not exit within %d s" % timeout)

    def close(self):
        try:
            if self.proc is not None and self.proc.poll() is None:
                try:
                    os.killpg(self.proc.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                self.proc.wait(10)
            if getattr(self, "marker", None):
                leftovers.end_all(self.marker)
        finally:
            if getattr(self, "_log", None):
                self._log.close()
            if self.xvfb:
                self.xvfb.stop()
            if not self.keep_dir:
                shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if exc[0] is not None:
            sys.stderr.write("game log (%s):\n%s\n" % (self.log_path, self.log()))
        self.close()
        return False

    def log(self):
        try:
            with open(self.log_path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    # -- X helpers

    def xdotool(self, *args, check_rc=True):
        result = subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True, timeout=20)
        if check_rc and result.returncode != 0:
            raise E2EFailure("xdotool %s failed: %s" % (" ".join(args), result.stderr.decode().strip()))
        return result.stdout.decode()

    def screenshot(self, box=None):
        """The game window (or box = (x, y, w, h) of it) as an RGB array."""
        if box is None:
            box = (0, 0) + tuple(self.size)
        return self.xvfb.screenshot(box)

    def save_screenshot(self, path):
        Image.fromarray(self.screenshot()).save(path)
        return path

    def close_request(self):
        """Sends WM_DELETE_WINDOW, as a window manager would on a close click."""
        x = self.xvfb.x
        win = x.create_resource_object("window", self.window)
        protocols = x.intern_atom("WM_PROTOCOLS")
        delete = x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=win, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        win.send_event(event, event_mask=X.NoEventMask)
        x.flush()

    # -- input (the window sits at 0, 0 on the screen)

    def point(self, x, y):
        """Window pixel of a point on the text plane."""
        return text_point(x, y, *self.size)

    def move(self, px, py):
        # Not `--sync`: that waits for motion, and hangs for seconds when the
        # pointer is already there. The server's own pointer is checked instead.
        px, py = int(px), int(py)
        self.xdotool("mousemove", str(px), str(py))

        def arrived():
            pointer = self.xvfb.root.query_pointer()
            return (pointer.root_x, pointer.root_y) == (px, py)

        wait_until(arrived, 10, 0.01, "the pointer to reach %d, %d" % (px, py))

    def mouse_down(self, px, py, button=1):
        self.move(px, py)
        self.xdotool("mousedown", str(button))

    def mouse_up(self, button=1):
        self.xdotool("mouseup", str(button))

    def click(self, px, py, button=1):
        self.move(px, py)
        self.xdotool("click", str(button))

    def click_plane(self, x, y, button=1):
        self.click(*self.point(x, y), button=button)

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def key(self, key):
        self.xdotool("key", key)

    # The same XTEST input xdotool sends, straight from this process: for the
    # few places where a process start per event (slow on a busy machine)
    # would blur a timing.

    def quick_key(self, key):
        x = self.xvfb.x
        code = x.keysym_to_keycode(XK.string_to_keysym(key))
        check(code, "no keycode for %r" % key)
        xtest.fake_input(x, X.KeyPress, code)
        xtest.fake_input(x, X.KeyRelease, code)
        x.sync()

    def quick_click(self, px, py, button=1):
        x = self.xvfb.x
        xtest.fake_input(x, X.MotionNotify, x=int(px), y=int(py))
        xtest.fake_input(x, X.ButtonPress, button)
        xtest.fake_input(x, X.ButtonRelease, button)
        x.sync()

    # -- screens

    def backdrop(self, shot=None):
        return self.classifier.classify(self.screenshot() if shot is None else shot)

    def wait_backdrop(self, name, timeout=30, what=None):
        """Waits for the named backdrop; returns the screenshot that shows it."""
        def shows():
            if not self.running():
                code = self.proc.returncode
                how = "was killed by signal %d" % -code if code < 0 else "exited with status %d" % code
                raise E2EFailure("the game %s while waiting for the %s image" % (how, name))
            shot = self.screenshot()
            return shot if self.classifier.classify(shot) == name else None

        try:
            return wait_until(shows, timeout, 0.05, what or "the %s image" % name)
        except E2EFailure as failure:
            shot = self.screenshot() if self.running() else None
            detail = "" if shot is None else " (last scores %s)" % {
                k: round(v, 1) for k, v in self.classifier.scores(shot).items()}
            raise E2EFailure(str(failure) + detail)

    def wait_stable(self, timeout=10, box=None, settle=0.3):
        """Waits until two screenshots `settle` s apart are identical in box;
        returns the last one. Used before comparing a before/after pair."""
        state = {"last": self.screenshot(box)}

        def same():
            time.sleep(settle)
            shot = self.screenshot(box)
            equal = np.array_equal(shot, state["last"])
            state["last"] = shot
            return shot if equal else None

        return wait_until(same, timeout, 0.0, "the screen to settle")


# ---------------------------------------------------------------- screen facts


def colour_mask(shot, rgb, tolerance=40):
    diff = np.abs(shot.astype(np.int16) - np.array(rgb, dtype=np.int16)).max(axis=2)
    return diff <= tolerance


def band_box(size, y_centre_px, half_height, x_left=0, x_right=None):
    w, h = size
    top = max(0, int(y_centre_px - half_height))
    bottom = min(h, int(y_centre_px + half_height))
    right = w if x_right is None else min(w, int(x_right))
    left = max(0, int(x_left))
    return (left, top, right - left, bottom - top)


def prompt_pixels(session, shot=None, size=None):
    """Count of prompt-yellow pixels in the prompt's band (of a window of
    `size`, by default the session's)."""
    w, h = size or session.size
    _, py = text_point(0, PROMPT_Y, w, h)
    lh = letter_x_size(w, h)[1]
    box = band_box((w, h), py, 2 * lh)
    crop = session.screenshot(box) if shot is None else crop_box(shot, box)
    r, g, b = (crop[:, :, i].astype(np.int16) for i in range(3))
    return int(((r > 200) & (g > 200) & (b < 90)).sum())


def clip_box(box, size):
    """box = (x, y, w, h) cut to a window of size (w, h)."""
    x, y, w, h = box
    left, top = max(0, int(x)), max(0, int(y))
    right, bottom = min(size[0], int(x + w)), min(size[1], int(y + h))
    return (left, top, max(0, right - left), max(0, bottom - top))


def crop_box(shot, box):
    x, y, w, h = clip_box(box, (shot.shape[1], shot.shape[0]))
    return shot[y:y + h, x:x + w]


def button_box(session, y_plane, widen=1.3):
    """A box around the button centred at plane (0, y): 8 X wide, 1.75 X tall."""
    lw, lh = letter_x_size(*session.size)
    cx, cy = session.point(0, y_plane)
    half_w = int(8 * lw * widen / 2)
    half_h = int(1.75 * lh * widen / 2)
    return (max(0, cx - half_w), max(0, cy - half_h), 2 * half_w, 2 * half_h)


# One thread: tesseract's OpenMP threads only fight over a busy machine.
OCR_ENV = dict(os.environ, OMP_THREAD_LIMIT="1")


def ocr(image_array, scale=4, psm=7, whitelist=None, invert=False):
    """Text in a crop, read with tesseract after upscaling to grey."""
    image = Image.fromarray(image_array).convert("L")
    if invert:
        image = Image.fromarray(255 - np.asarray(image))
    image = image.resize((image.width * scale, image.height * scale), Image.LANCZOS)
    tmp = tempfile.mkdtemp(prefix="qs_ocr_")
    try:
        path = os.path.join(tmp, "crop.png")
        image.save(path)
        args = ["tesseract", path, "stdout", "--psm", str(psm)]
        if whitelist:
            args += ["-c", "tessedit_char_whitelist=" + whitelist]
        result = subprocess.run(args, capture_output=True, timeout=60, env=OCR_ENV)
        return result.stdout.decode("utf-8", "replace").strip()
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def ocr_stack(images, scale=3, whitelist=None, gap=None):
    """Reads several one-line grey images (dark text on white) with a single
    tesseract run: they are stacked with white gaps and every word found is
    given back to the image whose band holds its centre. Much faster than a
    run per crop."""
    height = max(i.shape[0] for i in images)
    width = max(i.shape[1] for i in images)
    gap = gap if gap is not None else height
    pitch = height + gap
    sheet = np.full((gap + pitch * len(images), width + 2 * gap), 255, dtype=np.uint8)
    for n, image in enumerate(images):
        top = gap + n * pitch
        sheet[top:top + image.shape[0], gap:gap + image.shape[1]] = image
    picture = Image.fromarray(sheet)
    picture = picture.resize((picture.width * scale, picture.height * scale), Image.LANCZOS)
    tmp = tempfile.mkdtemp(prefix="qs_ocr_")
    try:
        path = os.path.join(tmp, "sheet.png")
        picture.save(path)
        args = ["tesseract", path, "stdout", "--psm", "6"]
        if whitelist:
            args += ["-c", "tessedit_char_whitelist=" + whitelist]
        result = subprocess.run(args + ["tsv"], capture_output=True, timeout=120, env=OCR_ENV)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    words = [[] for _ in images]
    for line in result.stdout.decode("utf-8", "replace").splitlines()[1:]:
        fields = line.split("\t")
        if len(fields) < 12 or fields[0] != "5" or not fields[11].strip():
            continue
        left, top, h = int(fields[6]), int(fields[7]), int(fields[9])
        centre = (top + h / 2.0) / scale - gap
        n = int(centre // pitch)
        if 0 <= n < len(images):
            words[n].append((left, fields[11]))
    return [normalise_text(" ".join(w for _, w in sorted(ws))) for ws in words]


def normalise_text(text):
    return " ".join(text.replace("—", "-").replace("–", "-").split())
