#!/usr/bin/python3
"""The music as a player hears it: the real game window on Xvfb plays into a
private PulseAudio server whose null sink is recorded with parec. Music is
audible on the title, survives the sound server being stopped and started
again on the menu, goes silent once a real click unticks "Music On", stays
silent through another restart of the server, and is audible again when the
box is ticked. Levels are judged over windows of a few hundred
milliseconds, with generous deadlines: the first sound through a sound
server can arrive a second or two late."""
import sys

from music_checks import hear_music
from qs_sound import SoundServer

if __name__ == "__main__":
    sys.exit(hear_music(SoundServer, __doc__))
