#!/usr/bin/python3
"""Laying out again keeps nothing: a game switched between a window and
full-screen over and over with F11 (each switch a new size, across display
classes) holds the same resident memory at the end as after the first few
switches, and still shows the menu."""
import sys

from qs_check import check, wait_until
from qs_flows import parse_args, reach_title, run_flows, session
from qs_session import settings_text

SCREEN = (1920, 1080)
WINDOW = (1280, 720)
WARM_UP = 20
SWITCHES = 200
# A few pages of slack for the allocator's own moods; a control, a sprite or
# a texture kept per layout would cost far more over 180 switches.
ALLOWED_GROWTH_KB = 1024


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS for the game")


def switch(s, expected):
    s.xdotool("windowfocus", str(s.window), check_rc=False)
    s.quick_key("F11")
    wait_until(lambda: tuple(s.window_geometry()[2:]) == expected, 10, 0.02, "the window at %dx%d" % expected)


def flow_f11_keeps_memory_flat(args, _):
    with session(args, SCREEN, settings=settings_text(*WINDOW), expect_size=WINDOW) as s:
        reach_title(s)
        s.key("space")
        s.wait_backdrop("menu", 15)
        sizes = [SCREEN, WINDOW]
        for n in range(WARM_UP):
            switch(s, sizes[n % 2])
        s.wait_stable()
        before = resident_kb(s.proc.pid)
        for n in range(WARM_UP, SWITCHES):
            switch(s, sizes[n % 2])
        s.wait_stable()
        after = resident_kb(s.proc.pid)
        print("resident %d kB after %d switches, %d kB after %d" % (before, WARM_UP, after, SWITCHES))
        check(after - before <= ALLOWED_GROWTH_KB,
              "resident memory grew by %d kB over %d switches" % (after - before, SWITCHES - WARM_UP))
        s.size = WINDOW
        s.origin = tuple(s.window_geometry()[:2])
        s.wait_backdrop("menu", 15, "the menu after the switches")
        s.close_request()
        check(s.wait_exit(30) == 0, "the game did not end with status 0")


flow_f11_keeps_memory_flat.screen = None

if __name__ == "__main__":
    sys.exit(run_flows(parse_args(__doc__), [flow_f11_keeps_memory_flat]))
