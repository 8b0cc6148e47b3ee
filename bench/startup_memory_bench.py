#!/usr/bin/python3
"""Start-up and peak memory of this build's game against another build's
(an earlier commit's, --before), side by side in one run: each game
full-screen on an Xvfb of each size, software renderer, drawing on change,
started --runs times in turn (before, now, before, now...), walked through
title, menu, options and sheet. Start-up is process start to the first
presented frame, in wall time and in the main thread's CPU (frame probe);
memory the peak resident set (VmHWM) once every screen has shown.

A figure is the ratio of the two games' medians; its A/A spread the largest
deviation of one run of a game from that game's own median, either game."""
import argparse
import contextlib
import os
import statistics
import sys
import time

import bench_table as table
import frame_bench
import idle_bench
from bench_programs import peak_rss_mib

DEFAULT_SIZES = "1920x1080,3840x2160"
GOAL = 1.15
WALK = ("title", "menu", "options", "sheet")
HEADER = ("figure", "now", "before", "ratio", "A/A spread", "goal", "result")


def one_run(args, size, game_dir):
    with contextlib.ExitStack() as stack:
        game = idle_bench.Game(args, "software", size, "on", stack, fullscreen=True, walk=WALK, game_dir=game_dir)
        first = game.log.first_frames()
        figures = {"startup": first["startup"], "startup_cpu": first["startup_cpu"], "memory": peak_rss_mib(game.pid)}
        game.session.close_request()
        game.session.wait_exit(30)
    return figures


def rows_for(tag, runs):
    rows = []
    for key, what, unit in (("startup", "start to first frame", "ms"), ("startup_cpu", "start to first frame, CPU",
                                                                        "ms"), ("memory", "peak memory", "MiB")):
        medians = {who: statistics.median(r[key] for r in runs[who]) for who in runs}
        spread = max(abs(r[key] / medians[who] - 1.0) for who in runs for r in runs[who])
        ratio = medians["now"] / medians["before"]
        rows.append(("%s: %s" % (tag, what), "%.1f %s" % (medians["now"], unit), "%.1f %s" % (medians["before"], unit),
                     "%.3f" % ratio, "%.3f" % spread, "<= %g" % GOAL, table.verdict(ratio, GOAL, spread, False)))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    frame_bench.add_machine_options(parser)
    parser.add_argument("--before", required=True, help="the other build folder (an earlier commit's)")
    parser.add_argument("--sizes", default=DEFAULT_SIZES, help="WxH,... (default %(default)s)")
    parser.add_argument("--runs", type=int, default=3, help="starts of each game a size")
    parser.add_argument("--markdown", help="also append the table and notes to this file")
    args = frame_bench.locate(parser.parse_args())
    games = {"before": os.path.join(os.path.abspath(args.before), "game"), "now": args.game_dir}
    os.sched_setaffinity(0, {args.x_cpu})  # the X servers started from here inherit it
    started, load_before = time.monotonic(), os.getloadavg()
    rows = []
    for dims in args.sizes.split(","):
        size = tuple(int(v) for v in dims.split("x"))
        runs = {"before": [], "now": []}
        for _ in range(args.runs):
            for who, game_dir in games.items():
                runs[who].append(one_run(args, size, game_dir))
        rows += rows_for("software %s" % dims, runs)
        sys.stderr.write("%s done\n" % dims)
    notes = ["games on CPU %d, X servers on CPU %d; %d starts of each game a size, in turn; load average %s at the "
             "start, %s at the end; %.1f min" % (
                 args.game_cpu, args.x_cpu, args.runs, " ".join("%.1f" % v for v in load_before),
                 " ".join("%.1f" % v for v in os.getloadavg()), (time.monotonic() - started) / 60)]
    text = table.markdown(rows, HEADER) + "\n\n" + "\n".join("- " + n for n in notes) + "\n"
    return table.publish(text, args.markdown, rows)


if __name__ == "__main__":
    sys.exit(main())
