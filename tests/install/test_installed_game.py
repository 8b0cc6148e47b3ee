#!/usr/bin/python3
"""The installed game under Xvfb, started the way a player starts it: the
launcher of a `cmake --install` prefix and of the unpacked Debian package,
with a fresh HOME (with a space in it) and no XDG_DATA_HOME. The first start
makes the per-user folder and reaches the title full-screen; a settings file
the player then puts in that folder (a 1280 x 720 window on a 1920 x 1200
screen) shapes the window of the next start."""
import os
import shutil
import sys
import tempfile

import install_common as ic

from qs_check import check
from qs_flows import reach_title, run_flows
from qs_session import Session, settings_text

SCREEN = (1920, 1200)
WINDOW = (1280, 720)


def launcher_session(args, usr, home, **kwargs):
    s = Session(os.path.join(usr, ic.DATA), args.assets_dir, screen=SCREEN,
                command=[os.path.join(usr, ic.LAUNCHER)], env={"HOME": home},
                keep_dir=args.keep, **kwargs)
    s.env.pop("XDG_DATA_HOME", None)
    return s


def close_and_expect_zero(s):
    s.close_request()
    status = s.wait_exit(30)
    check(status == 0, "a close request ended the installed game with status %s" % status)


def check_installed(args, usr):
    home = tempfile.mkdtemp(prefix="qs home ")
    try:
        work = ic.working_folder(home)
        with launcher_session(args, usr, home) as s:
            reach_title(s)
            check(s.size == SCREEN, "without settings the window is %s, not the screen %s" % (s.size, SCREEN))
            problems = ic.links_into(work, usr)
            check(not problems, "the per-user folder is wrong: %s" % problems)
            close_and_expect_zero(s)
        with open(os.path.join(work, "data", "settings.dat"), "w") as f:
            f.write(settings_text(*WINDOW))
        with launcher_session(args, usr, home, expect_size=WINDOW) as s:
            s.start()
            got = tuple(s.window_geometry()[2:])
            check(got == WINDOW, "the window is %s, the player's settings ask for %s" % (got, WINDOW))
            s.wait_backdrop("splash", 30)
            s.wait_backdrop("title", 60)
            close_and_expect_zero(s)
    finally:
        if not args.keep:
            shutil.rmtree(home, ignore_errors=True)


def run_installed(args, prefix, make_root):
    """Makes an installed tree in a scratch folder with make_root(path) and
    plays it; the folder goes afterwards unless --keep."""
    tmp = tempfile.mkdtemp(prefix=prefix)
    try:
        check_installed(args, make_root(tmp))
    finally:
        if not args.keep:
            shutil.rmtree(tmp, ignore_errors=True)


def flow_installed_prefix(args, size):
    run_installed(args, "qs_prefix_", lambda tmp: ic.install(args.build_dir, os.path.join(tmp, "prefix")))


def flow_unpacked_deb(args, size):
    run_installed(args, "qs_deb_", lambda tmp: ic.unpack_deb(args.deb_dir, os.path.join(tmp, "root")))


FLOWS = [flow_installed_prefix, flow_unpacked_deb]
for flow in FLOWS:
    flow.screen = SCREEN

if __name__ == "__main__":
    arguments = ic.parse_args(__doc__.splitlines()[0], extra=("--deb-dir", "--assets-dir"))
    arguments.sizes = []
    sys.exit(run_flows(arguments, FLOWS))
