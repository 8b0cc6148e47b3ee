#!/usr/bin/python3
"""A sound server that stops answering (PulseAudio frozen with SIGSTOP, as a
wedged server or a stalled Bluetooth sink leaves it) never holds the game:

  frozen before the start   the title and the menu come within a deadline,
                            with the one failure line and no music; SIGTERM
                            then ends the game within 2 s
  frozen before the start,  SIGTERM on the splash, while the start waits
  SIGTERM on the splash     for the server: the game ends within 2 s
  frozen during play        the music plays, the server freezes, the game
                            logs the loss; SIGTERM ends it within 2 s
  frozen during play,       the same, before the game has noticed the loss
  SIGTERM at once
  frozen before the start,  the start fails with its one line, and the
  then let go               game runs without music as a failed start
                            does, also once the server answers: what the
                            start left waiting closes quietly
  no server at the start,   the same once a server is started
  one started later

Each ends with status 143. The server runs again (SIGCONT) whatever happens."""
import signal
import sys
import time

from game_sources import exit_statuses
from qs_check import E2EFailure, check, wait_until
from qs_flows import argument_parser
from qs_session import Session, settings_text
from qs_sound import DEVICE_BACK, DEVICE_LOST, RATE, SILENT_RMS, SoundServer

BASS_OK = "BASS was successfully initialized"
BASS_FAILED = "ERROR: BASS initialization failed"
STOP_WITHIN = 2.0


class FrozenServer(SoundServer):
    """PulseAudio that can be stopped dead (SIGSTOP) and let go on again."""

    def freeze(self):
        self.processes[0].pause()

    def thaw(self):
        for proc in self.processes:
            proc.resume()


def sigterm_ends_game(game):
    sent = time.monotonic()
    game.proc.send_signal(signal.SIGTERM)
    try:
        status = game.wait_exit(STOP_WITHIN)
    except E2EFailure:
        raise E2EFailure("SIGTERM did not end the game within %.0f s; log:\n%s" % (STOP_WITHIN, game.log()))
    check(status == exit_statuses()["SignalBase"] + signal.SIGTERM, "SIGTERM ended the game with status %s; log:\n%s" % (status, game.log()))
    return time.monotonic() - sent


def to_menu_silent(server, game):
    game.wait_backdrop("title", timeout=15)
    game.click(20, 20)
    game.wait_backdrop("menu", timeout=10)
    log = game.log()
    check(log.count(BASS_FAILED) == 1 and BASS_OK not in log, "not the one failure line; log:\n%s" % log)


def to_title_playing(server, game):
    game.wait_backdrop("title", timeout=30)
    server.wait_level(True, 20, "music on the title")
    check(BASS_OK in game.log(), "the sound device did not open")


def silent_after_a_failed_start(answer):
    """The game started without a device; `answer` lets the server answer.
    The game goes on as it started, without music and without a word more."""
    def steps(server, game):
        to_menu_silent(server, game)
        answer(server)
        start = server.recorded_frames()
        # Three seconds of what the server plays: long enough for the start
        # left waiting to get its answer and close.
        wait_until(lambda: server.recorded_frames() - start >= 3 * RATE, 30, 0.1, "3 s recorded from the server")
        check(game.running(), "the game ended when the server answered; log:\n%s" % game.log())
        level = server.level_since(start)
        check(level < SILENT_RMS, "music (RMS %.1f) after a start that failed" % level)
        log = game.log()
        check(log.count(BASS_FAILED) == 1 and DEVICE_BACK not in log and DEVICE_LOST not in log,
              "not the one failure line alone; log:\n%s" % log)
    return steps


FROZEN, ABSENT = "frozen", "absent"
CASES = [
    # name, the server at the start, what happens before SIGTERM
    ("frozen before the start", FROZEN, to_menu_silent),
    ("frozen before the start, SIGTERM on the splash", FROZEN, lambda server, game: None),
    ("frozen during play", None, lambda server, game: (
        to_title_playing(server, game), server.freeze(),
        wait_until(lambda: DEVICE_LOST in game.log(), 20, 0.1, "the game to notice the frozen server"))),
    ("frozen during play, SIGTERM at once", None, lambda server, game: (
        to_title_playing(server, game), server.freeze())),
    ("frozen before the start, then let go", FROZEN, silent_after_a_failed_start(FrozenServer.thaw)),
    ("no server at the start, one started later", ABSENT, silent_after_a_failed_start(FrozenServer.come_back)),
]


def run_case(args, at_start, before_sigterm):
    server = FrozenServer()
    try:
        with Session(args.game_dir, args.assets_dir, screen=(1024, 768), settings=settings_text(1024, 768),
                     env=server.game_env(), dummy_audio=False) as game:
            if at_start == FROZEN:
                server.freeze()
            elif at_start == ABSENT:
                server.go_away()
            game.start(timeout=15)
            before_sigterm(server, game)
            return sigterm_ends_game(game)
    finally:
        server.thaw()
        server.close()


def main():
    args = argument_parser(__doc__.split("\n\n")[0]).parse_args()
    failed = []
    for name, at_start, before_sigterm in CASES:
        try:
            took = run_case(args, at_start, before_sigterm)
            print("PASS %s: SIGTERM ended the game in %.2f s" % (name, took), flush=True)
        except E2EFailure as failure:
            print("FAIL %s: %s" % (name, failure), flush=True)
            failed.append(name)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
