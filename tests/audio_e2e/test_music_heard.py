#!/usr/bin/python3
"""The music as a player hears it: the real game window on Xvfb plays into a
private PulseAudio server whose null sink is recorded with parec. Music is
audible on the title, silent once a real click unticks "Music On", and
audible again when it is ticked. Levels are judged over windows of a few
hundred milliseconds, with generous deadlines: the first sound through a
sound server can arrive a second or two late."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "scripts", "e2e"))

import qs_e2e as q  # noqa: E402

RATE = 44100
FRAME_BYTES = 4          # s16le stereo
WINDOW_S = 0.4           # level window
AUDIBLE_RMS = 300.0      # the music averages about -17 dBFS (RMS ~4600)
SILENT_RMS = 20.0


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
            q.wait_until(lambda: "qs\t" in self.pactl("list", "short", "sinks"), 15, 0.1,
                         "the sound server to answer with the null sink")
        except BaseException:
            self.close()
            raise
        self._out = open(self.recording, "wb")
        self.parec = subprocess.Popen(["parec", "--latency-msec=50", "-d", "qs.monitor", "--format=s16le",
                                       "--rate=%d" % RATE, "--channels=2", "--raw"],
                                      env=self.env, stdout=self._out, stderr=subprocess.DEVNULL)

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

    def level(self):
        """RMS of the last WINDOW_S seconds recorded, or None before there is that much."""
        wanted = int(WINDOW_S * RATE) * FRAME_BYTES
        size = os.path.getsize(self.recording) // FRAME_BYTES * FRAME_BYTES
        if size < wanted:
            return None
        with open(self.recording, "rb") as f:
            f.seek(size - wanted)
            samples = np.frombuffer(f.read(wanted), dtype="<i2").astype(np.float64)
        return float(np.sqrt(np.mean(samples ** 2)))

    def wait_level(self, audible, timeout, what):
        def reached():
            level = self.level()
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
            box = q.button_box(game, 0)
            before = game.screenshot(box)
            game.click_plane(0, -80)        # Options
            q.wait_until(lambda: np.any(game.screenshot(box) != before), 10, 0.05, "the options panel")
            game.click_plane(0, 0)          # "Music On": untick
            server.wait_level(False, 10, "silence after unticking Music On")
            game.click_plane(0, 0)          # tick again
            server.wait_level(True, 10, "music after ticking Music On again")

            game.key("Escape")
            game.click_plane(0, -240)       # Exit
            q.check(game.wait_exit(30) == 0, "Exit did not end the game with status 0")
        print("PASS music heard through %s, silenced and restored" % server.name)
        return 0
    except q.E2EFailure as failure:
        print("FAIL %s" % failure)
        return 1
    finally:
        server.close()


if __name__ == "__main__":
    sys.exit(main())
