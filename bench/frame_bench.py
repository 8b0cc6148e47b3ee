#!/usr/bin/python3
"""Measures the real game against bench_reference (the engine alone drawing
the same plane) from outside, side by side in one run, and prints a table of
ratios. Both programs run with the frame_probe LD_PRELOAD library, which logs
every presented frame; runs of the game and the reference alternate and every
figure is the median over the repetitions.

  frame rate   on the title, menu, options and sheet screens, against the
               reference's frame rate: short windows of the two alternate,
               the one not measured paused (SIGSTOP), and this driver only
               sleeps during a window
  start-up     process start to the first presented frame (the splash)
  after-splash first to second presented frame: the game draws the splash,
               builds the character, music and controls and sets the screen
               images decoding, then its main loop presents the second frame.
               The reference's same gap (the engine's first turn of events
               and one frame) is taken off: the difference is the game's work
  CPU          start-up and after-splash again as CPU time of the drawing
               thread, which the rest of a busy machine hardly changes
  memory       peak resident set (VmHWM) at the end of the run; the reference
               holds the same textures the game holds by then
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "scripts", "e2e"))
import qs_e2e as q  # noqa: E402

SCREEN_IMAGES = ["developer_screen.png", "title_screen.png", "menu_screen.png", "game_screen.png",
                 "highlight_green.png", "highlight_none.png"]
FONT_PAGES = ["fonts/font_comic_16_0.png", "fonts/font_comic_20_0.png", "fonts/font_comic_24_0.png"]
CHECKMARKS = ["icons/checkmark_24.png", "icons/checkmark_32.png", "icons/checkmark_48.png"]
SCREENS = ["title", "menu", "options", "sheet"]


class FrameLog:
    """The probe's log: process start and presented frames (CLOCK_MONOTONIC ns)."""

    def __init__(self, path, size):
        self.path = path
        self.size = size

    def read(self):
        start, frames, cpu = None, [], []
        try:
            with open(self.path) as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return None, []
        for line in lines:
            fields = line.split()
            if fields[:1] == ["start"] and start is None:
                start = int(fields[1])
            elif fields[:1] == ["frame"] and len(fields) == 5:
                w, h = int(fields[2]), int(fields[3])
                # XPutImage frames are window sized; glXSwapBuffers logs 0 x 0.
                if (w, h) in (tuple(self.size), (0, 0)):
                    frames.append(int(fields[1]))
                    cpu.append(int(fields[4]))
        self.cpu = cpu
        return start, frames

    def wait_frames(self, count, timeout=60, alive=lambda: True):
        def enough():
            q.check(alive(), "the program exited before presenting %d frames" % count)
            return len(self.read()[1]) >= count
        q.wait_until(enough, timeout, 0.02, "%d presented frames in %s" % (count, self.path))

    def frames_between(self, t0, t1):
        return [t for t in self.read()[1] if t0 < t <= t1]


