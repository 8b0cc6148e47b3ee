"""Checks the tests of a window that follows its monitor and the full-screen
switch share: wait for the window's place and size, and for the picture of
a game started at that size."""
from qs_check import E2EFailure, wait_until

# How long a window manager may take to answer on a busy machine (CI runs
# two desktops at once beside a sanitizer build); each wait ends as soon as
# the answer is there.
ANSWER_DEADLINE = 30


def wait_geometry(s, rect, what, timeout=ANSWER_DEADLINE):
    """Waits until the game window is at rect = (x, y, w, h)."""
    rect = tuple(rect)
    try:
        wait_until(lambda: tuple(s.window_geometry()) == rect, timeout, 0.1, what)
    except E2EFailure as failure:
        raise E2EFailure("%s %s; the window is at %s" % (failure, rect, s.window_geometry()))


def wait_size(s, size, what, timeout=ANSWER_DEADLINE):
    """Waits until the game window is size = (w, h), wherever it is."""
    try:
        wait_until(lambda: tuple(s.window_geometry()[2:]) == tuple(size), timeout, 0.1, what)
    except E2EFailure as failure:
        raise E2EFailure("%s; the window is at %s" % (failure, s.window_geometry()))


def check_picture(s, screen, what):
    """The window shows `screen` (a backdrop name) as a game started at the
    window's present size shows it: the classifier is made for that size,
    and a picture laid out for another size (cut, or with bands) is none of
    its screens."""
    s.use_window_size()
    s.wait_backdrop(screen, 30, "%s: the %s laid out for %d x %d" % ((what, screen) + tuple(s.size)))


def log_lines(s, words):
    return [line for line in s.log().splitlines() if all(w in line for w in words)]


def wait_log_line(s, words, what, timeout=ANSWER_DEADLINE):
    wait_until(lambda: log_lines(s, words), timeout, 0.1, "the log to say " + what)


def wait_centred(s, area, what, tolerance=2, timeout=ANSWER_DEADLINE):
    """Waits until the window's frame sits in the middle of area = (x, y,
    w, h), within `tolerance` pixels."""
    def off():
        fx, fy, fw, fh = s.frame_geometry()
        return max(abs(2 * fx + fw - (2 * area[0] + area[2])), abs(2 * fy + fh - (2 * area[1] + area[3]))) / 2

    try:
        wait_until(lambda: off() <= tolerance, timeout, 0.1, "the frame centred in %s %s" % (area, what))
    except E2EFailure as failure:
        raise E2EFailure("%s: the frame %s is %.1f px off" % (failure, s.frame_geometry(), off()))
