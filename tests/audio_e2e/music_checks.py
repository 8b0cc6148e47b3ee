"""The music checks of the sound server tests, the same through every
server: heard on the title, back after a restart of the server, silent once
"Music On" is unticked and through another restart, heard again once it is
ticked, and Exit ending the game with status 0."""
import numpy as np

from qs_check import E2EFailure, check, wait_until
from qs_flows import argument_parser
from qs_screens import button_box
from qs_session import Session, settings_text
from qs_sound import RATE, SILENT_RMS, restart_server


def hear_music(server_class, description):
    """The music checks through a server_class server; returns the exit status."""
    args = argument_parser(description.split("\n\n")[0]).parse_args()

    server = server_class()
    try:
        with Session(args.game_dir, args.assets_dir, screen=(1280, 800), settings=settings_text(1280, 800),
                     env=server.game_env(), dummy_audio=False) as game:
            game.start()
            game.wait_backdrop("title", timeout=30)
            server.wait_level(True, 20, "music on the title")
            check("BASS was successfully initialized" in game.log(), "the sound device did not open")

            game.click(20, 20)
            game.wait_backdrop("menu")
            restart_server(server, game, 0)
            server.wait_level(True, 30, "the music after the sound server's restart", server.recorded_frames())

            box = button_box(game, 0)
            before = game.window_shot(box)
            game.click_plane(0, -80)        # Options
            wait_until(lambda: np.any(game.window_shot(box) != before), 10, 0.05, "the options panel")
            game.click_plane(0, 0)          # "Music On": untick
            server.wait_level(False, 10, "silence after unticking Music On")

            restart_server(server, game, 1)
            back_at = server.recorded_frames()
            wait_until(lambda: server.recorded_frames() - back_at >= 2 * RATE, 30, 0.1,
                       "2 s recorded after the second restart")
            level = server.level_since(back_at)
            check(level < SILENT_RMS, "music heard after a restart while unticked (RMS %.1f)" % level)

            game.click_plane(0, 0)          # tick again
            server.wait_level(True, 30, "music after ticking Music On again", server.recorded_frames())

            game.key("Escape")
            game.click_plane(0, -240)       # Exit
            check(game.wait_exit(30) == 0, "Exit did not end the game with status 0")
        print("PASS music heard through %s, through two restarts of it, silenced and restored" % server.name)
        return 0
    except E2EFailure as failure:
        print("FAIL %s" % failure)
        return 1
    finally:
        server.close()

