#!/usr/bin/python3
"""What drawing only when the picture changes costs and how quickly it
answers: on every screen (title, menu, options, sheet) of the game shown
full-screen, the share of a core it takes while shown and still, the
frames it presents a second, and on the menu and the options panel the
latency from a key (Tab, Shift+Tab) to the first presented frame that shows
it, with the stale frames presented before that one, and the frames a key
held as a player types it (press and release apart) presents.

Two games run per renderer and size, one that draws on change (no
frame_limit key) and one that draws every turn (frame_limit 0, the old
loop), each on its own Xvfb of that size and pinned to --game-cpu like the
frame benchmark; with --before, a third: the game of another build (an
earlier commit's) drawing on change, for the figures before and after a
change side by side. Only one runs at a time, the others paused (SIGSTOP).
Every figure is taken in --rounds rounds that take the games in turn, in
opposite orders: the rounds of a figure are its A/A pair. The still menu is
also measured minimised (unmapped), the state it should cost as little as.
The blinking title's goal counts the X server's CPU with the game's.

CPU is the scheduler's own count of the game's threads (schedstat, in ns),
less what the probe spent hashing frames; the X server's the same way.
"""
import contextlib
import os
import statistics
import sys
import time

from qs_geometry import DONE_Y, MENU_BUTTONS, MUSIC_ON_Y
from qs_screens import button_box

import bench_table as table
import frame_bench
import idle_bench
import input_latency
from bench_programs import busy_seconds, peak_rss_mib, run_ns

DEFAULT_CONFIGS = "software:1920x1080,software:3840x2160,opengl:1920x1080"
DRAWING = {"on": "on change", "off": "every turn (frame_limit 0)", "before": "on change, before (--before)"}
# What a key changes on a screen: the keys (each undoes the other: the ring
# moves to the first control, then back round to the last) and the controls
# whose box the window read-back watches.
KEYED = {"menu": (("Tab", "shift+Tab"), [MENU_BUTTONS["Start"], MENU_BUTTONS["Exit"]]),
         "options": (("Tab", "shift+Tab"), [MUSIC_ON_Y, DONE_Y])}
STILL_CPU_GOAL = 0.5  # % of a core, menu, options and sheet
# % of a core, game and X server together, the blinking title on software.
BLINK_CPU_GOALS = {"software 1920x1080": 0.5, "software 3840x2160": 1.0}
LATENCY_TAG = "software 1920x1080"
LATENCY_GOAL_MS = 10.0  # Tab to ring, median
SETTLE = 0.5  # s after arriving on a screen or showing the window again
HOLD_SECONDS = 0.15  # a key held as a player types it: press and release apart
STILL_HEADER = ("renderer, size", "screen", "drawing", "fps still (A/A pair)",
                "game CPU still, % of a core (A/A pair)", "its main thread, %", "X server CPU, %")
LATENCY_HEADER = ("renderer, size", "screen, key", "drawing", "latency median / max, ms", "A/A spread, ms",
                  "read-back latency median, ms", "stale frames (most in a try)", "frames a key",
                  "CPU of the changed frame, ms", "frames for the key held %d ms (new pictures)" % (
                      HOLD_SECONDS * 1000), "others on the game's CPU, % (rounds)")
GOAL_HEADER = ("figure", "value", "A/A spread", "goal", "result")


def controls_box(s, ys):
    """One box around the buttons at plane heights `ys` and their rings."""
    boxes = [button_box(s, y, widen=1.6) for y in ys]
    left, top = min(b[0] for b in boxes), min(b[1] for b in boxes)
    right, bottom = max(b[0] + b[2] for b in boxes), max(b[1] + b[3] for b in boxes)
    return (left, top, right - left, bottom - top)


