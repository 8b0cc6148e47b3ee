#!/usr/bin/python3
"""What the frame limit and the hidden-window sleep cost and save: the CPU
share of a core of the whole game process (every thread, the audio thread
too; SDL_AUDIODRIVER=dummy as in every session) on the menu, and the frames
it presents, with the limit off (frame_limit 0) and on (no key: the
monitor's refresh), while shown, minimised (unmapped) and covered (another
client's window over the whole screen).

Two games run per renderer and size, one with each setting, each on its own
Xvfb and pinned to --game-cpu like the frame benchmark; only one of them
runs at a time, the other paused (SIGSTOP). Each state is measured in a
window of --seconds, and every state again in a second round (the two games
in the opposite order): the two windows of a state are its A/A pair.
Frames come from the frame probe's log, CPU from utime + stime in
/proc/PID/stat (10 ms ticks), the X server's CPU the same way.
"""
import contextlib
import os
import re
import statistics
import sys
import time

from qs_check import check
from qs_session import Cover, Session, settings_text

import bench_table as table
import frame_bench
from bench_programs import FrameLog, Program, busy_seconds, cpu_seconds

DEFAULT_CONFIGS = "software:1280x720,software:640x480,opengl:1280x720,opengl:640x480"
LIMITS = {"off": "frame_limit 0\n", "on": ""}
STATES = ["shown", "minimised", "covered"]
STATE_HEADER = ("renderer, size", "limit", "window", "fps (A/A pair)", "game CPU, % of a core (A/A pair)",
                "CPU ms per frame", "X server CPU, % of a core", "others on the game's CPU, %")
GOAL_HEADER = ("figure", "value", "A/A spread", "goal", "result")
HIDDEN_CPU_GOAL = 2.0  # % of a core
PROPORTION_GOAL = 1.15  # CPU per frame with the limit / without
SETTLE = 0.5  # s after a change of state before a window starts: a frame in flight lands first


def start_with_probe(s, probe):
    s.env.update(LD_PRELOAD=probe)
    s.start(wait_window=False)
    del s.env["LD_PRELOAD"]  # only xdotool runs from this env from now on
    s.wait_window()


class Game(Program):
    """The game with the given frame_limit setting, walked through `walk`
    (frame_bench.go_to's screens); a window of `size`, or full-screen on an
    X screen of that size. `start`(session, probe) starts it in place of
    the frame probe alone (the pad benchmark adds its driver); `game_dir`
    another build's game in place of this one's."""

    def __init__(self, args, driver, size, limit, stack, fullscreen=False, walk=("title", "menu"), start=None,
                 game_dir=None):
        game_dir = game_dir or args.game_dir
        settings = settings_text(*(() if fullscreen else size), driver=driver,
                                 display_type="fullscreen" if fullscreen else "windowed", extra=LIMITS[limit])
        self.session = s = stack.enter_context(Session(
            game_dir, args.assets_dir, screen=size, settings=settings,
            command=["taskset", "-c", str(args.game_cpu), os.path.join(game_dir, "quarrystone")]))
        super().__init__("limit " + limit, FrameLog(os.path.join(s.tmp, "frames.log"), size))
        s.env.update(QS_FRAME_LOG=self.log.path)
        args.adjust_env(s.env)
        (start or start_with_probe)(s, args.probe)
        self.process = s.game_process
        self.cpu = args.game_cpu
        for screen in walk:
            frame_bench.go_to(s, screen)
        found = re.search(r"Drawing at most (\d+) frames a second", s.log())
        self.limit = int(found.group(1)) if found else None
        check((self.limit is None) == (limit == "off"), "the game's log does not match frame_limit %s: %s" % (
            "0" if limit == "off" else "unset", found.group(0) if found else "no limit"))

    def hide(self, state):
        """Minimises or covers the window; returns what shows it again."""
        s = self.session
        if state == "minimised":
            s.xdotool("windowunmap", "--sync", str(s.window))
            return lambda: s.xdotool("windowmap", "--sync", str(s.window))
        cover = Cover(s)
        cover.show()
        return cover.remove

    def measure(self, seconds):
        """fps, game CPU share, CPU ms per frame (None without frames), X
        server CPU share and the share of the game's CPU that other
        processes took, over a window of `seconds`."""
        xpid = self.session.xvfb.proc.pid
        t0, cpu0, x0, busy0 = time.monotonic_ns(), cpu_seconds(self.pid), cpu_seconds(xpid), busy_seconds(self.cpu)
        time.sleep(seconds)
        t1, cpu1, x1, busy1 = time.monotonic_ns(), cpu_seconds(self.pid), cpu_seconds(xpid), busy_seconds(self.cpu)
        length = (t1 - t0) * 1e-9
        frames = sum(1 for t in self.log.read()[1] if t0 < t <= t1)
        # First to last frame: exact for a steady rate, where a count is off by up to one frame.
        fps = self.log.fps_between(t0, t1) if frames >= 2 else frames / length
        cpu = cpu1 - cpu0
        return {"fps": fps, "cpu": 100 * cpu / length, "ms_per_frame": 1000 * cpu / frames if frames else None,
                "x_cpu": 100 * (x1 - x0) / length, "others": max(0.0, 100 * (busy1 - busy0 - cpu) / length)}

    def drawing_again(self):
        """Waits until the game draws as it does when shown: every turn, or,
        drawing on change, nothing once the window's own redraw is done."""
        if self.limit is None:
            self.log.wait_frames(self.log.count() + 3, 30)
        else:
            self.log.wait_quiet(SETTLE)

    def measure_states(self, seconds):
        self.resume()
        try:
            figures = {}
            for state in STATES:
                self.drawing_again()
                if state != "shown":
                    show = self.hide(state)
                time.sleep(SETTLE)
                figures[state] = self.measure(seconds)
                if state != "shown":
                    show()
            self.drawing_again()
            return figures
        finally:
            self.pause()


