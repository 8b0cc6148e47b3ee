#!/usr/bin/python3
"""The music as a player hears it: the real game window on Xvfb plays into a
private PulseAudio server whose null sink is recorded with parec. Music is
audible on the title, survives the sound server being stopped and started
again on the menu, goes silent once a real click unticks "Music On", stays
silent through another restart of the server, and is audible again when the
box is ticked. Levels are judged over windows of a few hundred
milliseconds, with generous deadlines: the first sound through a sound
server can arrive a second or two late."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np


import qs_e2e as q

RATE = 44100
FRAME_BYTES = 4          # s16le stereo
WINDOW_S = 0.4           # level window
AUDIBLE_RMS = 300.0      # the music averages about -17 dBFS (RMS ~4600)
SILENT_RMS = 20.0
DEVICE_LOST = "The sound device was lost; trying to reopen it every few seconds"
DEVICE_BACK = "The sound device is back; the music goes on"


class SoundServer:
    """A private PulseAudio with one null sink "qs", recorded from its monitor.
    Subclasses start another server that speaks the PulseAudio protocol."""

    name = "PulseAudio"
    # How SDL reaches it: named, so that no other output is picked instead.
    sdl_audio_driver = "pulseaudio"

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="qs_pulse_")
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.dir, HOME=self.dir,
                        PULSE_SERVER="unix:" + os.path.join(self.dir, "pulse", "native"))
        self.recording = os.path.join(self.dir, "sink.raw")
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

    def _wait_sink(self):
        q.wait_until(lambda: "qs\t" in self.pactl("list", "short", "sinks"), 15, 0.1,
                     "the sound server to answer with the null sink")

    def _record(self):
        """parec appends to the one recording, across restarts of the server."""
        self.parec = subprocess.Popen(["parec", "--latency-msec=50", "-d", "qs.monitor", "--format=s16le",
                                       "--rate=%d" % RATE, "--channels=2", "--raw"],
                                      env=self.env, stdout=self._out, stderr=subprocess.DEVNULL)

    def _stop_recording(self):
        self.parec.kill()
        self.parec.wait()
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

    # The part of the server a restart stops and starts again (subclasses
    # keep their session bus).
    def stop_sound(self):
        self.stop_server()
        q.wait_until(lambda: subprocess.run(["pulseaudio", "--check"], env=self.env, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL).returncode != 0,
                     15, 0.1, "PulseAudio to quit")

    def start_sound(self):
        self.start_server()

    def start_server(self):
        subprocess.run(["pulseaudio", "-D", "--system=false", "--exit-idle-time=-1", "-n",
                        "--load=module-null-sink sink_name=qs rate=44100 channels=2",
                        "--load=module-native-protocol-unix"],
                       env=self.env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop_server(self):
        subprocess.run(["pulseaudio", "--kill"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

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
            q.wait_until(reached, timeout, 0.1, what)
        except q.E2EFailure as failure:
            raise q.E2EFailure("%s (last level %s)" % (failure, self.level()))

    def close(self):
        if self.parec:
            self.parec.kill()
            self.parec.wait()
        if self._out:
            self._out.close()
        self.stop_server()
        shutil.rmtree(self.dir, ignore_errors=True)


def restart_server(server, game, restarts_before):
    """Stops the sound server under the running game and starts it again
    once the game has noticed; returns once the game has its device back."""
    server.go_away()
    q.wait_until(lambda: game.log().count(DEVICE_LOST) > restarts_before, 20, 0.1,
                 "the game to notice its sound device gone")
    server.come_back()
    q.wait_until(lambda: game.log().count(DEVICE_BACK) > restarts_before, 30, 0.1,
                 "the game to reopen its sound device")
    # Its stream has reached the recorded sink: what is recorded from here
    # on is what the game plays.
    q.wait_until(lambda: server.pactl("list", "short", "sink-inputs"), 15, 0.1,
                 "the game's stream on the restarted server")
    q.check(game.log().count(DEVICE_LOST) == restarts_before + 1, "the loss was logged more than once")


def main(server_class=SoundServer, description=__doc__):
    ap = argparse.ArgumentParser(description=description.split("\n\n")[0])
    ap.add_argument("--game-dir", default=q.default_game_dir())
    ap.add_argument("--assets-dir", default=q.default_assets_dir())
    args = ap.parse_args()

    server = server_class()
    try:
        env = {k: server.env[k] for k in ("XDG_RUNTIME_DIR", "PULSE_SERVER")}
        env["SDL_AUDIODRIVER"] = server.sdl_audio_driver
        with q.Session(args.game_dir, args.assets_dir, screen=(1280, 800), settings=q.settings_text(1280, 800),
                       env=env, dummy_audio=False) as game:
            game.start()
            game.wait_backdrop("title", timeout=30)
            server.wait_level(True, 20, "music on the title")
            q.check("BASS was successfully initialized" in game.log(), "the sound device did not open")

            game.click(20, 20)
            game.wait_backdrop("menu")
            restart_server(server, game, 0)
            server.wait_level(True, 30, "the music after the sound server's restart", server.recorded_frames())

            box = q.button_box(game, 0)
            before = game.window_shot(box)
            game.click_plane(0, -80)        # Options
            q.wait_until(lambda: np.any(game.window_shot(box) != before), 10, 0.05, "the options panel")
            game.click_plane(0, 0)          # "Music On": untick
            server.wait_level(False, 10, "silence after unticking Music On")

            restart_server(server, game, 1)
            back_at = server.recorded_frames()
            q.wait_until(lambda: server.recorded_frames() - back_at >= 2 * RATE, 30, 0.1,
                         "2 s recorded after the second restart")
            level = server.level_since(back_at)
            q.check(level < SILENT_RMS, "music heard after a restart while unticked (RMS %.1f)" % level)

            game.click_plane(0, 0)          # tick again
            server.wait_level(True, 30, "music after ticking Music On again", server.recorded_frames())

            game.key("Escape")
            game.click_plane(0, -240)       # Exit
            q.check(game.wait_exit(30) == 0, "Exit did not end the game with status 0")
        print("PASS music heard through %s, through two restarts of it, silenced and restored" % server.name)
        return 0
    except q.E2EFailure as failure:
        print("FAIL %s" % failure)
        return 1
    finally:
        server.close()


if __name__ == "__main__":
    sys.exit(main())
