#!/usr/bin/python3
"""What a game pad costs and how quickly it answers, beside the keyboard:
the game (drawing on change, full-screen on an Xvfb of the size, pinned to
--game-cpu) on its still menu without a pad and with a virtual pad plugged
in and untouched (the share of a core of the whole process, and the frames
it presents), and the latency from a D-pad press to the first presented
frame that shows the ring move, tried in turn with the keyboard's Down and
Up on the same game.

The pad is SDL's own virtual pad, plugged in and worked from inside the
game by the preloaded pad driver (bench/pad_driver.cpp), beside the frame
probe. Every figure is taken in --rounds rounds, without and with the pad in
opposite order: the rounds are its A/A pair. A press is held until the
change shows, then released.
"""
import contextlib
import os
import statistics
import sys
import tempfile
import time

from qs_geometry import MENU_BUTTONS
from qs_pad import Pad, start_with_pad_driver

import bench_table as table
import draw_bench
import frame_bench
import idle_bench
import input_latency

DEFAULT_CONFIGS = "software:1920x1080"
NO_PAD_CPU_GOAL = 0.5  # % of a core, still menu without a pad
PAD_CPU_GOAL = 1.0  # % of a core, still menu with a pad plugged in
LATENCY_SLACK_MS = 10.0  # over one frame's CPU time
SETTLE = 0.5
KEYS = {"keyboard": ("Down", "Up"), "pad": ("dpdown", "dpup")}
CPU_HEADER = ("renderer, size", "pad", "game CPU still, % of a core (rounds)", "frames presented")
LATENCY_HEADER = ("renderer, size", "input", "latency median / max, ms", "A/A spread, ms", "stale frames",
                  "CPU of the changed frame, ms")
GOAL_HEADER = ("figure", "value", "A/A spread", "goal", "result")


def still_window(game, seconds):
    """CPU share of a core (less the probe's hashing) and frames presented
    over `seconds` untouched, once the game has gone quiet."""
    game.log.wait_quiet(SETTLE)
    return draw_bench.still_window(game, seconds)


def run_config(args, driver, size):
    with contextlib.ExitStack() as stack:
        socket_path = os.path.join(stack.enter_context(tempfile.TemporaryDirectory()), "pad.sock")
        game = idle_bench.Game(args, driver, size, "on", stack, fullscreen=True, start=lambda s, probe: (
            start_with_pad_driver(s, args.pad_driver, socket_path, preload=(probe,))))
        pad = Pad(socket_path)
        stack.callback(pad.close)
        s = game.session
        box = draw_bench.controls_box(s, [MENU_BUTTONS["Start"], MENU_BUTTONS["Exit"]])
        still = {"without": [], "with": []}
        tries = {"keyboard": [], "pad": []}
        for n in range(args.rounds):
            for state in (["without", "with"] if n % 2 == 0 else ["with", "without"]):
                if state == "with":
                    pad.plug()
                else:
                    pad.unplug()
                still[state].append(still_window(game, args.seconds))
            # Latency with the pad plugged in, the keyboard's and the pad's tries interleaved.
            pad.plug()
            rounds = {"keyboard": [], "pad": []}
            for t in range(args.tries):
                rounds["keyboard"].append(input_latency.one_try(s, game.log, KEYS["keyboard"][t % 2], box, True))
                button = KEYS["pad"][t % 2]
                rounds["pad"].append(input_latency.one_try(s, game.log, button, box, True, send=pad.press))
                pad.release(button)
            for source in tries:
                tries[source].append(rounds[source])
        s.close_request()
        s.wait_exit(30)
    return still, tries


def latency(rounds):
    every = [t for r in rounds for t in r]
    medians = [statistics.median(t["latency"] for t in r) for r in rounds]
    return {"median": statistics.median(t["latency"] for t in every), "max": max(t["latency"] for t in every),
            "aa": max(medians) - min(medians), "count": len(every), "stale": sum(t["stale"] for t in every),
            "frame_cpu": statistics.median(t["frame_cpu"] for t in every if t["frame_cpu"] is not None)}