def cpu_seconds(pid):
    """User + system CPU time of the whole process (every thread)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure_window(log, seconds, pid):
    """(frames per second, CPU ms per frame) over `seconds` in which this
    driver does nothing but sleep. The second figure shows the cost of a
    frame even when other work on the machine takes turns with the program."""
    t0, c0 = time.monotonic_ns(), cpu_seconds(pid)
    time.sleep(seconds)
    t1, c1 = time.monotonic_ns(), cpu_seconds(pid)
    frames = log.frames_between(t0, t1)
    if len(frames) < 2:
        return 0.0, float("nan")
    fps = (len(frames) - 1) / ((frames[-1] - frames[0]) * 1e-9)
    return fps, (c1 - c0) * 1e3 / (fps * (t1 - t0) * 1e-9)


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise q.E2EFailure("no VmHWM for process %d" % pid)


def button_crop(s, y):
    return q.crop_box(s.screenshot(), q.button_box(s, y, widen=0.8))


def click_until_changed(s, y_click, y_watch):
    """Clicks the control at plane y_click and waits until the control area
    at y_watch changes: the next screen is up."""
    before = button_crop(s, y_watch)
    s.click_plane(0, y_click)
    s.move(s.size[0] - 3, s.size[1] - 3)  # off every control: no hover look
    q.wait_until(lambda: not np.array_equal(button_crop(s, y_watch), before), 15, 0.05,
                 "the screen to change after a click at %s" % y_click)


class Reference:
    """bench_reference on its own Xvfb, holding the textures the game holds."""

    def __init__(self, args, driver, size, tmp):
        w, h = size
        self.log = FrameLog(os.path.join(tmp, "reference_frames.log"), size)
        held = [os.path.join("images", i) for i in SCREEN_IMAGES]
        cls = q.display_class(w, h)
        held += [FONT_PAGES[cls], CHECKMARKS[cls]]
        self.command = [args.reference, driver, str(w), str(h), args.assets_dir, "images/developer_screen.png"] + held
        self.env = dict(os.environ, LD_PRELOAD=args.probe, QS_FRAME_LOG=self.log.path)
        self.out_path = os.path.join(tmp, "reference.log")
        self.proc = None
        self.xvfb = q.Xvfb(w, h, tmp)
        self.env["DISPLAY"] = self.xvfb.name

    def start(self, result):
        """Starts it; notes ms from process start to its first frame."""
        # Its own session, as the game gets from Session: with the kernel's
        # autogroups both are then scheduled as a group of their own.
        with open(self.out_path, "wb") as out:
            self.proc = subprocess.Popen(self.command, env=self.env, stdout=out, stderr=subprocess.STDOUT,
                                         start_new_session=True)
        # The third frame follows the loading of the held textures.
        self.log.wait_frames(3, 60, lambda: self.proc.poll() is None)
        start, frames = self.log.read()
        note_first_frames(result, start, frames, self.log.cpu)

    def close(self):
        try:
            if self.proc is not None and self.proc.poll() is None:
                self.proc.kill()
                self.proc.wait(10)
        finally:
            self.xvfb.stop()


class Paused:
    """SIGSTOP for the length of a with-block: the other program then has the
    machine to itself (as far as the rest of the machine allows)."""

    def __init__(self, pid):
        self.pid = pid

    def __enter__(self):
        os.kill(self.pid, signal.SIGSTOP)

    def __exit__(self, *exc):
        os.kill(self.pid, signal.SIGCONT)
        return False


def game_startup(s, log, result):
    """Starts the game; notes ms to its first frame and from the first frame
    to the second, in wall time and in CPU time of the drawing thread."""
    s.start(wait_window=False)
    # Only xdotool runs from this env from now on: keep the probe out of it.
    del s.env["LD_PRELOAD"]
    # Nothing else may load the machine during start-up: only the log is read.
    log.wait_frames(2, 60, s.running)
    start, frames = log.read()
    note_first_frames(result, start, frames, log.cpu)


def note_first_frames(result, start, frames, cpu):
    result["startup"] = (frames[0] - start) * 1e-6
    result["startup_cpu"] = cpu[0] * 1e-6
    result["after_splash"] = (frames[1] - frames[0]) * 1e-6
    result["after_splash_cpu"] = (cpu[1] - cpu[0]) * 1e-6


def paired_run(args, driver, size, game_first):
    """One run of the game through its screens beside a run of the reference.
    On every screen, windows of the game and of the reference alternate (the
    one not measured is paused), so both see the same machine."""
    w, h = size
    tmp = tempfile.mkdtemp(prefix="qs_bench_")
    log = FrameLog(os.path.join(tmp, "game_frames.log"), size)
    env = {"LD_PRELOAD": args.probe, "QS_FRAME_LOG": log.path}
    game, ref = {}, {}
    reference = Reference(args, driver, size, tmp)
    try:
        with q.Session(args.game_dir, args.assets_dir, screen=size, settings=q.settings_text(w, h, driver),
                       env=env) as s:
            if not game_first:
                reference.start(ref)
                with Paused(reference.proc.pid):
                    game_startup(s, log, game)
            else:
                game_startup(s, log, game)
                with Paused(s.proc.pid):
                    reference.start(ref)
            os.kill(reference.proc.pid, signal.SIGSTOP)
            s.wait_window()
            s.wait_backdrop("title", 30)

            def measure(screen):
                s.move(w - 3, h - 3)  # off every control: no hover look
                time.sleep(0.3)  # let the last screenshot's load on the X server pass
                for _ in range(args.pairs):
                    game.setdefault(screen, []).append(measure_window(log, args.seconds, s.proc.pid))
                    with Paused(s.proc.pid):
                        os.kill(reference.proc.pid, signal.SIGCONT)
                        ref.setdefault(screen, []).append(
                            measure_window(reference.log, args.seconds, reference.proc.pid))
                        os.kill(reference.proc.pid, signal.SIGSTOP)

            measure("title")
            s.key("space")
            s.wait_backdrop("menu", 15)
            measure("menu")
            click_until_changed(s, q.MENU_BUTTONS["Options"], q.DONE_Y)
            measure("options")
            click_until_changed(s, q.DONE_Y, q.DONE_Y)
            s.click_plane(0, q.MENU_BUTTONS["Start"])
            s.move(w - 3, h - 3)
            s.wait_backdrop("game", 15)
            measure("sheet")
            game["memory"] = peak_rss_kib(s.proc.pid) / 1024.0
            ref["memory"] = peak_rss_kib(reference.proc.pid) / 1024.0
    finally:
        reference.close()
        shutil.rmtree(tmp, ignore_errors=True)
    return game, ref


def music_ratio(args):
    """bench_music's own game/reference figures (it alternates its runs too)."""
    out = subprocess.run([args.music_bench, os.path.join(args.game_dir, "sound", "music.mp3"), "20", "5"],
                         capture_output=True, text=True, timeout=300).stdout
    figures = {}
    for line in out.splitlines():
        if "libmpg123 alone:" in line:
            figures["alone"] = float(line.split(":")[1].split()[0])
        elif "through the layer:" in line:
            figures["layer"] = float(line.split(":")[1].split()[0])
    return figures


