#!/usr/bin/python3
"""The game under bad input: broken settings files, missing or broken assets,
no display, no OpenGL, no sound device. Every case expects one of two ends:

  menu   the game reaches the menu (title, a click, the menu; then the sheet
         and the options and back) and Exit ends it with status 0;
  error  it exits with status 1 and prints exactly one line starting ERROR:.

Beside that each case names the log lines it must (and must not, or only
once) print, and how many ERROR: lines; no case may end by a signal or run into a deadline.

  error_cases.py GROUP [--list] [--only NAME]
"""
import argparse
import os
import random
import shutil
import socket
import sys
import tempfile
import time
import traceback
import zipfile

from game_sources import exit_statuses, file_limits, smallest_window
from qs_check import E2EFailure, check
from qs_flows import argument_parser
from qs_hostile_files import GiB, MiB, forged_size, png_header_claiming, replaced_entry, zeros
from qs_screens import BACKDROPS
from qs_session import Session, break_asset, settings_text
from menu_walk import MenuWalk

ALL_SCREENS = ("splash", "title", "menu", "game")
SCREEN = (1024, 768)
# One screen size per display class, so that each font and checkmark is in use.
FONT_SCREENS = {"16": (1024, 768), "20": (1280, 1024), "24": (1680, 1050)}
CHECK_SCREENS = {"24": (1024, 768), "32": (1280, 1024), "48": (1680, 1050)}

PLANE_FALLBACK = "The plane mesh is missing or empty; building the backdrop plane in code"
FONT_FALLBACK = "The game font could not be loaded; using the built-in font"
GL_FALLBACK = "OpenGL is not available; using the software renderer"
SCREEN_SIZE = "Window size %d x %d" % SCREEN
SMALLEST = smallest_window()
RAISED = "The window is raised to the smallest that shows every screen: %d x %d" % SMALLEST
BASS_OK = "BASS was successfully initialized"
BASS_FAILED = "ERROR: BASS initialization failed"
WINDOWED = (800, 600)
NOT_REGULAR = "data/settings.dat is not a regular file; using the default settings"
# A FIFO in place of each kind of loose asset the game asks the engine for,
# at the 1024 x 768 screen's font and checkmark.
LOOSE_FIFOS = ("images/title_screen.png", "meshes/plane_1920x1200.3ds", "fonts/font_comic_16_0.png",
               "icons/checkmark_24.png")
LOOSE_FIFO_LINES = tuple("%s is not a regular file; the game goes on without it" % name for name in LOOSE_FIFOS)
ARCHIVE_NOT_REGULAR = "resources.zip is not a regular file; looking for the assets as loose files"
MUSIC_NOT_REGULAR = "sound/music.mp3 is not a regular file; playing no music"


class Case:
    """memory: "baseline" records the peak memory (VmHWM) of a start to the
    menu; "bounded" holds it within MEMORY_BOUND of that baseline."""

    def __init__(self, name, expect="menu", settings=None, prepare=None, env=None, screen=SCREEN,
                 window=None, missing=(), log_has=(), log_lacks=(), log_once=(), errors=0, unprivileged=False,
                 before=None, memory=None):
        self.name, self.expect, self.settings, self.prepare = name, expect, settings, prepare
        self.env, self.screen, self.window, self.missing = env, screen, window, missing
        self.log_has, self.log_lacks, self.log_once = log_has, log_lacks, log_once
        self.errors = 1 if expect == "error" else errors
        self.unprivileged, self.before, self.memory = unprivileged, before, memory


# ---------------------------------------------------------------- settings


def write_settings(content, mode=None):
    def prepare(workdir):
        path = os.path.join(workdir, "data", "settings.dat")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
        if mode is not None:
            os.chmod(path, mode)
    return prepare


def settings_dir(workdir):
    os.makedirs(os.path.join(workdir, "data", "settings.dat"))


def settings_fifo(workdir):
    os.makedirs(os.path.join(workdir, "data"), exist_ok=True)
    os.mkfifo(os.path.join(workdir, "data", "settings.dat"))


