#!/usr/bin/python3
"""With no session bus (DBUS_SESSION_BUS_ADDRESS unset: SSH, a bare X
session, CI), the game starts, plays and ends several times and leaves no
process of its own behind: no dbus-launch, no dbus-daemon, nothing else.

Every run gives the game a marker variable of its own in the environment.
Whatever the game starts inherits it (dbus-launch and the daemon it forks
do), so a process that still carries the marker once the run is over was
left behind by it, whoever else is using the machine. It is looked for
once the game has exited, while its X server still runs."""
import argparse
import os
import uuid

from e2e_common import q, session, reach_title, run_flows

MARKER = "QS_LEFTOVER_MARKER"


def processes_with(marker_value):
    """{pid: command line} of every process whose environment holds the marker."""
    wanted = ("%s=%s" % (MARKER, marker_value)).encode()
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                found[int(entry)] = f.read().replace(b"\0", b" ").decode("utf-8", "replace").strip()
        except OSError:
            continue  # gone meanwhile, or not ours to read
    return found


def run_once(args, size, how):
    marker = uuid.uuid4().hex
    with session(args, size, env={MARKER: marker}) as s:
        # No session bus, and none that libdbus could find by itself.
        s.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        s.env.pop("XDG_RUNTIME_DIR", None)
        reach_title(s)
        # Music started before the title: SDL's audio is up by now.
        q.check(s.proc.pid in processes_with(marker),
                "the running game does not carry the marker: leftovers could not be told")
        if how == "exit":
            s.key("space")
            s.wait_backdrop("menu", 15)
            s.click_plane(0, q.MENU_BUTTONS["Exit"])
        else:
            s.close_request()
        status = s.wait_exit(30)
        q.check(status == 0, "the game ended with status %s" % status)
        # Checked while the X server still runs, as a desktop's would: an
        # autolaunched bus lives as long as the display, not the game.
        try:
            # A child still on its way out gets a moment; a daemon stays.
            q.wait_until(lambda: not processes_with(marker), 5, 0.1, "the game's processes to end")
        except q.E2EFailure:
            left = processes_with(marker)
            for pid in left:
                try:
                    os.kill(pid, 9)  # carries this run's marker: ours to end
                except OSError:
                    pass
            raise q.E2EFailure("the game left %d process(es) running: %s" % (
                len(left), "; ".join("%d %s" % item for item in sorted(left.items()))))


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--game-dir", default=q.default_game_dir())
    ap.add_argument("--assets-dir", default=q.default_assets_dir())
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