def row(figure, game, reference, unit, goal_text, ratio_ok):
    ratio = game / reference if reference else float("nan")
    return (figure, "%.1f %s" % (game, unit), "%.1f %s" % (reference, unit), "%.3f" % ratio, goal_text,
            "met" if ratio_ok(ratio) else "MISSED")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="build folder with game/, assets/ and bench/")
    parser.add_argument("--reps", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=0.7, help="length of one frame-rate window")
    parser.add_argument("--pairs", type=int, default=6, help="game/reference window pairs on each screen")
    parser.add_argument("--configs", default="software:1920x1200,software:1280x720,opengl:1280x720")
    parser.add_argument("--markdown", help="also write the table here")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    args.game_dir = os.path.join(build, "game")
    args.assets_dir = os.path.join(build, "assets")
    args.probe = os.path.join(build, "bench", "libframe_probe.so")
    args.reference = os.path.join(build, "bench", "bench_reference")
    args.music_bench = os.path.join(build, "bench", "bench_music")

    rows, notes = [], []
    for config in args.configs.split(","):
        driver, dims = config.split(":")
        size = tuple(int(v) for v in dims.split("x"))
        tag = "%s %dx%d" % (driver, size[0], size[1])
        runs = []
        for rep in range(args.reps):
            # Alternate which program starts first, so that neither always
            # meets the machine just after the other.
            runs.append(paired_run(args, driver, size, game_first=rep % 2 == 0))
            sys.stderr.write("%s rep %d: game/reference fps %s\n" % (tag, rep + 1, {
                screen: " ".join("%.0f/%.0f" % (g[0], r[0]) for g, r in zip(runs[-1][0][screen], runs[-1][1][screen]))
                for screen in SCREENS}))
        games = [g for g, _ in runs]
        refs = [r for _, r in runs]
        for screen in SCREENS:
            # Every game window has the reference window that followed it.
            pairs = [(g, r) for game, ref in runs for g, r in zip(game[screen], ref[screen])]
            game_fps = statistics.median(g[0] for g, _ in pairs)
            ref_fps = statistics.median(r[0] for _, r in pairs)
            ratio = statistics.median(g[0] / r[0] for g, r in pairs if r[0] > 0)
            rows.append(("%s: fps, %s" % (tag, screen), "%.1f fps" % game_fps, "%.1f fps" % ref_fps,
                         "%.3f" % ratio, ">= 0.97", "met" if ratio >= 0.97 else "MISSED"))
            notes.append("%s, %s: %.2f ms CPU a frame, reference %.2f ms" % (
                tag, screen, statistics.median(g[1] for g, _ in pairs), statistics.median(r[1] for _, r in pairs)))
        med = lambda runs, key: statistics.median(r[key] for r in runs)  # noqa: E731
        rows.append(row("%s: start to first frame" % tag, med(games, "startup"), med(refs, "startup"), "ms",
                        "<= 1.15", lambda r: r <= 1.15))
        rows.append(row("%s: start to first frame, CPU" % tag, med(games, "startup_cpu"), med(refs, "startup_cpu"),
                        "ms", "<= 1.15", lambda r: r <= 1.15))
        rows.append(row("%s: peak memory" % tag, med(games, "memory"), med(refs, "memory"), "MiB", "<= 1.15",
                        lambda r: r <= 1.15))
        for key, what in (("after_splash", ""), ("after_splash_cpu", ", CPU")):
            # The engine's own share (its first turn of events, one frame)
            # is in both; the game's work after the splash is the difference.
            game, ref = med(games, key), med(refs, key)
            rows.append(("%s: first to second frame%s" % (tag, what), "%.1f ms" % game, "%.1f ms" % ref,
                         "+%.1f ms" % (game - ref), "<= +150 ms", "met" if game - ref <= 150 else "MISSED"))
    music = music_ratio(args)
    if "alone" in music and "layer" in music:
        rows.append(row("music: CPU for 20 s of audio", music["layer"], music["alone"], "ms", "<= 1.5",
                        lambda r: r <= 1.5))
    else:
        rows.append(("music: CPU for 20 s of audio", "?", "?", "?", "<= 1.5", "not measured"))

    header = ("figure", "game", "reference", "ratio", "goal", "result")
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    table = "\n".join(lines)
    print(table)
    print("\n".join(notes))
    if args.markdown:
        with open(args.markdown, "w") as f:
            f.write(table + "\n")
    return 0 if all(r[5] == "met" for r in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
