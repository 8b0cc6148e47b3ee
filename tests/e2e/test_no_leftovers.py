#!/usr/bin/python3
"""With no session bus (DBUS_SESSION_BUS_ADDRESS unset: SSH, a bare X
session, CI), the game starts, plays and ends several times and leaves no
process of its own behind: no dbus-launch, no dbus-daemon, nothing else.

Every session gives the game a marker variable of its own in the
environment (scripts/e2e/leftovers.py). Whatever the game starts inherits it
(dbus-launch and the daemon it forks do), so a process that still carries it
once the game has exited was left behind by the game, whoever else is using
the machine. It is looked for while the game's X server still runs, as a
desktop's would: an autolaunched bus lives as long as the display."""

from leftovers import describe, end_all, processes_with
from qs_check import E2EFailure, check, wait_until
from qs_flows import argument_parser, reach_title, run_flows, session
from qs_geometry import MENU_BUTTONS



def run_once(args, size, how):
    with session(args, size) as s:
        # No session bus, and none that libdbus could find by itself.
        s.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        s.env.pop("XDG_RUNTIME_DIR", None)
        reach_title(s)
        # The music started before the title: SDL's audio is up by now.
        check(s.proc.pid in processes_with(s.marker),
              "the running game does not carry the marker: leftovers could not be told")
        if how == "exit":
            s.key("space")
            s.wait_backdrop("menu", 15)
            s.click_plane(0, MENU_BUTTONS["Exit"])
        else:
            s.close_request()
        status = s.wait_exit(30)
        check(status == 0, "the game ended with status %s" % status)
        try:
            # A child still on its way out gets a moment; a daemon stays.
            wait_until(lambda: not processes_with(s.marker), 5, 0.1, "the game's processes to end")
        except E2EFailure:
            left = end_all(s.marker)
            raise E2EFailure("the game left %d process(es) running: %s" % (len(left), describe(left)))


def main():
    ap = argument_parser(__doc__)
    ap.add_argument("--runs", type=int, default=4, help="game runs, ended alternately by Exit and by a close request")
    ap.add_argument("--keep", action="store_true", help="keep the scratch folders")
    args = ap.parse_args()

    def flow_no_bus_leaves_nothing(args, size):
        for n in range(args.runs):
            run_once(args, size, "exit" if n % 2 == 0 else "close")

    flow_no_bus_leaves_nothing.screen = (1024, 768)
    args.sizes = []
    return run_flows(args, [flow_no_bus_leaves_nothing])


if __name__ == "__main__":
    raise SystemExit(main())