def still_window(game, seconds):
    """fps and CPU shares (the game less the probe's hashing, its main
    thread alone, the X server) over a window of `seconds` in which nobody
    touches the game."""
    xpid, main = game.session.xvfb.proc.pid, [game.pid]

    def sample():
        return time.monotonic_ns(), run_ns(game.pid), run_ns(game.pid, main), run_ns(xpid)
    t0, cpu0, main0, x0 = sample()
    time.sleep(seconds)
    t1, cpu1, main1, x1 = sample()
    frames = game.log.read()[1]
    inside = [i for i, t in enumerate(frames) if t0 < t <= t1]
    hashing = sum(game.log.hash_ns[i] for i in inside)
    length = t1 - t0
    fps = game.log.fps_between(t0, t1) if len(inside) >= 2 else len(inside) / (length * 1e-9)
    return {"fps": fps, "frames": len(inside), "cpu": 100.0 * (cpu1 - cpu0 - hashing) / length,
            "main_cpu": 100.0 * (main1 - main0 - hashing) / length, "x_cpu": 100.0 * (x1 - x0) / length,
            "hashing": 100.0 * hashing / length}


def measure_screen(games, screen, args):
    """{drawing: figures} of one screen, the games already on it and paused."""
    result = {d: {"shown": [], "minimised": [], "tries": [], "held": [], "others": [], "memory": None}
              for d in games}
    for n in range(args.rounds):
        for drawing in (list(games) if n % 2 == 0 else list(games)[::-1]):
            game, s = games[drawing], games[drawing].session
            game.resume()
            try:
                time.sleep(SETTLE)
                result[drawing]["shown"].append(still_window(game, args.seconds))
                if screen == "menu":
                    show = game.hide("minimised")
                    time.sleep(SETTLE)
                    result[drawing]["minimised"].append(still_window(game, args.seconds))
                    show()
                    # An unmapped window loses the keyboard focus.
                    s.xdotool("windowfocus", str(s.window), check_rc=False)
                    time.sleep(SETTLE)
                if screen in KEYED:
                    keys, ys = KEYED[screen]
                    # Wall-clock latency waits for the CPU: how much of it others took says how loaded it was.
                    t0, busy0, own0 = time.monotonic(), busy_seconds(game.cpu), run_ns(game.pid)
                    result[drawing]["tries"].append(input_latency.tries(
                        s, game.log, keys, controls_box(s, ys), drawing != "off", args.tries))
                    others = busy_seconds(game.cpu) - busy0 - (run_ns(game.pid) - own0) / 1e9
                    result[drawing]["others"].append(max(0.0, 100.0 * others / (time.monotonic() - t0)))
                    if drawing == "on":
                        result[drawing]["held"] += [(key,) + input_latency.held_key(s, game.log, key, HOLD_SECONDS)
                                                    for key in keys]
                result[drawing]["memory"] = peak_rss_mib(game.pid)
            finally:
                game.pause()
    return result


def run_config(args, driver, size):
    """{screen: measure_screen(...)} for one renderer and size, and the
    median CPU ms the probe spent hashing a frame (None on OpenGL)."""
    figures = {}
    with contextlib.ExitStack() as stack:
        games = {}
        for drawing in drawings(args):
            games[drawing] = idle_bench.Game(args, driver, size, "off" if drawing == "off" else "on", stack,
                                             fullscreen=True, walk=("title",),
                                             game_dir=args.before_game_dir if drawing == "before" else None)
            games[drawing].pause()
        for screen in table.SCREENS:
            if screen != "title":
                for game in games.values():
                    game.resume()
                    frame_bench.go_to(game.session, screen)
                    game.pause()
            figures[screen] = measure_screen(games, screen, args)
        for game in games.values():
            game.resume()
            game.session.close_request()
            game.session.wait_exit(30)
        costs = [ns for ns in games["off"].log.hash_ns if ns]
    return figures, statistics.median(costs) / 1e6 if costs else None


def drawings(args):
    return [d for d in DRAWING if d != "before" or args.before]


def pair(values, fmt):
    return (fmt % statistics.mean(values)) + " (" + ", ".join(fmt % v for v in values) + ")"


def spread(values):
    return max(values) - min(values)