def size_settings(width, height):
    return ("display_type windowed driver_type software screen_width %s screen_height %s\n"
            % (width, height)).encode()


def settings_cases():
    good = settings_text(*WINDOWED).encode()
    garbage = bytes(random.Random(7).getrandbits(8) for _ in range(4096))
    long_token = b"1" * 10240
    from_screen = dict(window=SCREEN, log_has=(SCREEN_SIZE,))
    return [
        Case("binary garbage", prepare=write_settings(garbage), window=SCREEN),
        # A 10 kB value of a known key and a 10 kB key after good settings:
        # both pairs are dropped and the good ones still hold.
        Case("10 kB tokens", prepare=write_settings(good + b"screen_width " + long_token + b"\n" +
                                                    long_token + b" 7\n"), window=WINDOWED),
        Case("odd token count (trailing key)", prepare=write_settings(good + b"screen_height"), window=WINDOWED),
        Case("CR-LF line ends", prepare=write_settings(good.replace(b"\n", b"\r\n")), window=WINDOWED),
        Case("sizes 0", prepare=write_settings(size_settings(0, 0)), **from_screen),
        Case("negative sizes", prepare=write_settings(size_settings(-800, -600)), **from_screen),
        Case("sizes 1", prepare=write_settings(size_settings(1, 1)), window=SMALLEST, log_has=(RAISED,)),
        # Fitted to the screen, as there is no panel to leave room for, and
        # square as asked.
        Case("sizes 100000", prepare=write_settings(size_settings(100000, 100000)), window=(SCREEN[1], SCREEN[1]),
             log_has=("Window size %d x %d" % (SCREEN[1], SCREEN[1]),)),
        Case("non-numeric sizes", prepare=write_settings(size_settings("wide", "tall")), **from_screen),
        Case("unknown keys", prepare=write_settings(b"colour_depth 16 fps_cap 3 " + good + b"vsync on\n"),
             window=WINDOWED),
        Case("a directory named settings.dat", prepare=settings_dir, window=SCREEN, log_has=(NOT_REGULAR,)),
        # Nobody ever writes to it: reading it would wait for good.
        Case("a FIFO named settings.dat", prepare=settings_fifo, window=SCREEN, log_has=(NOT_REGULAR,)),
        # Root reads any file, so the game runs as nobody here; the file asks
        # for 800 x 600, which it must not get, nor stumble over.
        Case("settings without read permission", prepare=write_settings(good, mode=0), window=SCREEN,
             unprivileged=True),
        Case("empty settings file", prepare=write_settings(b""), window=SCREEN),
    ]


# ---------------------------------------------------------------- archive


def entry_screen(name):
    """The backdrop an image entry is shown on, if it is one."""
    for screen, filename in BACKDROPS.items():
        if name == "images/" + filename:
            return screen
    return None


