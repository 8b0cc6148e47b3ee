"""A virtual game pad inside the real game: bench/pad_driver.cpp,
preloaded into the game, plugs it in and works it on the test's word over a
Unix socket. The game itself has no switch for it: it reads the pad through
SDL as it reads one in a USB port."""
import os
import socket
import time

from qs_check import E2EFailure, check, wait_until


def start_with_pad_driver(s, driver, socket_path, preload=()):
    """Starts the game of session `s` with the pad driver (`driver`, the
    built library: QS_PAD_DRIVER in ctest) and any other `preload`ed
    libraries, listening on `socket_path`; waits for its window. Only the
    game gets them: xdotool, run from the session's env later, would take
    the driver's socket over."""
    check(driver and os.path.isfile(driver), "no pad driver library at %r (QS_PAD_DRIVER)" % driver)
    s.env.update(LD_PRELOAD=" ".join(tuple(preload) + (driver,)), QS_PAD_SOCKET=socket_path)
    s.start(wait_window=False)
    del s.env["LD_PRELOAD"], s.env["QS_PAD_SOCKET"]
    s.wait_window()


class Pad:
    """The pad in a running game whose driver listens on `socket_path`."""

    def __init__(self, socket_path, timeout=30):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)

        def connected():
            try:
                self.sock.connect(socket_path)
                return True
            except (FileNotFoundError, ConnectionRefusedError):
                return False

        wait_until(connected, timeout, 0.05, "the pad driver's socket")
        self.sock.settimeout(60)
        self.replies = self.sock.makefile("r")

    def command(self, line):
        self.sock.sendall((line + "\n").encode())
        reply = self.replies.readline().strip()
        if reply.startswith("error") or not reply:
            raise E2EFailure("pad driver: %s: %s" % (line, reply or "no answer"))
        return reply

    def plug(self):
        """Plugs the pad in; returns once the game has opened it."""
        self.command("plug")

    def press(self, button):
        self.command("press " + button)

    def release(self, button):
        self.command("release " + button)

    def tap(self, button, hold=0.03):
        """A press and release, held `hold` s: a few of the game's reads of
        the pad, well under the key repeat's delay."""
        self.press(button)
        time.sleep(hold)
        self.release(button)

    def axis(self, name, value):
        self.command("axis %s %d" % (name, value))

    def unplug(self):
        self.command("unplug")

    def close(self):
        self.replies.close()
        self.sock.close()
