#!/usr/bin/python3
"""The game draws only when its picture changes, and only what someone can
see. On a still menu it presents no frame at all; a key that changes the
screen is presented at once; a part of the window uncovered by another
window is drawn again; while the window is unmapped (what minimising does to
it) or fully covered nothing is drawn, and it draws again as soon as it can
be seen. Frames are counted from outside by the frame probe (LD_PRELOAD,
QS_FRAME_PROBE), on both renderers."""
import os
import sys
import time

from qs_check import check, wait_until
from qs_flows import park, parse_args, reach_title, run_flows, session
from qs_geometry import MENU_BUTTONS
from qs_screens import button_box, changed_pixels
from qs_session import Cover, settings_text, xvfb_of

PROBE = os.environ.get("QS_FRAME_PROBE", "")
# Quiet this long counts as "no frames": several hundred frame periods.
QUIET_SECONDS = 2.0
# A still screen presents nothing over this long.
STILL_SECONDS = 3.0


class FrameLog:
    def __init__(self, path):
        self.path = path

    def calls(self):
        """The call that presented each frame (put, shm, copy or swap)."""
        try:
            with open(self.path) as f:
                return [line.split()[-1] for line in f if line.startswith("frame ")]
        except FileNotFoundError:
            return []

    def count(self):
        return len(self.calls())

    def wait_quiet(self, what, timeout=20):
        """Waits until no frame has been presented for QUIET_SECONDS (a frame
        already on its way when the window went may still land first)."""
        state = {"count": self.count(), "since": time.monotonic()}

        def quiet():
            now = self.count()
            if now != state["count"]:
                state["count"], state["since"] = now, time.monotonic()
            return time.monotonic() - state["since"] >= QUIET_SECONDS
        wait_until(quiet, timeout, interval=0.1, what="no frames while %s" % what)
        return state["count"]

    def wait_more_than(self, count, what, timeout=20):
        wait_until(lambda: self.count() > count, timeout, interval=0.01, what="a frame once %s" % what)


def menu_with_probe(args, size, driver, x_server=None):
    extra = {"x_server": x_server} if x_server else {}
    s = session(args, size, settings=settings_text(*size, driver=driver), expect_size=size,
                env={"LD_PRELOAD": PROBE, "QS_FRAME_LOG": ""}, **extra)
    s.env["QS_FRAME_LOG"] = os.path.join(s.tmp, "frames.log")
    reach_title(s)
    s.key("space")
    s.wait_backdrop("menu", 30)
    park(s)
    return s, FrameLog(s.env["QS_FRAME_LOG"])


def close_and_expect_0(s):
    s.close_request()
    check(s.wait_exit(30) == 0, "the game did not end with status 0")


def flow_still_then_key(args, size, driver):
    """No frame on a still menu, nor for the pointer moving over its buttons
    (they have no look for it) or Shift alone; Tab shows its focus ring in
    the next frame."""
    s, frames = menu_with_probe(args, size, driver)
    with s:
        settled = frames.wait_quiet("the menu is still")
        for name in ("Start", "Options", "Exit"):
            s.move(*s.point(0, MENU_BUTTONS[name]))
        s.quick_key("Shift_L")
        park(s)
        time.sleep(STILL_SECONDS)
        check(frames.count() == settled, "the still menu presented %d frames in %.0f s (the pointer moved over it, "
              "Shift went down and up)" % (frames.count() - settled, STILL_SECONDS))
        box = button_box(s, MENU_BUTTONS["Start"], widen=1.6)
        before = s.window_shot(box)
        s.quick_key("Tab")
        frames.wait_more_than(settled, "Tab is pressed", timeout=5)
        wait_until(lambda: changed_pixels(s.window_shot(box), before) > 50, 5, 0.01,
                   "the focus ring around Start")
        close_and_expect_0(s)


def flow_uncovered_part(args, size, driver):
    """A window over part of the game, then gone: the uncovered part shows
    the menu again, not the bare window's background."""
    s, frames = menu_with_probe(args, size, driver)
    with s:
        settled = frames.wait_quiet("the menu is still")
        menu = s.window_shot()
        cover = Cover(s, (s.size[0] // 4, s.size[1] // 4, s.size[0] // 2, s.size[1] // 2))
        cover.show()
        cover.remove()
        frames.wait_more_than(settled, "the cover is gone", timeout=5)
        wait_until(lambda: changed_pixels(s.window_shot(), menu) == 0, 5, 0.02, "the menu whole again")
        close_and_expect_0(s)


def flow_pixels_of_another_depth(args, size):
    """On a display of 16-bit pixels, not the software renderer's, the game's
    own presenter stands aside: every frame goes out whole the engine's way
    (XPutImage), and the menu and its ring show as they should."""
    s, frames = menu_with_probe(args, size, "software", xvfb_of(depth=16))
    with s:
        frames.wait_quiet("the menu is still")
        box = button_box(s, MENU_BUTTONS["Start"], widen=1.6)
        before = s.window_shot(box)
        s.quick_key("Tab")
        wait_until(lambda: changed_pixels(s.window_shot(box), before) > 50, 5, 0.01, "the focus ring around Start")
        calls = set(frames.calls())
        check(calls == {"put"}, "frames went out through %s, not the engine's XPutImage alone" % sorted(calls))
        close_and_expect_0(s)


def check_hidden_then_shown(s, frames, hide, show, what):
    hide()
    hidden = frames.wait_quiet(what)
    show()
    frames.wait_more_than(hidden, "no longer %s" % what)
    s.wait_backdrop("menu", 15, "the menu drawn again after being %s" % what)
    close_and_expect_0(s)


def flow_hidden(args, size, driver, how):
    s, frames = menu_with_probe(args, size, driver)
    with s:
        if how == "minimised":
            hide = lambda: s.xdotool("windowunmap", "--sync", str(s.window))  # noqa: E731
            show = lambda: s.xdotool("windowmap", "--sync", str(s.window))  # noqa: E731
        else:
            cover = Cover(s)
            hide, show = cover.show, cover.remove
        check_hidden_then_shown(s, frames, hide, show, how)


def flows():
    made = []
    for driver in ("software", "opengl"):
        for name, run, extra in (("still_then_key", flow_still_then_key, ()),
                                 ("uncovered_part", flow_uncovered_part, ()),
                                 ("minimised", flow_hidden, ("minimised",)),
                                 ("covered", flow_hidden, ("covered",))):
            def flow(args, size, run=run, driver=driver, extra=extra):
                run(args, size, driver, *extra)
            flow.__name__ = "flow_%s_%s" % (name, driver)
            made.append(flow)
    return made + [flow_pixels_of_another_depth]


if __name__ == "__main__":
    if not os.path.exists(PROBE):
        sys.exit("QS_FRAME_PROBE does not name the built frame probe: %r" % PROBE)
    sys.exit(run_flows(parse_args(__doc__), flows()))