def run_config(args, driver, size):
    """{limit: {state: [window figures, one per round]}} and the limit."""
    windows = {limit: {state: [] for state in STATES} for limit in LIMITS}
    with contextlib.ExitStack() as stack:
        games = {}
        for limit in LIMITS:
            games[limit] = Game(args, driver, size, limit, stack)
            games[limit].pause()
        for n in range(args.rounds):
            for limit in (list(LIMITS) if n % 2 == 0 else list(LIMITS)[::-1]):
                for state, figures in games[limit].measure_states(args.seconds).items():
                    windows[limit][state].append(figures)
        for game in games.values():
            game.resume()
            game.session.close_request()
            game.session.wait_exit(30)
    return windows, games["on"].limit


def pair(figures, key, fmt):
    values = [f[key] for f in figures]
    if any(v is None for v in values):
        return "-"
    return (fmt % statistics.mean(values)) + " (" + ", ".join(fmt % v for v in values) + ")"


def spread(values):
    return max(values) - min(values)


def mean_of(figures, key):
    values = [f[key] for f in figures]
    return None if None in values else statistics.mean(values)


def state_rows(tag, windows):
    rows = []
    for state in STATES:
        for limit in LIMITS:
            w = windows[limit][state]
            per_frame = mean_of(w, "ms_per_frame")
            rows.append((tag, limit, state, pair(w, "fps", "%.1f"), pair(w, "cpu", "%.2f"),
                         "-" if per_frame is None else "%.2f" % per_frame, "%.2f" % mean_of(w, "x_cpu"),
                         "%.0f" % mean_of(w, "others")))
    return rows


def goal_rows(tag, windows, refresh):
    rows = []
    for state in ("minimised", "covered"):
        cpu = [f["cpu"] for f in windows["on"][state]]
        rows.append(("%s: game CPU %s, limit on" % (tag, state), "%.2f %%" % statistics.mean(cpu),
                     "%.2f %%" % spread(cpu), "<= %g %%" % HIDDEN_CPU_GOAL,
                     table.verdict(statistics.mean(cpu), HIDDEN_CPU_GOAL, spread(cpu), False)))
    fps = [f["fps"] for f in windows["on"]["shown"]]
    if not any(fps):
        # The game draws on change: a still menu presents nothing, so the
        # limit and the CPU a frame cannot be seen here (bench/draw_bench.py
        # measures the still screens).
        rows.append(("%s: fps at the limit, CPU per frame" % tag, "no frames on the still menu", "",
                     "within A/A of %d fps" % refresh, "not shown: draws on change"))
        return rows
    off = abs(statistics.mean(fps) - refresh)
    # The limit is a ceiling: where the unlimited game does not get past it
    # in every window, this machine cannot show whether it holds.
    unlimited = min(f["fps"] for f in windows["off"]["shown"])
    result = "met" if off <= spread(fps) else "MISSED"
    if unlimited <= refresh:
        result = "not shown: unlimited %.1f fps" % unlimited
    rows.append(("%s: fps at the limit, off the refresh by" % tag, "%.2f fps (%.2f fps)" % (
        off, statistics.mean(fps)), "%.2f fps" % spread(fps), "within A/A of %d fps" % refresh, result))
    # The limit-off game's two windows give the noise of a CPU-per-frame figure.
    on, unlimited = ([f["ms_per_frame"] for f in windows[limit]["shown"]] for limit in ("on", "off"))
    ratio = statistics.mean(on) / statistics.mean(unlimited)
    aa = max(unlimited) / min(unlimited) - 1
    rows.append(("%s: CPU per frame, limit on / off" % tag, "%.3f" % ratio, "%.3f" % aa, "<= %.2f" % PROPORTION_GOAL,
                 table.verdict(ratio, PROPORTION_GOAL, aa, False)))
    return rows


def parse_args():
    parser = frame_bench.window_bench_parser(__doc__, DEFAULT_CONFIGS, "length of one measuring window",
                                             "windows of each state (the A/A pair at 2)")
    return frame_bench.locate(parser.parse_args())


def main():
    args = parse_args()
    os.sched_setaffinity(0, {args.x_cpu})  # the X servers started from here inherit it
    started = time.monotonic()
    states, goals = [], []
    for driver, size, tag, _ in frame_bench.each_config(args.configs):
        windows, refresh = run_config(args, driver, size)
        states += state_rows(tag, windows)
        goals += goal_rows(tag, windows, refresh)
        sys.stderr.write("%s: %s\n" % (tag, "; ".join(" ".join(row[1:5]) for row in states[-2 * len(STATES):])))
    note = "- game on CPU %d, X servers on CPU %d; %d windows of %.1f s per state; load average %s; %.1f min" % (
        args.game_cpu, args.x_cpu, args.rounds, args.seconds, " ".join("%.1f" % v for v in os.getloadavg()),
        (time.monotonic() - started) / 60)
    text = "\n\n".join([table.markdown(states, STATE_HEADER), table.markdown(goals, GOAL_HEADER), note]) + "\n"
    return table.publish(text, args.markdown, goals)


if __name__ == "__main__":
    sys.exit(main())
