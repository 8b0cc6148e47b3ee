#!/usr/bin/python3
"""Stop signals are always honoured, and a closed standard output costs
nothing:

  frozen X on the title   the X server stopped (SIGSTOP) while the title
                          blinks: the game's main thread blocks inside Xlib,
                          writing a frame the server never reads; SIGTERM
                          still ends the game within 2 s, with 143
  frozen X on the menu    the server stopped while the game waits for
                          input: its shutdown would wait on the server for
                          good; SIGTERM ends it within 2 s, with 143
  a second signal         SIGTERM, then SIGINT at once, to a game stuck as
                          on the title: the second ends it at once, by the
                          signal's own action
  standard output closed  the reader of the game's output gone before the
                          game's first line (`| head -n0`): the game plays
                          to the menu and Exit ends it with 0
"""
import os
import signal
import sys
import time

from game_sources import exit_statuses
from qs_check import E2EFailure, check, wait_until
from qs_flows import park, parse_args, run_flows, session
from qs_geometry import MENU_BUTTONS
from qs_process import Process
from qs_screens import face_share
from qs_session import settings_text

STATUS = exit_statuses()
ANSWER_WITHIN = 2.0
SCREEN = (1024, 768)


def blocked_in_xlib(pid):
    """Whether the game's main thread waits in xcb for a server that does not
    read: poll() on one descriptor with no timeout. Its own wait for input
    polls two (the X connection and the stop signals) with a timeout."""
    with open("/proc/%d/syscall" % pid) as f:
        fields = f.read().split()
    return fields[0] == "7" and int(fields[2], 16) == 1 and int(fields[3], 16) & 0xFFFFFFFF == 0xFFFFFFFF


def frozen_server(s):
    """Stops the game's X server; the caller lets it go on (s.xvfb.process.resume)."""
    s.xvfb.process.pause()


def on_title(s):
    s.start()
    s.wait_backdrop("title", 60)
    frozen_server(s)
    # The blink's next frame meets the stopped server within half a second.
    wait_until(lambda: blocked_in_xlib(s.proc.pid), 20, 0.05, "the game to block inside Xlib")


def on_menu(s):
    s.start()
    s.wait_backdrop("title", 60)
    s.key("space")
    s.wait_backdrop("menu", 20)
    frozen_server(s)


def ends_within(s, timeout):
    sent = time.monotonic()
    try:
        status = s.proc.wait(timeout)
    except Exception:
        raise E2EFailure("the game still runs %.1f s after the signal; log:\n%s" % (timeout, s.log()))
    return status, time.monotonic() - sent


def make_stop_flow(name, reach):
    def flow(args, size):
        with session(args, size, settings=settings_text(*size)) as s:
            try:
                reach(s)
                s.proc.send_signal(signal.SIGTERM)
                status, took = ends_within(s, ANSWER_WITHIN)
            finally:
                s.xvfb.process.resume()
            want = STATUS["SignalBase"] + signal.SIGTERM
            check(status == want, "status %s, expected %d; log:\n%s" % (status, want, s.log()))
            print("  SIGTERM answered in %.2f s" % took)
    flow.__name__ = "SIGTERM, " + name
    flow.screen = SCREEN
    return flow


def second_signal(args, size):
    with session(args, size, settings=settings_text(*size)) as s:
        try:
            on_title(s)
            s.proc.send_signal(signal.SIGTERM)
            s.proc.send_signal(signal.SIGINT)
            # Sooner than the first signal's own answer could come.
            status, took = ends_within(s, ANSWER_WITHIN)
        finally:
            s.xvfb.process.resume()
        check(status == -signal.SIGINT, "status %s, expected death by SIGINT; log:\n%s" % (status, s.log()))
        print("  the second signal ended the game in %.2f s" % took)


second_signal.screen = SCREEN


def closed_output(args, size):
    with session(args, size, settings=settings_text(*size)) as s:
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            s.game_process = Process(s.command, s.log_path, env=s.env, cwd=s.workdir, stdout=write_end)
        finally:
            os.close(write_end)
        s.proc = s.game_process.proc
        s.wait_window(60)
        s.wait_backdrop("title", 60)
        s.key("space")
        s.wait_backdrop("menu", 20)
        park(s)
        wait_until(lambda: face_share(s, s.window_shot(), MENU_BUTTONS["Exit"]) > 0.5, 20, what="the menu buttons")
        s.click_plane(0, MENU_BUTTONS["Exit"])
        status = s.wait_exit(30)
        check(status == STATUS["Played"], "status %s with standard output closed; stderr:\n%s" % (status, s.log()))


closed_output.screen = SCREEN


def main():
    args = parse_args(__doc__.split("\n\n")[0])
    flows = [make_stop_flow("frozen X on the title", on_title), make_stop_flow("frozen X on the menu", on_menu),
             second_signal, closed_output]
    return run_flows(args, flows)


if __name__ == "__main__":
    sys.exit(main())