def rebuilt_archive(game_dir, drop=None, truncate=None):
    """A copy of resources.zip without the entry `drop`, or with the entry
    `truncate` cut to half its bytes."""
    def prepare(workdir):
        break_asset(workdir, "resources.zip")
        source = zipfile.ZipFile(os.path.join(game_dir, "resources.zip"))
        with zipfile.ZipFile(os.path.join(workdir, "resources.zip"), "w", zipfile.ZIP_DEFLATED,
                             compresslevel=1) as out:
            for info in source.infolist():
                if info.filename == drop:
                    continue
                data = source.read(info)
                if info.filename == truncate:
                    data = data[:len(data) // 2]
                out.writestr(info.filename, data)
    return prepare


def replace_archive(game_dir, content):
    def prepare(workdir):
        break_asset(workdir, "resources.zip", content(os.path.join(game_dir, "resources.zip")))
    return prepare


def loose_assets(assets_dir):
    def prepare(workdir):
        break_asset(workdir, "resources.zip")
        for folder in ("meshes", "images", "fonts", "icons"):
            os.symlink(os.path.join(assets_dir, folder), os.path.join(workdir, folder))
    return prepare


def loose_assets_with_fifos(assets_dir, fifos):
    """The loose asset folders, file by file, with FIFOs nobody ever writes
    to in place of `fifos`: the engine would open those the usual way and
    wait for good."""
    def prepare(workdir):
        break_asset(workdir, "resources.zip")
        for folder in ("meshes", "images", "fonts", "icons"):
            os.mkdir(os.path.join(workdir, folder))
            for name in os.listdir(os.path.join(assets_dir, folder)):
                path = os.path.join(workdir, folder, name)
                if "%s/%s" % (folder, name) in fifos:
                    os.mkfifo(path)
                else:
                    os.symlink(os.path.join(assets_dir, folder, name), path)
    return prepare


def music(content):
    def prepare(workdir):
        source = os.path.join(os.readlink(os.path.join(workdir, "sound")), "music.mp3")
        break_asset(workdir, "sound")
        if content is not None:
            break_asset(workdir, "sound/music.mp3", content(source))
    return prepare


def fifo_in_place_of(name):
    """A FIFO nobody ever writes to where a game file should be: opening it
    the usual way would wait for good."""
    def prepare(workdir):
        break_asset(workdir, name.split("/")[0])
        os.makedirs(os.path.dirname(os.path.join(workdir, name)), exist_ok=True)
        os.mkfifo(os.path.join(workdir, name))
    return prepare


def read_head(fraction):
    def content(path):
        with open(path, "rb") as f:
            data = f.read()
        return data[:int(len(data) * fraction)]
    return content


def archive_order(game_dir):
    with zipfile.ZipFile(os.path.join(game_dir, "resources.zip")) as z:
        return [(i.filename, i.header_offset, i.compress_size) for i in z.infolist()]


def archive_cases(game_dir, assets_dir):
    # Cut in half, the archive keeps the entries that end before the cut.
    size = os.path.getsize(os.path.join(game_dir, "resources.zip"))
    kept = [n for n, offset, length in archive_order(game_dir) if offset + length + 200 < size // 2]
    lost = [entry_screen(n) for n, _, _ in archive_order(game_dir) if n not in kept]
    no_assets = dict(missing=ALL_SCREENS, log_has=(PLANE_FALLBACK, FONT_FALLBACK))
    noise = bytes(random.Random(11).getrandbits(8) for _ in range(65536))
    return [
        Case("resources.zip missing, loose asset folders present", prepare=loose_assets(assets_dir),
             log_lacks=(PLANE_FALLBACK, FONT_FALLBACK)),
        Case("resources.zip missing, no loose assets", prepare=lambda w: break_asset(w, "resources.zip"),
             **no_assets),
        Case("resources.zip empty", prepare=replace_archive(game_dir, lambda p: b""), **no_assets),
        Case("resources.zip not a ZIP", prepare=replace_archive(game_dir, lambda p: b"not a zip\n" * 400),
             **no_assets),
        Case("resources.zip truncated to half", prepare=replace_archive(game_dir, read_head(0.5)),
             missing=[s for s in lost if s], log_has=(PLANE_FALLBACK,)),
        # Checked once, before the engine is given it: one line.
        Case("resources.zip a FIFO", prepare=fifo_in_place_of("resources.zip"), missing=ALL_SCREENS,
             log_has=no_assets["log_has"] + (ARCHIVE_NOT_REGULAR,), log_once=(ARCHIVE_NOT_REGULAR,)),
        # Each asset the engine would open is looked at first: a FIFO is as
        # missing, with one line naming it (the font by its page image).
        Case("loose assets, FIFOs in place of some", prepare=loose_assets_with_fifos(assets_dir, LOOSE_FIFOS),
             missing=("title",), log_has=(PLANE_FALLBACK, FONT_FALLBACK) + LOOSE_FIFO_LINES,
             log_once=LOOSE_FIFO_LINES),
        Case("music missing", prepare=music(None), log_has=(BASS_OK,)),
        Case("music truncated to a third", prepare=music(read_head(1 / 3.0)), log_has=(BASS_OK,)),
        Case("music not an MP3", prepare=music(lambda p: noise), log_has=(BASS_OK,)),
        Case("music a FIFO", prepare=fifo_in_place_of("sound/music.mp3"), log_has=(BASS_OK, MUSIC_NOT_REGULAR),
             log_once=(MUSIC_NOT_REGULAR,)),
    ]


def entry_cases(game_dir, how):
    cases = []
    for name, _, _ in archive_order(game_dir):
        base = os.path.basename(name)
        screen = SCREEN
        log_has = ()
        if name.startswith("fonts/"):
            screen = FONT_SCREENS[base.split("_")[2].split(".")[0]]
            if name.endswith(".xml") and how == "missing":
                log_has = (FONT_FALLBACK,)
        elif name.startswith("icons/checkmark_"):
            screen = CHECK_SCREENS[base.split("_")[1].split(".")[0]]
        elif name.startswith("meshes/"):
            log_has = (PLANE_FALLBACK,)
        shown = entry_screen(name)
        prepare = rebuilt_archive(game_dir, **{"drop" if how == "missing" else "truncate": name})
        cases.append(Case("%s %s" % (name, how), prepare=prepare, screen=screen,
                          missing=(shown,) if shown else (), log_has=log_has))
    return cases


# ---------------------------------------------------------------- bounded

LIMITS = file_limits()
# Whatever the files hold, the start may take this much more memory than a
# normal one at most.
MEMORY_BOUND = 1.2
GOES_ON = "the game goes on without it"


def too_large(name, limit):
    return "%s is larger than %d bytes; %s" % (name, limit, GOES_ON)


def hostile_archive(game_dir, make):
    """resources.zip replaced by make(its bytes)."""
    return replace_archive(game_dir, lambda path: make(open(path, "rb").read()))


def sparse_file(name, size):
    """A file of `size` zero bytes that takes no disk."""
    def prepare(workdir):
        break_asset(workdir, name.split("/")[0])
        path = os.path.join(workdir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.truncate(size)
    return prepare


def bounded_cases(game_dir):
    """Forged sizes, zip bombs and huge files: each refused (or, the settings,
    cut) with one line, the menu walked, within MEMORY_BOUND of the memory
    of a normal start. The first case is that normal start."""
    title = "images/title_screen.png"
    font = "fonts/font_comic_16.xml"
    mesh = "meshes/plane_1920x1200.3ds"
    # The checkmark the normal start's screen uses.
    icon = "icons/checkmark_24.png"
    image_bytes, image_pixels = LIMITS["ScreenImageLimit"]
    bounded = dict(memory="bounded")
    return [
        Case("normal start", memory="baseline"),
        Case("font XML size forged to 0xF0000000", prepare=hostile_archive(
            game_dir, lambda a: forged_size(a, font, size=0xF0000000)),
            log_has=(too_large(font, LIMITS["FontXmlLimit"][0]), FONT_FALLBACK), **bounded),
        Case("title image size with bit 30 flipped", prepare=hostile_archive(
            game_dir, lambda a: forged_size(a, title, flip_bit=30)),
            missing=("title",), log_has=(too_large(title, image_bytes),), **bounded),
        Case("title image a 1 GiB zip bomb", prepare=hostile_archive(
            game_dir, lambda a: replaced_entry(a, title, zeros(GiB))),
            missing=("title",), log_has=(too_large(title, image_bytes),), **bounded),
        Case("mesh a 1 GiB zip bomb", prepare=hostile_archive(game_dir, lambda a: replaced_entry(a, mesh, zeros(GiB))),
             log_has=(too_large(mesh, LIMITS["MeshLimit"][0]), PLANE_FALLBACK), **bounded),
        Case("checkmark a 1 GiB zip bomb", prepare=hostile_archive(
            game_dir, lambda a: replaced_entry(a, icon, zeros(GiB))),
            log_has=(too_large(icon, LIMITS["IconLimit"][0]),), **bounded),
        Case("font XML a 256 MiB zip bomb", prepare=hostile_archive(
            game_dir, lambda a: replaced_entry(a, font, zeros(256 * MiB))),
            log_has=(too_large(font, LIMITS["FontXmlLimit"][0]), FONT_FALLBACK), **bounded),
        Case("title image declaring 65535 x 65535 pixels", prepare=hostile_archive(
            game_dir, lambda a: replaced_entry(a, title, lambda f: f.write(png_header_claiming(65535, 65535)))),
            missing=("title",),
            log_has=("%s is not a PNG image of at most %d pixels; %s" % (title, image_pixels, GOES_ON),), **bounded),
        Case("a 512 MiB settings file", prepare=sparse_file("data/settings.dat", 512 * MiB), window=SCREEN,
             log_has=("data/settings.dat is longer than %d bytes; only its start is read"
                      % LIMITS["MaxSettingsFileBytes"],), **bounded),
        Case("music past its limit", prepare=sparse_file("sound/music.mp3", LIMITS["MaxMusicFileBytes"] + 1),
             log_has=(BASS_OK, "sound/music.mp3 is larger than %d bytes; playing no music"
                      % LIMITS["MaxMusicFileBytes"]), **bounded),
    ]


def vm_hwm_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise E2EFailure("no VmHWM for the game")


# The normal start's peak, once the group's first case has run.
BASELINE_KB = []


def check_memory(case, pid):
    peak = vm_hwm_kb(pid)
    if case.memory == "baseline":
        BASELINE_KB[:] = [peak]
        print("  normal start: peak %d kB" % peak, flush=True)
        return
    check(BASELINE_KB, "no normal start measured before %r" % case.name)
    ratio = peak / float(BASELINE_KB[0])
    print("  peak %d kB, %.2f x the normal start" % (peak, ratio), flush=True)
    check(ratio <= MEMORY_BOUND, "peak memory %d kB is %.2f x the normal start's %d kB"
          % (peak, ratio, BASELINE_KB[0]))


# ---------------------------------------------------------------- devices


def claim_dead_display(s):
    """A display number where no server answers, held for the session: its
    abstract socket is bound but never listened on, so X servers started
    with -displayfd pass it by and a client is refused at once (and finds
    no socket file either)."""
    for number in range(200, 1000):
        held = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            held.bind("\0/tmp/.X11-unix/X%d" % number)
        except OSError:
            held.close()
            continue
        if os.path.exists("/tmp/.X11-unix/X%d" % number):
            held.close()
            continue
        s.on_close(held.close)
        return number
    raise E2EFailure("no free display number to hold")


def device_cases():
    def no_display(s):
        del s.env["DISPLAY"]

    def server_gone(s):
        # A held number, not the session's own server stopped: a test starting
        # a server in parallel could take that number at once, and the game
        # would open its window there.
        s.env["DISPLAY"] = ":%d" % claim_dead_display(s)

    return [
        Case("no X display (DISPLAY unset)", expect="error", before=no_display),
        Case("the X server has gone away", expect="error", before=server_gone),
        # Mesa cannot load its driver: GLX fails inside the engine's device
        # creation, and the game must carry on with the software renderer.
        Case("OpenGL unavailable (no GL driver)", settings=settings_text(*SCREEN, driver="opengl"),
             env={"LIBGL_DRIVERS_PATH": "/nonexistent"}, log_has=(GL_FALLBACK,),
             log_lacks=("Using renderer: OpenGL",)),
        Case("no sound device", env={"SDL_AUDIODRIVER": "nonexistent"}, log_has=(BASS_FAILED,),
             log_lacks=(BASS_OK,), errors=1),
    ]


# ---------------------------------------------------------------- running


def unprivileged_game_dir(game_dir, scratch):
    """A game folder whose `quarrystone` runs the real one as nobody."""
    wrapped = os.path.join(scratch, "game_as_nobody")
    os.makedirs(wrapped, exist_ok=True)
    os.chmod(scratch, 0o755)
    for name in ("resources.zip", "sound"):
        if not os.path.lexists(os.path.join(wrapped, name)):
            os.symlink(os.path.join(game_dir, name), os.path.join(wrapped, name))
    launcher = os.path.join(wrapped, "quarrystone")
    with open(launcher, "w") as f:
        f.write("#!/bin/sh\nexec setpriv --reuid=nobody --regid=nogroup --clear-groups %s\n"
                % os.path.join(game_dir, "quarrystone"))
    os.chmod(launcher, 0o755)
    return wrapped


def open_up(prepare):
    """The scratch folders made readable for nobody, the settings file aside."""
    def both(workdir):
        if prepare:
            prepare(workdir)
        for path in (os.path.dirname(workdir), workdir, os.path.join(workdir, "data")):
            if os.path.isdir(path):
                os.chmod(path, 0o755)
    return both


def run_case(case, args, scratch):
    game_dir, prepare = args.game_dir, case.prepare
    if case.unprivileged:
        game_dir, prepare = unprivileged_game_dir(args.game_dir, scratch), open_up(case.prepare)
    with Session(game_dir, args.assets_dir, screen=case.screen, settings=case.settings, prepare=prepare,
                 env=case.env, expect_size=case.window or case.screen) as s:
        if case.before:
            case.before(s)
        if case.expect == "error":
            s.start(wait_window=False)
            status = s.wait_exit(60)
        else:
            s.start()
            if case.window:
                check(tuple(s.size) == tuple(case.window),
                      "the window is %dx%d, expected %dx%d" % (tuple(s.size) + tuple(case.window)))
            walk = MenuWalk(s, case.missing)
            walk.menu()
            if case.memory:
                check_memory(case, s.proc.pid)
            walk.tour()
            walk.exit()
            status = s.proc.returncode
        log = s.log()
    check(status >= 0, "the game was killed by signal %d; log:\n%s" % (-status if status else 0, log))
    want = exit_statuses()["CannotOpen" if case.expect == "error" else "Played"]
    check(status == want, "the game exited with %s, expected %d; log:\n%s" % (status, want, log))
    errors = [line for line in log.splitlines() if line.startswith("ERROR:")]
    check(len(errors) == case.errors,
          "%d ERROR: lines, expected %d; log:\n%s" % (len(errors), case.errors, log))
    for line in case.log_has:
        check(line in log, "the log lacks %r; log:\n%s" % (line, log))
    for line in case.log_lacks:
        check(line not in log, "the log has %r; log:\n%s" % (line, log))
    for line in case.log_once:
        check(log.count(line) == 1, "%r is logged %d times; log:\n%s" % (line, log.count(line), log))


def cases_for(group, args):
    if group == "settings":
        return settings_cases()
    if group == "archive":
        return archive_cases(args.game_dir, args.assets_dir)
    if group in ("entries_missing", "entries_truncated"):
        return entry_cases(args.game_dir, group.split("_")[1])
    if group == "devices":
        return device_cases()
    if group == "bounded":
        return bounded_cases(args.game_dir)
    raise SystemExit("unknown group %s" % group)


GROUPS = ["settings", "archive", "entries_missing", "entries_truncated", "devices", "bounded"]


def main():
    ap = argument_parser(__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("group", choices=GROUPS + ["all"])
    ap.add_argument("--only", help="run only the cases whose name contains this")
    ap.add_argument("--list", action="store_true")
    args = ap.parse_args()
    args.game_dir, args.assets_dir = os.path.abspath(args.game_dir), os.path.abspath(args.assets_dir)
    groups = GROUPS if args.group == "all" else [args.group]
    failures = []
    scratch = tempfile.mkdtemp(prefix="qs_errors_")
    try:
        for group in groups:
            for case in cases_for(group, args):
                if args.only and args.only not in case.name and case.memory != "baseline":
                    continue
                if args.list:
                    print("%-18s %-5s %s" % (group, case.expect, case.name))
                    continue
                start = time.monotonic()
                try:
                    run_case(case, args, scratch)
                    print("PASS %s: %s -> %s (%.1f s)" % (group, case.name, case.expect,
                                                          time.monotonic() - start), flush=True)
                except Exception as error:  # report every case, then fail
                    print("FAIL %s: %s -> %s: %s" % (group, case.name, case.expect, error), flush=True)
                    traceback.print_exc()
                    failures.append(case.name)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        print("%d failed: %s" % (len(failures), "; ".join(failures)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
