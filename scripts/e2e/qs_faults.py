"""Faults injected into the game's X display at the instants that matter,
by another client that watches the game's windows come and go the way a
window manager does (SubstructureNotify on the root window).

    with Interloper(s, "window mapped", destroy_window) as i:
        s.start(wait_window=False)
        i.wait_done(30)

Each fault is a function act(session, x, window_id) of the session, an Xlib
connection to its server and the window to act on; the same functions serve
a test that injects the fault later on, from its own connection.
"""
import select
import socket
import threading
import time

from Xlib import X, display as xdisplay

from qs_check import E2EFailure, wait_until

# The instants, each told by an event the interloper sees:
#   probe created   the 1 x 1 window the game asks a window manager's frame
#                   for (made only while a window manager runs: the
#                   interloper then owns WM_S0 as one)
#   window created  the game's window, before the game has set its
#                   properties or mapped it
#   window mapped   the game's window as it is first shown
#   engine child    the child the engine makes in the game's window as it
#                   starts to draw into it: the engine's device is being made
INSTANTS = ("probe created", "window created", "window mapped", "engine child")


def destroy_window(session, x, window_id):
    """Destroys the window, as `xdotool windowclose` does."""
    window = x.create_resource_object("window", window_id)
    window.destroy(onerror=lambda *error: None)  # already gone: nothing to do
    x.sync()


def kill_client(session, x, window_id):
    """Has the server close the connection that made the window
    (XKillClient, as `xdotool windowkill` does); the server runs on."""
    window = x.create_resource_object("window", window_id)
    window.kill_client(onerror=lambda *error: None)  # already gone: nothing to do
    x.sync()


def kill_server(session, x, window_id):
    """Ends the X server at once (SIGKILL) and holds its display number, so
    that no server started meanwhile by another test answers there."""
    xvfb = session.xvfb
    xvfb.proc.kill()
    xvfb.proc.wait(10)
    session.on_close(hold_display_number(int(xvfb.name.lstrip(":"))))


def hold_display_number(number, timeout=5):
    """Binds the display's abstract socket without listening: X servers
    started with -displayfd pass the number by, and clients are refused
    there at once. Returns the function that lets it go."""
    held = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)

    def bound():
        try:
            held.bind("\0/tmp/.X11-unix/X%d" % number)
            return True
        except OSError:
            return False  # the dead server's socket is still being freed

    try:
        wait_until(bound, timeout, 0.005, "display :%d to be free" % number)
    except BaseException:
        held.close()
        raise
    return held.close


class Interloper:
    """A client of its own on the game's X server that calls act(session,
    its connection, window_id) once, at `instant` of the game's start (see INSTANTS), from a
    thread; `done` is set once it has acted."""

    def __init__(self, session, instant, act):
        if instant not in INSTANTS:
            raise ValueError("unknown instant %r" % instant)
        self.session, self.instant, self.act = session, instant, act
        self.x = xdisplay.Display(session.xvfb.name)
        root = self.x.screen().root
        if instant == "probe created":
            self._own_wm_selection(root)
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.x.sync()
        self.done = threading.Event()
        self.error = None
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._watch, daemon=True)
        self._thread.start()

    def _own_wm_selection(self, root):
        owner = root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent, X.InputOnly)
        owner.set_selection_owner(self.x.intern_atom("WM_S0"), X.CurrentTime)

    def _target(self, event):
        """The window to act on if `event` is the instant, else None."""
        if event.type == X.CreateNotify:
            probe = event.width == 1 and event.height == 1
            if event.parent.id == self._game:
                return self._game if self.instant == "engine child" else None
            if self.instant == "probe created" and probe:
                return event.window.id
            if not probe and self._game is None and event.parent.id == self.x.screen().root.id:
                self._game = event.window.id
                if self.instant == "engine child":
                    # Its children are reported to whoever watches it.
                    event.window.change_attributes(event_mask=X.SubstructureNotifyMask)
                    self.x.sync()
                return self._game if self.instant == "window created" else None
        if event.type == X.MapNotify and self.instant == "window mapped" and event.window.id == self._game:
            return self._game
        return None

    def _watch(self):
        self._game = None
        try:
            while not self._stop.is_set() and not self.done.is_set():
                if not self.x.pending_events():
                    select.select([self.x.fileno()], [], [], 0.05)
                    continue
                target = self._target(self.x.next_event())
                if target is not None:
                    self.act(self.session, self.x, target)
                    self.done.set()
        except Exception as error:  # reported by wait_done
            if not self.done.is_set():
                self.error = error

    def wait_done(self, timeout):
        end = time.monotonic() + timeout
        while not self.done.is_set() and self.error is None and time.monotonic() < end:
            self.done.wait(0.05)
        if self.error is not None:
            raise E2EFailure("the interloper failed at %r: %r" % (self.instant, self.error))
        if not self.done.is_set():
            raise E2EFailure("the game's %s did not come within %d s" % (self.instant, timeout))

    def close(self):
        self._stop.set()
        self._thread.join(5)
        try:
            self.x.close()
        except Exception:
            pass  # its server may be gone

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