def latency_figures(tries_by_round, key):
    """Median and maximum latency of `key` over every try, and the A/A
    spread: how far the rounds' medians lie apart."""
    rounds = [[t for t in r if t["key"] == key] for r in tries_by_round]
    every = [t for r in rounds for t in r]
    medians = [statistics.median(t["latency"] for t in r) for r in rounds]
    return {"median": statistics.median(t["latency"] for t in every), "max": max(t["latency"] for t in every),
            "aa": spread(medians), "seen": statistics.median(t["seen"] for t in every),
            "stale_max": max(t["stale"] for t in every), "stale_total": sum(t["stale"] for t in every),
            "count": len(every), "frames": [t["frames"] for t in every if t["frames"] is not None],
            "frame_cpu": statistics.median(t["frame_cpu"] for t in every if t["frame_cpu"] is not None)}


def still_rows(tag, figures):
    rows = []
    for screen in table.SCREENS:
        for drawing in figures[screen]:
            f = figures[screen][drawing]
            for suffix, windows in [("", f["shown"])] + ([(", minimised", f["minimised"])] if f["minimised"] else []):
                rows.append((tag, screen + suffix, DRAWING[drawing], pair([w["fps"] for w in windows], "%.2f"),
                             pair([w["cpu"] for w in windows], "%.2f"),
                             "%.2f" % statistics.mean(w["main_cpu"] for w in windows),
                             "%.2f" % statistics.mean(w["x_cpu"] for w in windows)))
    return rows


def latency_rows(tag, figures):
    rows = []
    for screen, (keys, _) in KEYED.items():
        for key in keys:
            for drawing in figures[screen]:
                lat = latency_figures(figures[screen][drawing]["tries"], key)
                frames = "-" if not lat["frames"] else "%d-%d" % (min(lat["frames"]), max(lat["frames"]))
                held = [h for h in figures[screen][drawing]["held"] if h[0] == key]
                held_text = ", ".join("%d (%s)" % (n, "-" if new is None else new) for _, n, new in held) or "-"
                rows.append((tag, "%s, %s" % (screen, key), DRAWING[drawing], "%.1f / %.1f (%d tries)" % (
                    lat["median"], lat["max"], lat["count"]), "%.1f" % lat["aa"], "%.1f" % lat["seen"],
                    "%d (%d)" % (lat["stale_total"], lat["stale_max"]), frames, "%.1f" % lat["frame_cpu"], held_text,
                    ", ".join("%.0f" % o for o in figures[screen][drawing]["others"])))
    return rows


def goal_rows(tag, figures):
    rows = []
    for screen in table.SCREENS:
        shown = figures[screen]["on"]["shown"]
        cpu = [w["cpu"] for w in shown]
        if screen != "title":
            rows.append(("%s: %s still, game CPU" % (tag, screen), "%.2f %%" % statistics.mean(cpu),
                         "%.2f %%" % spread(cpu), "<= %g %%" % STILL_CPU_GOAL,
                         table.verdict(statistics.mean(cpu), STILL_CPU_GOAL, spread(cpu), False)))
        elif tag in BLINK_CPU_GOALS:
            goal = BLINK_CPU_GOALS[tag]
            both = [w["cpu"] + w["x_cpu"] for w in shown]
            rows.append(("%s: blinking title, game and X server CPU" % tag, "%.2f %%" % statistics.mean(both),
                         "%.2f %%" % spread(both), "<= %g %%" % goal,
                         table.verdict(statistics.mean(both), goal, spread(both), False)))
        if screen != "title":
            frames = [w["frames"] for w in shown]
            rows.append(("%s: %s still, frames presented" % (tag, screen), "%d in %d windows" % (
                sum(frames), len(frames)), "", "0 a second", "met" if sum(frames) == 0 else "MISSED"))
    menu = figures["menu"]["on"]
    shown, hidden = ([w["cpu"] for w in menu[k]] for k in ("shown", "minimised"))
    # The same game's two rounds of each state give the noise of a difference.
    aa = max(spread(shown), spread(hidden))
    difference = statistics.mean(shown) - statistics.mean(hidden)
    rows.append(("%s: still menu less minimised menu, game CPU" % tag, "%+.2f %%" % difference, "%.2f %%" % aa,
                 "0 within A/A", "met" if abs(difference) <= aa else "MISSED"))
    # Drawing is the main thread's: the rest of the game's CPU is the music's.
    shown, hidden = ([w["main_cpu"] for w in menu[k]] for k in ("shown", "minimised"))
    aa = max(spread(shown), spread(hidden))
    difference = statistics.mean(shown) - statistics.mean(hidden)
    rows.append(("%s: the same, main thread" % tag, "%+.2f %%" % difference, "%.2f %%" % aa,
                 "0 within A/A", "met" if abs(difference) <= aa else "MISSED"))
    for screen, (keys, _) in KEYED.items():
        for key in keys:
            lat = latency_figures(figures[screen]["on"]["tries"], key)
            rows.append(("%s: %s, %s, stale frames before the change" % (tag, screen, key), "%d in %d tries" % (
                lat["stale_total"], lat["count"]), "", "0", "met" if lat["stale_total"] == 0 else "MISSED"))
    lat = latency_figures(figures["menu"]["on"]["tries"], "Tab")
    if tag == LATENCY_TAG:
        rows.append(("%s: Tab to ring on the menu, median" % tag, "%.1f ms" % lat["median"], "%.1f ms" % lat["aa"],
                     "<= %g ms" % LATENCY_GOAL_MS, table.verdict(lat["median"], LATENCY_GOAL_MS, lat["aa"], False)))
    return rows


