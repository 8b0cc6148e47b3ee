"""The programs a benchmark run measures, and how it reads them from outside:
the frame probe's log, CPU pinning, pausing, and the references each on an
X server of its own."""
import os
import subprocess
import time

from game_sources import screen_images
from leftovers import MARKER
from qs_check import E2EFailure, check, wait_until
from qs_process import Process
from qs_session import Xvfb, pointer_to

SCREEN_IMAGES = [name + ".png" for name in screen_images().values()]


class FrameLog:
    """The probe's log: process start and presented frames (CLOCK_MONOTONIC ns)
    with the CPU time of the presenting thread, the hash of the image ("-"
    for OpenGL) and what hashing it cost the thread."""

    def __init__(self, path, size):
        self.path = path
        self.size = tuple(size)
        self.cpu = []
        self.hashes = []
        self.hash_ns = []

    def read(self):
        start, frames, cpu, hashes, hash_ns = None, [], [], [], []
        try:
            with open(self.path) as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return None, []
        for line in lines:
            fields = line.split()
            if fields[:1] == ["start"] and start is None:
                start = int(fields[1])
            elif fields[:1] == ["frame"] and len(fields) in (7, 8):
                # The engine's XPutImage frames are window sized; glXSwapBuffers logs 0 x 0; the
                # game's own presents (shared memory, copies of kept frames) send the part that changed.
                call = fields[7] if len(fields) == 8 else "put"
                if call in ("shm", "copy") or (int(fields[2]), int(fields[3])) in (self.size, (0, 0)):
                    frames.append(int(fields[1]))
                    cpu.append(int(fields[4]))
                    hashes.append(None if fields[5] == "-" else fields[5])
                    hash_ns.append(int(fields[6]))
        self.cpu, self.hashes, self.hash_ns = cpu, hashes, hash_ns
        return start, frames

    def count(self):
        return len(self.read()[1])

    def wait_frames(self, count, timeout=60, alive=lambda: True):
        def enough():
            check(alive(), "the program exited before presenting %d frames (%s)" % (count, self.path))
            return self.count() >= count
        wait_until(enough, timeout, 0.02, "%d presented frames in %s" % (count, self.path))

    def wait_quiet(self, seconds, timeout=10):
        """Waits until no frame has been presented for `seconds`: a game
        that draws on change is still."""
        def quiet():
            frames = self.read()[1]
            return not frames or time.monotonic_ns() - frames[-1] >= seconds * 1e9
        wait_until(quiet, timeout, 0.02, "no frame for %.1f s in %s" % (seconds, self.path))

    def fps_between(self, t0, t1):
        frames = [t for t in self.read()[1] if t0 < t <= t1]
        if len(frames) < 2:
            return 0.0
        return (len(frames) - 1) / ((frames[-1] - frames[0]) * 1e-9)

    def first_frames(self):
        """Start-up figures in ms: process start to the first frame, first to
        second frame, and both again as CPU time of the drawing thread."""
        start, frames = self.read()
        cpu = self.cpu
        return {"startup": (frames[0] - start) * 1e-6, "startup_cpu": cpu[0] * 1e-6,
                "after_splash": (frames[1] - frames[0]) * 1e-6, "after_splash_cpu": (cpu[1] - cpu[0]) * 1e-6}


def busy_seconds(cpu):
    """Time CPU `cpu` spent on anything (all processes) since boot."""
    with open("/proc/stat") as f:
        fields = next(line for line in f if line.startswith("cpu%d " % cpu)).split()[1:]
    idle = int(fields[3]) + int(fields[4])  # idle, iowait
    return (sum(int(v) for v in fields[:8]) - idle) / os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """utime + stime of every thread of the process, dead ones included."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run_ns(pid, threads=None):
    """CPU time of the process's live threads (or of the thread ids in
    `threads`) in ns, the scheduler's own count (/proc/PID/task/*/schedstat):
    exact, where utime + stime counts 10 ms ticks (0.25 % of a core over
    4 s). A thread that ends within a measuring window takes its share with
    it."""
    total = 0
    for tid in threads or os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass  # ended meanwhile
    return total


def peak_rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    raise E2EFailure("no VmHWM for process %d" % pid)


class Program:
    """A measured process (a Process, set once it runs) and its frame log;
    paused with SIGSTOP."""

    def __init__(self, name, log):
        self.name = name
        self.log = log
        self.process = None

    @property
    def pid(self):
        return self.process.pid

    def pause(self):
        self.process.pause()

    def resume(self):
        self.process.resume()


class Reference(Program):
    """bench_reference (CONTENT "gui" or "plane") on its own Xvfb, pinned to
    the measuring CPU; it holds the textures the game holds."""

    def __init__(self, name, args, driver, size, content, tmp, marker):
        super().__init__(name, FrameLog(os.path.join(tmp, name + "_frames.log"), size))
        self.size = size
        held = [os.path.join("images", i) for i in SCREEN_IMAGES]
        self.command = [args.reference, driver, str(size[0]), str(size[1]), args.assets_dir, content] + held
        self.env = dict(os.environ, LD_PRELOAD=args.probe, QS_FRAME_LOG=self.log.path)
        self.env[MARKER] = marker
        args.adjust_env(self.env)
        self.out_path = os.path.join(tmp, name + ".log")
        self.cpu = args.game_cpu
        xdir = os.path.join(tmp, name + "_x")
        os.makedirs(xdir)
        self.xvfb = Xvfb(size[0], size[1], xdir)
        self.env["DISPLAY"] = self.xvfb.name

    def start(self):
        """Starts it, waits for the frame after it built its content, and
        returns its start-up figures."""
        # Its own session, as the game gets from Session: with the kernel's
        # autogroups both are then scheduled as a group of their own.
        self.process = Process(self.command, self.out_path, env=self.env, stdin=subprocess.PIPE, cpu=self.cpu)
        self.log.wait_frames(3, 60, self.running)
        # No pointer over any control: the X server starts it mid-screen.
        pointer_to(self.xvfb.x, self.size[0] - 3, self.size[1] - 3)
        return self.log.first_frames()

    def running(self):
        return self.process is not None and self.process.running()

    def show(self, screen):
        """Switches to `screen` and waits until it has drawn it (running)."""
        before = self.log.count()
        self.process.proc.stdin.write((screen + "\n").encode())
        self.process.proc.stdin.flush()
        self.log.wait_frames(before + 2, 30, self.running)

    def window_shot(self):
        return self.xvfb.screen_shot((0, 0) + tuple(self.size))

    def close(self):
        try:
            if self.process is not None:
                self.process.kill()
        finally:
            self.xvfb.stop()
