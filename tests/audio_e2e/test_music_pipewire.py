#!/usr/bin/python3
"""The music as a player of a Debian 12 desktop hears it: through PipeWire
(pipewire, wireplumber and pipewire-pulse, on a private runtime folder and
session bus), with SDL choosing its output by itself. The same checks as
through PulseAudio: heard on the title, back after PipeWire is stopped and
started again (the bus stays, as under `systemctl --user restart pipewire`),
silent once "Music On" is unticked and through another restart, heard again
once it is ticked. Then all of it again with the game on SDL's own PipeWire
backend."""
import os
import sys

import test_music_heard as heard


class PipeWireServer(heard.SoundServer):
    """PipeWire with its session manager and PulseAudio server; a null sink
    "qs", made the default, is recorded from its monitor like PulseAudio's."""

    name = "PipeWire"
    sdl_audio_driver = ""  # empty: SDL picks, as on a desktop

    def start_server(self):
        self.env["DISABLE_RTKIT"] = "1"
        bus, address = heard.q.start_session_bus(self.dir, self.env)
        self.processes = [bus]
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.start_sound()

    def start_sound(self):
        # On a restart the game may reconnect before the null sink exists;
        # its stream then moves to the sink once that is the default (seen
        # with the sink made 3 s late).
        self._run(["pipewire"])
        heard.q.wait_until(lambda: os.path.exists(os.path.join(self.dir, "pipewire-0")), 15, 0.05, "PipeWire")
        self._run(["wireplumber"])
        self._run(["pipewire-pulse"])
        heard.q.wait_until(lambda: self.pactl("info"), 15, 0.1, "pipewire-pulse to answer")
        heard.q.check(self.pactl("load-module", "module-null-sink", "sink_name=qs", "rate=44100", "channels=2"),
                      "PipeWire did not make the null sink")
        heard.q.wait_until(lambda: "qs\t" in self.pactl("list", "short", "sinks"), 15, 0.1, "the null sink")
        self.pactl("set-default-sink", "qs")
        heard.q.wait_until(lambda: "Default Sink: qs\n" in self.pactl("info"), 15, 0.1, "qs as the default sink")

    def stop_sound(self):
        """PipeWire, its session manager and its PulseAudio server go; the bus stays."""
        bus = self.processes[0]
        for proc in reversed(self.processes[1:]):
            proc.stop()
        self.processes = [bus]

    def _run(self, argv):
        name = "%s.%d.log" % (argv[0], len(self.processes))
        self.processes.append(heard.q.Process(argv, os.path.join(self.dir, name), env=self.env))

    def stop_server(self):
        for proc in reversed(getattr(self, "processes", [])):
            proc.stop()


class PipeWireNativeServer(PipeWireServer):
    """The same server, played into through SDL's own PipeWire backend, as a
    desktop without pipewire-pulse would; pipewire-pulse is still there for
    the test's recording. That backend never reports its device stopped: the
    game notices the loss by its callback no longer running."""

    name = "PipeWire through SDL's PipeWire backend"
    sdl_audio_driver = "pipewire"


if __name__ == "__main__":
    results = [heard.main(server, __doc__) for server in (PipeWireServer, PipeWireNativeServer)]
    sys.exit(max(results))
