"""A private sound server for the game to play into, its null sink "qs"
recorded from the monitor with parec, and the music's level read from the
recording. Every program of it is a qs_process.Process: nothing of it
outlives the test.
"""
import os
import shutil
import subprocess
import tempfile

import numpy as np

from qs_check import E2EFailure, check, wait_until
from qs_process import Process

RATE = 44100
FRAME_BYTES = 4          # s16le stereo
WINDOW_S = 0.4           # level window
AUDIBLE_RMS = 300.0      # the music averages about -17 dBFS (RMS ~4600)
SILENT_RMS = 20.0
# What the game logs as its sound device goes and comes back.
DEVICE_LOST = "The sound device was lost; trying to reopen it every few seconds"
DEVICE_BACK = "The sound device is back; the music goes on"


class SoundServer:
    """A private PulseAudio with one null sink "qs", recorded from its monitor.
    Subclasses start another server that speaks the PulseAudio protocol:
    start_server() starts all of it, start_sound() the part a restart starts
    again; the first `lasting` processes stay through a restart."""

    name = "PulseAudio"
    # How SDL reaches it: named, so that no other output is picked instead.
    sdl_audio_driver = "pulseaudio"
    lasting = 0

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="qs_pulse_")
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.dir, HOME=self.dir,
                        PULSE_SERVER="unix:" + os.path.join(self.dir, "pulse", "native"))
        self.recording = os.path.join(self.dir, "sink.raw")
        self.processes = []
        self.parec = None
        self._out = None
        try:
            self.start_server()
            self._wait_sink()
        except BaseException:
            self.close()
            raise
        self._out = open(self.recording, "wb")
        self._record()

    def game_env(self):
        """What the game's environment needs to play into this server."""
        env = {k: self.env[k] for k in ("XDG_RUNTIME_DIR", "PULSE_SERVER")}
        env["SDL_AUDIODRIVER"] = self.sdl_audio_driver
        return env

    def run(self, argv, **kwargs):
        """Starts one program of the server, its log numbered in the order of starts."""
        name = "%s.%d.log" % (os.path.basename(argv[0]), len(self.processes))
        proc = Process(argv, os.path.join(self.dir, name), env=self.env, **kwargs)
        self.processes.append(proc)
        return proc

    def _wait_sink(self):
        wait_until(lambda: "qs\t" in self.pactl("list", "short", "sinks"), 15, 0.1,
                   "the sound server to answer with the null sink")

    def _record(self):
        """parec appends to the one recording, across restarts of the server."""
        self.parec = Process(["parec", "--latency-msec=50", "-d", "qs.monitor", "--format=s16le",
                              "--rate=%d" % RATE, "--channels=2", "--raw"],
                             os.path.join(self.dir, "parec.log"), env=self.env, stdout=self._out)

    def _stop_recording(self):
        self.parec.kill()
        self.parec = None

    def go_away(self):
        """The server quits, as in the first half of a restart; so does the recorder."""
        self._stop_recording()
        self.stop_sound()

    def come_back(self):
        self.start_sound()
        self._wait_sink()
        self._record()

    def recorded_frames(self):
        return os.path.getsize(self.recording) // FRAME_BYTES

    def level_since(self, frame):
        """RMS of everything recorded from `frame` on."""
        with open(self.recording, "rb") as f:
            f.seek(frame * FRAME_BYTES)
            data = f.read()
        samples = np.frombuffer(data[:len(data) // FRAME_BYTES * FRAME_BYTES], dtype="<i2").astype(np.float64)
        return float(np.sqrt(np.mean(samples ** 2))) if samples.size else 0.0

    def start_server(self):
        self.start_sound()

    def start_sound(self):
        self.run(["pulseaudio", "--daemonize=no", "--system=false", "--exit-idle-time=-1", "-n",
                  "--load=module-null-sink sink_name=qs rate=44100 channels=2",
                  "--load=module-native-protocol-unix"])

    def stop_sound(self):
        """What a restart stops: all but the lasting processes, last started first."""
        while len(self.processes) > self.lasting:
            self.processes.pop().stop()

    def stop_server(self):
        while self.processes:
            self.processes.pop().stop()

    def pactl(self, *args):
        """pactl's output, or "" while the server does not answer."""
        result = subprocess.run(["pactl"] + list(args), env=self.env, capture_output=True, timeout=20)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else ""

    def level(self, since=0):
        """RMS of the last WINDOW_S seconds recorded, or None before there is
        that much from frame `since` on."""
        wanted = int(WINDOW_S * RATE) * FRAME_BYTES
        size = os.path.getsize(self.recording) // FRAME_BYTES * FRAME_BYTES
        if size - since * FRAME_BYTES < wanted:
            return None
        with open(self.recording, "rb") as f:
            f.seek(size - wanted)
            samples = np.frombuffer(f.read(wanted), dtype="<i2").astype(np.float64)
        return float(np.sqrt(np.mean(samples ** 2)))

    def wait_level(self, audible, timeout, what, since=0):
        def reached():
            level = self.level(since)
            if level is None:
                return False
            return level > AUDIBLE_RMS if audible else level < SILENT_RMS
        try:
            wait_until(reached, timeout, 0.1, what)
        except E2EFailure as failure:
            raise E2EFailure("%s (last level %s)" % (failure, self.level()))

    def close(self):
        if self.parec:
            self.parec.kill()
        if self._out:
            self._out.close()
        self.stop_server()
        shutil.rmtree(self.dir, ignore_errors=True)


def restart_server(server, game, restarts_before):
    """Stops the sound server under the running game and starts it again
    once the game has noticed; returns once the game has its device back."""
    server.go_away()
    wait_until(lambda: game.log().count(DEVICE_LOST) > restarts_before, 20, 0.1,
               "the game to notice its sound device gone")
    server.come_back()
    wait_until(lambda: game.log().count(DEVICE_BACK) > restarts_before, 30, 0.1,
               "the game to reopen its sound device")
    # Its stream has reached the recorded sink: what is recorded from here
    # on is what the game plays.
    wait_until(lambda: server.pactl("list", "short", "sink-inputs"), 15, 0.1,
               "the game's stream on the restarted server")
    check(game.log().count(DEVICE_LOST) == restarts_before + 1, "the loss was logged more than once")
