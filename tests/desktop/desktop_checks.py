"""The checks the desktop tests share: the window manager manages the window,
the game holds no grab, and a way of closing ends the game with a status."""
from Xlib import X, display as xdisplay

from qs_check import E2EFailure, check, wait_until


def check_managed(s):
    check(s.window in s.client_list(),
          "the window manager does not manage the game window (not in _NET_CLIENT_LIST %s)" % s.client_list())


def check_others_can_grab(s, timeout=10):
    """Another client can take the keyboard and the pointer while the game
    runs: the game holds no grab of its own. Retried up to the deadline,
    since a window manager grabs for a moment as it maps a window."""
    other = xdisplay.Display(s.env["DISPLAY"])
    try:
        root = other.screen().root
        got = {}

        def grabbed():
            got["keyboard"] = root.grab_keyboard(False, X.GrabModeAsync, X.GrabModeAsync, X.CurrentTime)
            got["pointer"] = root.grab_pointer(False, 0, X.GrabModeAsync, X.GrabModeAsync, X.NONE, X.NONE,
                                               X.CurrentTime)
            other.ungrab_keyboard(X.CurrentTime)
            other.ungrab_pointer(X.CurrentTime)
            other.sync()
            return got["keyboard"] == X.GrabSuccess and got["pointer"] == X.GrabSuccess

        try:
            wait_until(grabbed, timeout, 0.2, "a grab of keyboard and pointer by another client")
        except E2EFailure:
            names = {X.GrabSuccess: "GrabSuccess", X.AlreadyGrabbed: "AlreadyGrabbed",
                     X.GrabFrozen: "GrabFrozen", X.GrabInvalidTime: "GrabInvalidTime",
                     X.GrabNotViewable: "GrabNotViewable"}
            raise E2EFailure("another client cannot grab while the game runs: keyboard %s, pointer %s" % (
                names.get(got["keyboard"]), names.get(got["pointer"])))
    finally:
        other.close()


def wait_exit_status(s, expected, what, timeout=30):
    status = s.wait_exit(timeout)
    check(status == expected, "%s ended the game with status %s, not %s" % (what, status, expected))
