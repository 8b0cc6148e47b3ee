#!/usr/bin/python3
"""The whole game once, under a memory checker: splash, title, menu, Start,
character sheet, Escape, Options, Done, Exit. Passes only if every screen
shows, the game exits with status 0 and the checker reported nothing.

--checker asan: the game folder holds a build with ASan+UBSan (build-asan);
  leaks are reported at exit, with the system-library entries of lsan.supp
  left out.
--checker valgrind: the game runs under memcheck (software renderer, with
  valgrind.supp for system libraries); any error or a definite leak fails.
--sound pulseaudio: the game plays into a private PulseAudio server, as on
  a desktop, instead of SDL's dummy driver (see qs_sound).
--driver opengl: the OpenGL renderer (Mesa's llvmpipe under Xvfb); ASan
  only, as memcheck is noisy inside Mesa.
"""
import argparse
import os
import re
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

from qs_check import E2EFailure, check, wait_until
from qs_flows import park
from qs_geometry import DONE_Y, MENU_BUTTONS
from qs_screens import face_share
from qs_session import Session, settings_text
from qs_sound import SoundServer

SANITIZER_REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: UndefinedBehaviorSanitizer")


def valgrind_command(game_dir, log_path):
    """The game under memcheck: any error, or a definite leak outside the
    suppressed system libraries, makes it exit with 99."""
    return ["valgrind", "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite,indirect",
            "--errors-for-leak-kinds=definite", "--error-exitcode=99", "--num-callers=30",
            "--child-silent-after-fork=yes",
            "--suppressions=" + os.path.join(HERE, "valgrind.supp"), "--log-file=" + log_path,
            os.path.join(game_dir, "quarrystone")]


def walk(s, slow):
    """Every screen of the game in order, by real input, then Exit."""
    t = 4 if slow else 1
    s.start(timeout=60 * t)
    s.wait_backdrop("splash", 30 * t)
    s.wait_backdrop("title", 30 * t)
    s.key("space")
    s.wait_backdrop("menu", 20 * t, "the menu after Space on the title")
    park(s)
    wait_until(lambda: face_share(s, s.window_shot(), MENU_BUTTONS["Start"]) > 0.5, 20 * t,
               what="the menu buttons")
    s.click_plane(0, MENU_BUTTONS["Start"])
    s.wait_backdrop("game", 20 * t, "the character sheet")
    s.key("Escape")
    s.wait_backdrop("menu", 20 * t, "the menu after Escape on the character sheet")
    s.click_plane(0, MENU_BUTTONS["Options"])
    park(s)
    wait_until(lambda: face_share(s, s.window_shot(), DONE_Y) > 0.5, 20 * t, what="the options panel")
    s.click_plane(0, DONE_Y)
    park(s)
    wait_until(lambda: face_share(s, s.window_shot(), MENU_BUTTONS["Exit"]) > 0.5, 20 * t,
               what="the menu after Done")
    s.click_plane(0, MENU_BUTTONS["Exit"])
    return s.wait_exit(60 * t)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--checker", choices=("asan", "valgrind"), required=True)
    ap.add_argument("--game-dir", required=True)
    ap.add_argument("--assets-dir", required=True)
    ap.add_argument("--size", default="1024x768")
    ap.add_argument("--sound", choices=("dummy", "pulseaudio"), default="dummy")
    ap.add_argument("--driver", choices=("software", "opengl"), default="software")
    args = ap.parse_args()
    if args.driver == "opengl" and args.checker == "valgrind":
        ap.error("memcheck runs on the software renderer only")
    size = tuple(int(v) for v in args.size.split("x"))
    game_dir = os.path.abspath(args.game_dir)

    scratch = tempfile.mkdtemp(prefix="qs_checked_")
    report_path = os.path.join(scratch, "valgrind.log")
    env = {}
    command = None
    if args.checker == "asan":
        # Full stacks for the leak report (slow unwinding at every malloc),
        # except under OpenGL: Mesa allocates from inside that unwinding and
        # the game deadlocks at start. Frame-pointer unwinding allocates
        # nothing; its stacks just stop at Mesa's frames, built without them.
        unwind = "" if args.driver == "opengl" else ":fast_unwind_on_malloc=0"
        env = {"ASAN_OPTIONS": "detect_leaks=1:halt_on_error=1" + unwind,
               "LSAN_OPTIONS": "suppressions=%s:print_suppressions=1" % os.path.join(HERE, "lsan.supp"),
               "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1"}
    else:
        command = valgrind_command(game_dir, report_path)
    server = SoundServer() if args.sound == "pulseaudio" else None
    if server:
        env.update(server.game_env())
    try:
        settings = settings_text(*size, driver=args.driver)  # windowed
        with Session(game_dir, args.assets_dir, screen=size, settings=settings, env=env, expect_size=size,
                     command=command, dummy_audio=server is None) as s:
            status = walk(s, slow=args.checker == "valgrind")
            log = s.log()
        if server:
            check("BASS was successfully initialized" in log, "the game did not open the sound server's device")
        if args.checker == "asan":
            found = SANITIZER_REPORT.search(log)
            check(status == 0 and not found,
                  "the sanitized game ended with status %s%s; log:\n%s"
                  % (status, " and a sanitizer report" if found else "", log))
            print(log[-2000:])
        else:
            with open(report_path, encoding="utf-8", errors="replace") as f:
                report = f.read()
            check(status == 0, "under memcheck the game ended with status %s; report:\n%s" % (status, report))
            summary = [line.split("==", 2)[-1].strip() for line in report.splitlines()
                       if re.search(r"ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|"
                                    r"still reachable|suppressed:", line)]
            print("\n".join(summary))
        print("PASS full flow under %s (%dx%d, %s renderer, %s sound)"
              % (args.checker, size[0], size[1], args.driver, args.sound))
        return 0
    except E2EFailure as failure:
        print("FAIL full flow under %s: %s" % (args.checker, failure))
        return 1
    finally:
        if server:
            server.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
