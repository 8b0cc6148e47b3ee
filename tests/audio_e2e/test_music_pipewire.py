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

from music_checks import hear_music
from qs_check import check, wait_until
from qs_process import start_session_bus
from qs_sound import SoundServer


class PipeWireServer(SoundServer):
    """PipeWire with its session manager and PulseAudio server; a null sink
    "qs", made the default, is recorded from its monitor like PulseAudio's.
    Its session bus stays through a restart."""

    name = "PipeWire"
    sdl_audio_driver = ""  # empty: SDL picks, as on a desktop
    lasting = 1

    def start_server(self):
        self.env["DISABLE_RTKIT"] = "1"
        bus, address = start_session_bus(self.dir, self.env)
        self.processes.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.start_sound()

    def start_sound(self):
        # On a restart the game may reconnect before the null sink exists;
        # its stream then moves to the sink once that is the default (seen
        # with the sink made 3 s late).
        self.run(["pipewire"])
        wait_until(lambda: os.path.exists(os.path.join(self.dir, "pipewire-0")), 15, 0.05, "PipeWire")
        self.run(["wireplumber"])
        self.run(["pipewire-pulse"])
        wait_until(lambda: self.pactl("info"), 15, 0.1, "pipewire-pulse to answer")
        check(self.pactl("load-module", "module-null-sink", "sink_name=qs", "rate=44100", "channels=2"),
              "PipeWire did not make the null sink")
        wait_until(lambda: "qs\t" in self.pactl("list", "short", "sinks"), 15, 0.1, "the null sink")
        self.pactl("set-default-sink", "qs")
        wait_until(lambda: "Default Sink: qs\n" in self.pactl("info"), 15, 0.1, "qs as the default sink")


class PipeWireNativeServer(PipeWireServer):
    """The same server, played into through SDL's own PipeWire backend, as a
    desktop without pipewire-pulse would; pipewire-pulse is still there for
    the test's recording. That backend never reports its device stopped: the
    game notices the loss by its callback no longer running."""

    name = "PipeWire through SDL's PipeWire backend"
    sdl_audio_driver = "pipewire"


if __name__ == "__main__":
    results = [hear_music(server, __doc__) for server in (PipeWireServer, PipeWireNativeServer)]
    sys.exit(max(results))
