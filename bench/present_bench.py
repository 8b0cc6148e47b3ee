#!/usr/bin/python3
"""What presenting one whole frame costs: the engine's way (the frame copied
into an XImage of plain memory, one XPutImage) beside the game's presenter
(the frame copied into shared memory, one XShmPutImage), both timed by
bench/present_bench.cpp in alternating blocks on one window of an Xvfb of
each size. The client's CPU is the presenting thread's (pinned to
--game-cpu), the X server's from its schedstat (pinned to --x-cpu); each
present ends with an XSync, so the server's part falls into its block.

A figure is the median of a way's blocks; its A/A spread the largest
deviation of one of its blocks from that median."""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

from qs_session import Xvfb

import bench_table as table
import frame_bench

DEFAULT_SIZES = "1920x1080,3840x2160"
GOAL_TAG = "1920x1080"
PRESENT_CPU_GOAL_MS = 1.0  # a whole frame's present, client CPU, shared memory
HEADER = ("size", "way", "client CPU a present, ms (A/A)", "X server CPU a present, ms (A/A)",
          "wall a present, ms (A/A)")
GOAL_HEADER = ("figure", "value", "A/A spread", "goal", "result")


def run_size(args, size):
    """{way: [(client, server, wall) ns per present, one per block]}."""
    with tempfile.TemporaryDirectory(prefix="qs_present_") as tmp:
        xvfb = Xvfb(size[0], size[1], tmp)
        try:
            env = dict(os.environ, DISPLAY=xvfb.name)
            out = subprocess.run(["taskset", "-c", str(args.game_cpu), args.present_bench, str(size[0]),
                                  str(size[1]), str(xvfb.proc.pid), str(args.blocks), str(args.presents)],
                                 env=env, check=True, capture_output=True, text=True, timeout=600).stdout
        finally:
            xvfb.stop()
    blocks = {}
    for line in out.splitlines():
        fields = line.split()
        if fields[:1] == ["block"]:
            blocks.setdefault(fields[1], []).append(tuple(int(v) for v in fields[2:5]))
    return blocks


def figure(values):
    """(median, A/A spread) in ms of ns values."""
    median = statistics.median(values)
    return median / 1e6, max(abs(v - median) for v in values) / 1e6


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    frame_bench.add_machine_options(parser)
    parser.add_argument("--sizes", default=DEFAULT_SIZES, help="WxH,... (default %(default)s)")
    parser.add_argument("--blocks", type=int, default=5, help="blocks of each way")
    parser.add_argument("--presents", type=int, default=20, help="presents a block")
    parser.add_argument("--markdown", help="also append the tables and notes to this file")
    args = parser.parse_args()
    args.present_bench = os.path.join(os.path.abspath(args.build), "bench", "present_bench")
    os.sched_setaffinity(0, {args.x_cpu})  # the X servers started from here inherit it
    started, load_before = time.monotonic(), os.getloadavg()
    rows, goals = [], []
    for dims in args.sizes.split(","):
        size = tuple(int(v) for v in dims.split("x"))
        blocks = run_size(args, size)
        for way, name in (("engine", "engine (XPutImage)"), ("shm", "game's presenter (XShmPutImage)")):
            client, server, wall = (figure([b[i] for b in blocks[way]]) for i in range(3))
            rows.append((dims, name) + tuple("%.2f (%.2f)" % f for f in (client, server, wall)))
            if way == "shm" and dims == GOAL_TAG:
                goals.append(("%s: a whole frame's present, client CPU, shared memory" % dims, "%.2f ms" % client[0],
                              "%.2f ms" % client[1], "<= %g ms" % PRESENT_CPU_GOAL_MS,
                              table.verdict(client[0], PRESENT_CPU_GOAL_MS, client[1], False)))
        sys.stderr.write("%s done\n" % dims)
    notes = ["present_bench on CPU %d, Xvfb on CPU %d; %d blocks of %d presents a way; load average %s at the "
             "start, %s at the end; %.1f min" % (
                 args.game_cpu, args.x_cpu, args.blocks, args.presents, " ".join("%.1f" % v for v in load_before),
                 " ".join("%.1f" % v for v in os.getloadavg()), (time.monotonic() - started) / 60)]
    text = "\n\n".join([table.markdown(rows, HEADER), table.markdown(goals, GOAL_HEADER),
                        "\n".join("- " + n for n in notes)]) + "\n"
    return table.publish(text, args.markdown, goals)


if __name__ == "__main__":
    sys.exit(main())