def memory_note(tag, figures):
    return "%s: peak memory after the walk (VmHWM), %s" % (tag, ", ".join(
        "%s %.1f MiB" % (DRAWING[d], figures["sheet"][d]["memory"]) for d in figures["sheet"]))


def parse_args():
    parser = frame_bench.window_bench_parser(__doc__, DEFAULT_CONFIGS, "length of one still window",
                                             "rounds of every figure (the A/A pair at 2)")
    parser.add_argument("--tries", type=int, default=12, help="key presses a round, a game and a screen")
    parser.add_argument("--before", help="another build folder (an earlier commit's) whose game runs beside")
    args = frame_bench.locate(parser.parse_args())
    args.before_game_dir = os.path.join(os.path.abspath(args.before), "game") if args.before else None
    return args


def main():
    args = parse_args()
    os.sched_setaffinity(0, {args.x_cpu})  # the X servers started from here inherit it
    started, load_before = time.monotonic(), os.getloadavg()
    stills, latencies, goals, hashing, memory = [], [], [], [], []
    for driver, size, tag, _ in frame_bench.each_config(args.configs):
        figures, hash_ms = run_config(args, driver, size)
        memory.append(memory_note(tag, figures))
        stills += still_rows(tag, figures)
        latencies += latency_rows(tag, figures)
        goals += goal_rows(tag, figures)
        if hash_ms is not None:
            hashing.append("%s %.2f ms a frame, up to %.1f %% of a core drawing every turn" % (
                tag, hash_ms, max(w["hashing"] for s in figures.values() for w in s["off"]["shown"])))
        sys.stderr.write("%s done\n" % tag)
    notes = [
        "game on CPU %d, X servers and this driver on CPU %d; %d rounds of %.1f s still windows and %d key "
        "presses per game and screen; load average %s at the start, %s at the end; %.1f min" % (
            args.game_cpu, args.x_cpu, args.rounds, args.seconds, args.tries,
            " ".join("%.1f" % v for v in load_before), " ".join("%.1f" % v for v in os.getloadavg()),
            (time.monotonic() - started) / 60),
        "the probe's hashing, left out of the game CPU above: %s" % ("; ".join(hashing) or "none (OpenGL)")] + memory
    text = "\n\n".join([table.markdown(stills, STILL_HEADER), table.markdown(latencies, LATENCY_HEADER),
                        table.markdown(goals, GOAL_HEADER),
                        "\n".join("- " + n for n in notes)]) + "\n"
    return table.publish(text, args.markdown, goals)


if __name__ == "__main__":
    sys.exit(main())
