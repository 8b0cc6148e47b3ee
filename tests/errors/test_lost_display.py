#!/usr/bin/python3
"""The display lost under the game: its window destroyed by another program
(xdotool windowclose, not a close request), or the X server ended. Either way
the game ends by itself with status 3 and one line saying what happened: no
X error dump, no crash, no hang."""
import sys


from e2e_common import q, parse_args, run_flows, session

DISPLAY_LOST = 3
CASES = {
    "the window destroyed": "The game window was destroyed by another program; the game ends",
    "the X server gone": "The X display has gone away; the game ends",
}


def end_with(s, how):
    if how == "the window destroyed":
        s.xdotool("windowclose", str(s.window))
    else:
        s.xvfb.proc.kill()


def check_ending(s, how):
    status = s.wait_exit(30)
    q.check(status == DISPLAY_LOST, "%s ended the game with status %s" % (how, status))
    log = s.log()
    lines = log.splitlines()
    q.check(lines.count(CASES[how]) == 1, "%s: the line %r is not in the log once:\n%s" % (how, CASES[how], log))
    q.check("X Error" not in log and "XIO" not in log, "%s: Xlib's own report is in the log:\n%s" % (how, log))


def make_flow(how, screen):
    def flow(args, size):
        with session(args, size) as s:
            s.start()
            s.wait_backdrop("title", 60)
            end_with(s, how)
            check_ending(s, how)
    flow.__name__ = "flow_" + how.replace(" ", "_")
    flow.screen = screen
    return flow


def main():
    args = parse_args(__doc__.split("\n\n")[0])
    return run_flows(args, [make_flow(how, (1024, 768)) for how in CASES])


if __name__ == "__main__":
    sys.exit(main())
