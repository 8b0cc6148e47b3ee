#!/usr/bin/python3
"""The display lost under the game, from the first request to the last: its
window destroyed by another program (not a close request), the X server
ended, or the game's connection closed by the server (XKillClient), on the
title and at the instants of the start that matter, on both renderers. The
game ends by itself with the documented status and exactly one line saying
what happened: no X error dump, no crash, no hang. A probe window destroyed
under the game does not stop it, nor a window manager's frame that leaves no
room for the window."""
import sys

from game_sources import exit_statuses, smallest_window
from qs_check import check
from qs_faults import Interloper, destroy_window, kill_client, kill_server
from qs_flows import parse_args, run_flows, session
from qs_session import settings_text

CANNOT_OPEN, DISPLAY_LOST = exit_statuses()["CannotOpen"], exit_statuses()["DisplayLost"]
DESTROYED = "The game window was destroyed by another program; the game ends"
GONE = "The X display has gone away; the game ends"
CLOSED = "The X server closed the game's connection; the game ends"
GONE_AT_START = "ERROR: cannot open the game window (the X display has gone away)"
# Every line the game ends with when its display fails it.
ENDINGS = (DESTROYED, GONE, CLOSED, GONE_AT_START, "ERROR: cannot open the game window",
           "ERROR: cannot open the game window (the X server closed the game's connection)")
# Xlib's own reports, and the game's line for an X error it did not expect.
NOISE = ("X Error", "XIO", "X connection to", "X error")
WINDOW = (800, 600)
SMALLEST = smallest_window()


def frame_filling_the_screen(s, x, probe):
    """Answers the game's question for the frame (as a window manager does,
    in the probe's _NET_FRAME_EXTENTS) with one wider and higher than the
    screen: left, right, top, bottom."""
    window = x.create_resource_object("window", probe)
    window.change_property(x.intern_atom("_NET_FRAME_EXTENTS"), x.intern_atom("CARDINAL"), 32, [700, 700, 500, 500])
    x.sync()


class Case:
    """`when` is "title" (the fault comes once the title shows) or one of
    qs_faults.INSTANTS of the start; `line` None: the game goes on, and a
    close request on the title ends it with status 0."""

    def __init__(self, when, act, driver, status, line, window=WINDOW):
        self.when, self.act, self.driver, self.status, self.line = when, act, driver, status, line
        self.window = window
        self.name = "%s at %s (%s)" % (act.__name__, when, driver)


def cases():
    table = []
    for driver in ("software", "opengl"):
        table += [
            Case("title", destroy_window, driver, DISPLAY_LOST, DESTROYED),
            Case("title", kill_server, driver, DISPLAY_LOST, GONE),
            Case("title", kill_client, driver, DISPLAY_LOST, CLOSED),
            # The engine must never be handed a window that is gone: OpenGL
            # wrote past a buffer made for a window of no size.
            Case("window created", destroy_window, driver, DISPLAY_LOST, DESTROYED),
            # Killed before the game has made a single round trip with its
            # window: the window existed, so the display was lost under it.
            Case("window created", kill_client, driver, DISPLAY_LOST, CLOSED),
            Case("window mapped", destroy_window, driver, DISPLAY_LOST, DESTROYED),
            Case("engine child", destroy_window, driver, DISPLAY_LOST, DESTROYED),
            # The server gone before the game's window exists: no window
            # could be opened.
            Case("probe created", kill_server, driver, CANNOT_OPEN, GONE_AT_START),
        ]
    table.append(Case("probe created", destroy_window, "software", 0, None))
    # Once a window of no size (or of 65526 x 65526) that never drew a frame.
    table.append(Case("probe created", frame_filling_the_screen, "software", 0, None, window=SMALLEST))
    return table


def check_ending(s, case, status):
    log = s.log()
    check(status == case.status, "%s: status %s, expected %d; log:\n%s" % (case.name, status, case.status, log))
    lines = log.splitlines()
    endings = [line for line in lines if line in ENDINGS]
    want = [case.line] if case.line else []
    check(endings == want, "%s: ending lines %r, expected %r; log:\n%s" % (case.name, endings, want, log))
    noise = [line for line in lines if any(text in line for text in NOISE)]
    check(not noise, "%s: X's own reports in the log: %r" % (case.name, noise))


def make_flow(case):
    def flow(args, size):
        settings = settings_text(*WINDOW, driver=case.driver)
        with session(args, size, settings=settings, expect_size=WINDOW) as s:
            if case.when == "title":
                s.start()
                s.wait_backdrop("title", 60)
                case.act(s, s.gx, s.window)
            else:
                with Interloper(s, case.when, case.act) as interloper:
                    s.start(wait_window=False)
                    interloper.wait_done(60)
                if case.line is None:
                    s.wait_window(60)
                    check(tuple(s.size) == case.window, "%s: the window is %r" % (case.name, s.size))
                    s.wait_backdrop("title", 60)
                    s.close_request()
            check_ending(s, case, s.wait_exit(30))
    flow.__name__ = "flow " + case.name
    flow.screen = (1024, 768)
    return flow


def main():
    args = parse_args(__doc__.split("\n\n")[0])
    return run_flows(args, [make_flow(case) for case in cases()])


if __name__ == "__main__":
    sys.exit(main())
