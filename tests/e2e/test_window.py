#!/usr/bin/python3
"""The window itself: a close request (WM_DELETE_WINDOW) on the title ends
the game with status 0 and takes the window away; a settings file choosing a
1280 x 720 window on a larger screen is obeyed, with the 16:10 picture between
bands at the sides; without the music file the game still runs; the OpenGL renderer shows
the same screens; SIGINT, SIGTERM and SIGHUP end it cleanly with
128 + the signal; with no X display the game says so and exits with 1."""
import os
import signal
import subprocess
import sys

from game_sources import exit_statuses
from qs_check import check, wait_until
from qs_flows import parse_args, reach_title, run_flows, session
from qs_geometry import MENU_BUTTONS, backdrop_rect
from qs_screens import CLEAR_COLOUR, colour_mask
from qs_session import break_asset, settings_text

STATUS = exit_statuses()

SETTINGS_SIZE = (1280, 720)


def flow_close_on_title(args, size):
    with session(args, size) as s:
        reach_title(s)
        s.close_request()
        status = s.wait_exit(30)
        check(status == STATUS["Played"], "a close request on the title ended the game with status %s" % status)
        check(s.find_window() is None, "the game window is still there after the exit")


def flow_settings_window(args, size):
    settings = settings_text(*SETTINGS_SIZE)
    with session(args, size, settings=settings, expect_size=SETTINGS_SIZE) as s:
        s.start()
        shell = s.xdotool("getwindowgeometry", "--shell", str(s.window))
        geometry = dict(line.split("=", 1) for line in shell.split())
        got = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
        check(got == SETTINGS_SIZE, "the window is %s x %s, the settings ask for 1280 x 720" % got)
        shot = s.wait_backdrop("splash", 30)
        # 16:9 is wider than the picture: clear-colour bands left and right.
        left, _, right, _ = backdrop_rect(*SETTINGS_SIZE)
        check(left > 20, "no room for side bands at 1280 x 720 (plane left edge %.0f)" % left)
        for band in (shot[:, :int(left) - 4], shot[:, int(right) + 4:]):
            share = colour_mask(band, CLEAR_COLOUR, 6).mean()
            check(share > 0.98, "a side band is not the clear colour (%.0f%% of it is)" % (100 * share))
        top_row = shot[2, int(left) + 10:int(right) - 10]
        check(colour_mask(top_row[None], CLEAR_COLOUR, 6).mean() < 0.5,
              "the picture does not reach the top of the 16:9 window")
        s.wait_backdrop("title", 30)
        s.close_request()
        status = s.wait_exit(30)
        check(status == STATUS["Played"], "a close request ended the game with status %s" % status)


def flow_sizes_asked(args, size):
    """A window too large for the screen shrinks as a whole and keeps the
    shape asked for; a size with one side only keeps that side, the other
    as large as the screen allows."""
    cases = [("screen_width 3840\nscreen_height 2160\n", (1920, 1080)),
             ("screen_width 800\nscreen_height 0\n", (800, 1200))]
    for sizes, want in cases:
        with session(args, size, settings="display_type windowed\n" + sizes, expect_size=want) as s:
            s.start()
            got = tuple(s.window_geometry()[2:])
            check(got == want, "settings %r gave a %s x %s window, not %s x %s" % ((sizes,) + got + want))
            s.wait_backdrop("title", 60)
            s.close_request()
            check(s.wait_exit(30) == 0, "a close request ended the game with another status")


def flow_opengl_driver(args, size):
    """The OpenGL renderer (Mesa under Xvfb) shows the same screens."""
    settings = settings_text(*size, driver="opengl")
    with session(args, size, settings=settings, expect_size=size) as s:
        reach_title(s)
        s.key("space")
        s.wait_backdrop("menu", 15, "the menu on the OpenGL renderer")
        s.click_plane(0, MENU_BUTTONS["Start"])
        s.wait_backdrop("game", 15, "the character sheet on the OpenGL renderer")
        s.close_request()
        status = s.wait_exit(30)
        check(status == STATUS["Played"], "a close request ended the OpenGL game with status %s" % status)
        log = s.log()
    check("Using renderer: OpenGL" in log and "software renderer" not in log,
          "the game did not render with OpenGL; log:\n" + log)


