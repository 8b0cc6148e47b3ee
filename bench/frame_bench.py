#!/usr/bin/python3
"""Measures the real game against the engine alone (bench_reference) from
outside, and prints one table: every figure with its ratio, the A/A spread of
its reference measured against itself the same way, and met or not.

Same CPU. The game and every reference run on one CPU (--game-cpu), their X
servers and this driver on another (--x-cpu): the two CPUs of a VM can run
at different speeds, and unpinned ratios would mostly measure where the
scheduler put each program. Frame rates are taken in windows in which two
programs run at the same time on that CPU, each on its own Xvfb, and all
others are paused (SIGSTOP): both see the same machine, so their ratio holds
still while the machine's own speed moves.

The references. "gui" draws what the game draws on each screen (the same
font, skin, texts, buttons and checkbox, built the plain engine way); its
screenshots must equal the game's pixel for pixel, and the harness says when
they do not. The frame rate goal is against it. "plane" draws the backdrop
alone; the game's ratio to it shows what the GUI costs. Two instances of
each run in every repetition; each pair measured against its twin gives the
noise floor (A/A).

Each repetition starts fresh instances of everything. On each screen the
windows game/gui, game/plane, gui/gui and plane/plane follow each other
--rounds times. Start-up (process start to the first presented frame), the
work after the splash (first to second frame, less the reference's own gap)
and peak memory are taken against the gui reference, its twin giving their
A/A spread. The music is bench_music (real time through SDL's disk driver).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

from leftovers import processes_with
from qs_check import wait_until
from qs_flows import park
from qs_geometry import DONE_Y, MENU_BUTTONS
from qs_screens import button_box, crop_box
from qs_session import Session, settings_text

import bench_table as table
from bench_programs import FrameLog, Program, Reference, peak_rss_mib

DEFAULT_CONFIGS = "software:1920x1200:2,software:1280x720:2,opengl:1280x720:4"
REFERENCES = [("gui_a", "gui"), ("gui_b", "gui"), ("plane_a", "plane"), ("plane_b", "plane")]
WINDOW_PAIRS = [("game/gui", "game", "gui_a"), ("game/plane", "game", "plane_a"),
                ("gui A/A", "gui_b", "gui_a"), ("plane A/A", "plane_b", "plane_a")]


def button_crop(s, y):
    return crop_box(s.window_shot(), button_box(s, y, widen=0.8))


def click_until_changed(s, y_click, y_watch):
    """Clicks the control at plane y_click and waits until the control area
    at y_watch changes: the next screen is up."""
    before = button_crop(s, y_watch)
    s.click_plane(0, y_click)
    park(s)  # off every control: no hover look
    wait_until(lambda: not np.array_equal(button_crop(s, y_watch), before), 15, 0.05,
               "the screen to change after a click at %s" % y_click)


def go_to(s, screen):
    """Drives the game from the previous screen of the walk to `screen`."""
    if screen == "title":
        s.wait_backdrop("title", 30)
    elif screen == "menu":
        s.key("space")
        s.wait_backdrop("menu", 15)
    elif screen == "options":
        click_until_changed(s, MENU_BUTTONS["Options"], DONE_Y)
    elif screen == "sheet":
        click_until_changed(s, DONE_Y, DONE_Y)
        s.click_plane(0, MENU_BUTTONS["Start"])
        s.wait_backdrop("game", 15)
    park(s)


def measure_pair(a, b, seconds):
    """(fps of a, fps of b) over `seconds` in which only they run."""
    a.resume()
    b.resume()
    try:
        time.sleep(0.15)  # the first frame after a pause is a partial one
        t0 = time.monotonic_ns()
        time.sleep(seconds)
        t1 = time.monotonic_ns()
    finally:
        a.pause()
        b.pause()
    return a.log.fps_between(t0, t1), b.log.fps_between(t0, t1)


def compare_pixels(s, reference, screen, out_dir, tag):
    """Whether a screenshot of the game equals one of the gui reference (the
    title's prompt blinks in both: any moment within a few seconds where they
    agree counts). Returns the fewest differing pixels seen."""
    fewest, end = None, time.monotonic() + 5
    while time.monotonic() < end:
        game, ref = s.window_shot(), reference.window_shot()
        differing = int((game != ref).any(axis=2).sum())
        if fewest is None or differing < fewest:
            fewest, worst = differing, (game, ref)
        if differing == 0:
            return 0
        time.sleep(0.1)
    os.makedirs(out_dir, exist_ok=True)
    for name, image in zip(("game", "reference"), worst):
        Image.fromarray(image).save(os.path.join(out_dir, "%s_%s_%s.png" % (tag.replace(" ", "_"), screen, name)))
    return fewest


def start_everything(args, s, game, refs, game_first):
    """Start-up figures of the game and every reference, each started with all
    the others paused; whether the game starts first or last alternates
    between runs."""
    first = {}

    def start_game():
        s.start(wait_window=False)
        del s.env["LD_PRELOAD"]  # only xdotool runs from this env from now on
        game.process = s.game_process
        game.log.wait_frames(2, 60, s.running)
        first["game"] = game.log.first_frames()

    # The game next to gui_a, its twin gui_b furthest from both: the machine's
    # speed moves between starts, and the A/A spread must see as much of
    # that as the game's figure does.
    order = ["game", "gui_a", "plane_a", "plane_b", "gui_b"]
    if not game_first:
        order.reverse()
    for name in order:
        if name == "game":
            start_game()
            game.pause()
        else:
            first[name] = refs[name].start()
            refs[name].pause()
    return first


def run_once(args, driver, size, game_first, tag):
    """One repetition: fresh game and references through every screen."""
    w, h = size
    tmp = tempfile.mkdtemp(prefix="qs_bench_")
    log = FrameLog(os.path.join(tmp, "game_frames.log"), size)
    game = Program("game", log)
    command = ["taskset", "-c", str(args.game_cpu), os.path.join(args.game_dir, "quarrystone")]
    run = {"fps": {}, "pixels": {}}
    refs = {}
    try:
        # No frame limit: the references draw as fast as they can, and so
        # must the game for their ratio to mean anything.
        settings = settings_text(w, h, driver, extra="frame_limit 0\n")
        with Session(args.game_dir, args.assets_dir, screen=size, settings=settings,
                     env={"LD_PRELOAD": args.probe, "QS_FRAME_LOG": log.path}, command=command) as s:
            args.adjust_env(s.env)
            for name, content in REFERENCES:
                refs[name] = Reference(name, args, driver, size, content, tmp, s.marker)
            run["first"] = start_everything(args, s, game, refs, game_first)
            game.resume()
            s.wait_window()
            programs = dict(refs, game=game)
            for screen in table.SCREENS:
                go_to(s, screen)
                for ref in refs.values():
                    ref.resume()
                    ref.show(screen)
                    ref.pause()
                refs["gui_a"].resume()
                run["pixels"][screen] = compare_pixels(s, refs["gui_a"], screen, args.pixel_dir, tag)
                refs["gui_a"].pause()
                game.pause()
                windows = {key: [] for key, _, _ in WINDOW_PAIRS}
                for n in range(args.rounds):
                    for key, a, b in (WINDOW_PAIRS if n % 2 == 0 else WINDOW_PAIRS[::-1]):
                        windows[key].append(measure_pair(programs[a], programs[b], args.seconds))
                run["fps"][screen] = windows
                game.resume()
            run["memory"] = {"game": peak_rss_mib(game.pid), "gui_a": peak_rss_mib(refs["gui_a"].pid),
                             "gui_b": peak_rss_mib(refs["gui_b"].pid)}
            for ref in refs.values():
                ref.resume()
                ref.close()
            # The game ends as a player would end it; nothing of it may stay.
            s.close_request()
            s.wait_exit(30)
            run["left"] = processes_with(s.marker)
    finally:
        for ref in refs.values():
            ref.close()
        shutil.rmtree(tmp, ignore_errors=True)
    return run


def music_figures(args):
    command = ["taskset", "-c", str(args.game_cpu), args.music_bench,
               os.path.join(args.game_dir, "sound", "music.mp3"), str(args.music_seconds)]
    result = subprocess.run(command, capture_output=True, text=True, timeout=300)
    figures = {"seconds": args.music_seconds}
    for line in result.stdout.splitlines():
        key, _, value = line.partition(": ")
        try:
            figures[key] = float(value)
        except ValueError:
            pass
    needed = ("alone_ms", "alone_aa", "layer_ms", "ratio", "underruns", "mute_latency_ms", "sdl_wakeups_ms",
              "buffer_frames")
    return figures if all(k in figures for k in needed) else None


def add_machine_options(parser):
    """The options every benchmark of the game shares: where the build is and
    which CPU runs what."""
    parser.add_argument("--build", required=True, help="build folder with game/, assets/ and bench/")
    parser.add_argument("--game-cpu", type=int, default=1, help="CPU of the game and the references")
    parser.add_argument("--x-cpu", type=int, default=0, help="CPU of the X servers and this driver")
    parser.add_argument("--no-session-bus", action="store_true",
                        help="run the game and the references with DBUS_SESSION_BUS_ADDRESS unset")


def window_bench_parser(doc, configs, window_help, rounds_help):
    """The options of a benchmark that measures the game in timed windows:
    the machine's, the configurations, the window's length, the rounds and
    the markdown file."""
    parser = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_machine_options(parser)
    parser.add_argument("--configs", default=configs, help="DRIVER:WxH,... (default %(default)s)")
    parser.add_argument("--seconds", type=float, default=4.0, help=window_help)
    parser.add_argument("--rounds", type=int, default=2, help=rounds_help)
    parser.add_argument("--markdown", help="also append the tables and notes to this file")
    return parser


def locate(args):
    """Fills in the paths of the built programs and the environment tweak."""
    build = os.path.abspath(args.build)
    args.game_dir = os.path.join(build, "game")
    args.assets_dir = os.path.join(build, "assets")
    args.probe = os.path.join(build, "bench", "libframe_probe.so")
    args.reference = os.path.join(build, "bench", "bench_reference")
    args.music_bench = os.path.join(build, "bench", "bench_music")
    args.pixel_dir = os.path.join(os.environ.get("TMPDIR", "/tmp"), "qs_bench_pixels")
    args.adjust_env = (lambda env: env.pop("DBUS_SESSION_BUS_ADDRESS", None)) if args.no_session_bus \
        else (lambda env: None)
    return args


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_machine_options(parser)
    parser.add_argument("--configs", default=DEFAULT_CONFIGS,
                        help="DRIVER:WxH:REPETITIONS,... (default %(default)s)")
    parser.add_argument("--seconds", type=float, default=1.5, help="length of one frame-rate window")
    parser.add_argument("--rounds", type=int, default=2, help="rounds of the four window pairs on each screen")
    parser.add_argument("--music-seconds", type=float, default=20.0)
    parser.add_argument("--markdown", help="also write the table and its notes here")
    return locate(parser.parse_args())


def each_config(configs):
    """(driver, (w, h), "driver WxH", [further fields]) of each
    DRIVER:WxH[:...] in the comma-separated `configs`."""
    for config in configs.split(","):
        driver, dims, *rest = config.split(":")
        size = tuple(int(v) for v in dims.split("x"))
        yield driver, size, "%s %dx%d" % (driver, size[0], size[1]), rest


def main():
    args = parse_args()
    os.sched_setaffinity(0, {args.x_cpu})  # the X servers started from here inherit it
    started = time.monotonic()
    rows, notes = [], []
    for driver, size, tag, (reps,) in each_config(args.configs):
        runs = []
        for rep in range(int(reps)):
            runs.append(run_once(args, driver, size, rep % 2 == 0, tag))
            sys.stderr.write("%s run %d: game/gui fps %s\n" % (tag, rep + 1, {
                screen: " ".join("%.0f/%.0f" % p for p in runs[-1]["fps"][screen]["game/gui"])
                for screen in table.SCREENS}))
        fps, fps_notes = table.fps_rows(tag, runs)
        rows += fps + table.startup_rows(tag, runs)
        notes += fps_notes
        for screen in table.SCREENS:
            worst = max(run["pixels"][screen] for run in runs)
            notes.append("%s, %s: game and same-content reference %s" % (
                tag, screen, "pixel-identical" if worst == 0 else
                "DIFFER in %d pixels (screenshots in %s)" % (worst, args.pixel_dir)))
        left = [p for run in runs for p in run["left"].values()]
        notes.append("%s: processes left running after the game's exit: %s" % (tag, "; ".join(left) or "none"))
    rows += table.music_rows(music_figures(args))
    bus = "unset" if args.no_session_bus or not os.environ.get("DBUS_SESSION_BUS_ADDRESS") else "set"
    notes.append("session bus address: %s; game and references on CPU %d, X servers on CPU %d; %.1f min" % (
        bus, args.game_cpu, args.x_cpu, (time.monotonic() - started) / 60))
    text = table.markdown(rows) + "\n\n" + "\n".join("- " + n for n in notes) + "\n"
    return table.publish(text, args.markdown, rows, append=False)


if __name__ == "__main__":
    sys.exit(main())