def rows(tag, still, tries):
    cpu_rows, latency_rows, goals = [], [], []
    for state, goal in (("without", NO_PAD_CPU_GOAL), ("with", PAD_CPU_GOAL)):
        cpu = [w["cpu"] for w in still[state]]
        frames = sum(w["frames"] for w in still[state])
        spread = max(cpu) - min(cpu)
        cpu_rows.append((tag, state, draw_bench.pair(cpu, "%.2f"), str(frames)))
        goals.append(("%s: still menu %s a pad, game CPU" % (tag, state), "%.2f %%" % statistics.mean(cpu),
                      "%.2f %%" % spread, "<= %g %%" % goal, table.verdict(statistics.mean(cpu), goal, spread, False)))
        goals.append(("%s: still menu %s a pad, frames presented" % (tag, state), str(frames), "", "0",
                      "met" if frames == 0 else "MISSED"))
    lat = {source: latency(tries[source]) for source in tries}
    for source, f in lat.items():
        latency_rows.append((tag, source, "%.1f / %.1f (%d tries)" % (f["median"], f["max"], f["count"]),
                             "%.1f" % f["aa"], str(f["stale"]), "%.1f" % f["frame_cpu"]))
    pad, keys = lat["pad"], lat["keyboard"]
    budget = pad["frame_cpu"] + LATENCY_SLACK_MS
    goals.append(("%s: D-pad to ring on the menu, median" % tag, "%.1f ms" % pad["median"], "%.1f ms" % pad["aa"],
                  "<= %.1f ms (frame CPU %.1f + %g)" % (budget, pad["frame_cpu"], LATENCY_SLACK_MS),
                  table.verdict(pad["median"], budget, pad["aa"], False)))
    goals.append(("%s: pad less keyboard, median latency" % tag, "%+.1f ms" % (pad["median"] - keys["median"]),
                  "%.1f ms" % max(pad["aa"], keys["aa"]), "<= %g ms" % LATENCY_SLACK_MS,
                  table.verdict(pad["median"] - keys["median"], LATENCY_SLACK_MS, max(pad["aa"], keys["aa"]),
                                False)))
    return cpu_rows, latency_rows, goals


def main():
    parser = frame_bench.window_bench_parser(__doc__, DEFAULT_CONFIGS, "length of one still window",
                                             "rounds of every figure (the A/A pair at 2)")
    parser.add_argument("--tries", type=int, default=12, help="presses a round, by keyboard and by pad each")
    args = frame_bench.locate(parser.parse_args())
    args.pad_driver = os.path.join(os.path.abspath(args.build), "bench", "libpad_driver.so")
    os.sched_setaffinity(0, {args.x_cpu})
    started, load = time.monotonic(), os.getloadavg()
    cpu_rows, latency_rows, goals = [], [], []
    for driver, size, tag, _ in frame_bench.each_config(args.configs):
        c, l, g = rows(tag, *run_config(args, driver, size))
        cpu_rows, latency_rows, goals = cpu_rows + c, latency_rows + l, goals + g
    note = "- game on CPU %d, X server and this driver on CPU %d; %d rounds of %.1f s still windows, %d presses " \
           "a round by each input; load average %s at the start, %s at the end; %.1f min" % (
               args.game_cpu, args.x_cpu, args.rounds, args.seconds, args.tries,
               " ".join("%.1f" % v for v in load), " ".join("%.1f" % v for v in os.getloadavg()),
               (time.monotonic() - started) / 60)
    text = "\n\n".join([table.markdown(cpu_rows, CPU_HEADER), table.markdown(latency_rows, LATENCY_HEADER),
                        table.markdown(goals, GOAL_HEADER), note]) + "\n"
    return table.publish(text, args.markdown, goals)


if __name__ == "__main__":
    sys.exit(main())