def flow_without_music(args, size):
    """A missing music file costs the music, not the game."""
    with session(args, size, prepare=lambda workdir: break_asset(workdir, "sound")) as s:
        reach_title(s)
        s.key("space")
        s.wait_backdrop("menu", 15, "the menu without the music file")
        s.close_request()
        status = s.wait_exit(30)
        check(status == STATUS["Played"], "without the music the game ended with status %s" % status)


def flow_stop_signals(args, size):
    """SIGINT, SIGTERM and SIGHUP end the game the way Exit does, from its
    loop: the window goes, and the status tells which signal it was."""
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        with session(args, size) as s:
            reach_title(s)
            s.proc.send_signal(sig)
            status = s.wait_exit(30)
            want = STATUS["SignalBase"] + sig
            check(status == want, "%s ended the game with status %s, expected %d" % (sig.name, status, want))
            check(s.find_window() is None, "the game window is still there after %s" % sig.name)


def catches_sigint(pid):
    """True while the process has a handler of its own for SIGINT."""
    with open("/proc/%d/status" % pid) as f:
        caught = next(line for line in f if line.startswith("SigCgt:")).split()[1]
    return bool(int(caught, 16) & (1 << (signal.SIGINT - 1)))


def flow_second_interrupt(args, size):
    """Ctrl-C over a start that hangs (the X server frozen, so the game waits
    for its answer for good): the first is taken as a request to end, which
    the hung start cannot act on; the second ends the game at once, as
    Ctrl-C does any program."""
    with session(args, size) as s:
        os.kill(s.xvfb.proc.pid, signal.SIGSTOP)
        try:
            s.start(wait_window=False)
            wait_until(lambda: catches_sigint(s.proc.pid), 10, 0.01, "the game's SIGINT handler")
            s.proc.send_signal(signal.SIGINT)
            # Taken by the handler, which serves one signal: the start goes on waiting.
            wait_until(lambda: not catches_sigint(s.proc.pid), 10, 0.01, "the first SIGINT to be taken")
            check(s.running(), "the first SIGINT ended a start blocked on a frozen X server")
            s.proc.send_signal(signal.SIGINT)
            status = s.wait_exit(2)
            check(status == -signal.SIGINT, "the second SIGINT ended the game with %s, not by the signal" % status)
        finally:
            os.kill(s.xvfb.proc.pid, signal.SIGCONT)


def flow_no_display(args, size):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["SDL_AUDIODRIVER"] = "dummy"
    workdir = os.path.join(os.environ.get("TMPDIR", "/tmp"), "qs_e2e_nodisplay_%d" % os.getpid())
    os.makedirs(workdir, exist_ok=True)
    try:
        for name in ("resources.zip", "sound"):
            link = os.path.join(workdir, name)
            if not os.path.lexists(link):
                os.symlink(os.path.join(os.path.abspath(args.game_dir), name), link)
        result = subprocess.run([os.path.join(os.path.abspath(args.game_dir), "quarrystone")], cwd=workdir,
                                env=env, capture_output=True, timeout=60)
    finally:
        subprocess.run(["rm", "-rf", workdir])
    out = result.stdout.decode("utf-8", "replace")
    errors = [line for line in out.splitlines() if line.startswith("ERROR:")]
    check(result.returncode == STATUS["CannotOpen"], "without a display the game exited with %s" % result.returncode)
    check(len(errors) == 1, "without a display the game printed %d ERROR lines:\n%s" % (len(errors), out))


# A screen larger than the window the settings ask for, to tell the two apart.
flow_settings_window.screen = (1920, 1200)
# Nothing here depends on a screen size.
flow_no_display.screen = None
flow_without_music.screen = (1024, 768)
flow_opengl_driver.screen = (1024, 768)
flow_stop_signals.screen = (1024, 768)
flow_second_interrupt.screen = (1024, 768)
flow_sizes_asked.screen = (1920, 1200)


def main():
    args = parse_args(__doc__)
    return run_flows(args, [flow_close_on_title, flow_settings_window, flow_sizes_asked, flow_without_music, flow_opengl_driver,
                            flow_stop_signals, flow_second_interrupt, flow_no_display])


if __name__ == "__main__":
    sys.exit(main())
