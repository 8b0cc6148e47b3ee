#!/usr/bin/python3
"""Nothing drawn that nobody sees: on the menu, the game presents no frame
while its window is unmapped (what minimising does to it) or fully covered
by another window, and draws again as soon as it can be seen. Frames are
counted from outside by the frame probe (LD_PRELOAD, QS_FRAME_PROBE), on
both renderers."""
import os
import sys
import time

from e2e_common import q, parse_args, run_flows, session, reach_title

PROBE = os.environ.get("QS_FRAME_PROBE", "")
# Quiet this long counts as "no frames": several hundred frame periods.
QUIET_SECONDS = 2.0


class FrameLog:
    def __init__(self, path):
        self.path = path

    def count(self):
        try:
            with open(self.path) as f:
                return sum(1 for line in f if line.startswith("frame "))
        except FileNotFoundError:
            return 0

    def wait_quiet(self, what, timeout=20):
        """Waits until no frame has been presented for QUIET_SECONDS (a frame
        already on its way when the window went may still land first)."""
        state = {"count": self.count(), "since": time.monotonic()}

        def quiet():
            now = self.count()
            if now != state["count"]:
                state["count"], state["since"] = now, time.monotonic()
            return time.monotonic() - state["since"] >= QUIET_SECONDS
        q.wait_until(quiet, timeout, interval=0.1, what="no frames while %s" % what)
        return state["count"]

    def wait_more_than(self, count, what, timeout=20):
        q.wait_until(lambda: self.count() > count, timeout, what="a frame once %s" % what)


def menu_with_probe(args, size, driver):
    s = session(args, size, settings=q.settings_text(*size, driver=driver), expect_size=size,
                env={"LD_PRELOAD": PROBE, "QS_FRAME_LOG": ""})
    s.env["QS_FRAME_LOG"] = os.path.join(s.tmp, "frames.log")
    reach_title(s)
    s.key("space")
    s.wait_backdrop("menu", 30)
    return s, FrameLog(s.env["QS_FRAME_LOG"])


def check_hidden_then_shown(s, frames, hide, show, what):
    before = frames.count()
    frames.wait_more_than(before, "the menu shows")
    hide()
    hidden = frames.wait_quiet(what)
    show()
    frames.wait_more_than(hidden, "no longer %s" % what)
    s.wait_backdrop("menu", 15, "the menu drawn again after being %s" % what)
    s.close_request()
    q.check(s.wait_exit(30) == 0, "the game did not end with status 0")


def make_flow(driver, how):
    def flow(args, size):
        s, frames = menu_with_probe(args, size, driver)
        with s:
            if how == "minimised":
                hide = lambda: s.xdotool("windowunmap", "--sync", str(s.window))  # noqa: E731
                show = lambda: s.xdotool("windowmap", "--sync", str(s.window))  # noqa: E731
            else:
                cover = q.Cover(s)
                hide, show = cover.show, cover.remove
            check_hidden_then_shown(s, frames, hide, show, how)
    flow.__name__ = "flow_%s_%s" % (how, driver)
    return flow


if __name__ == "__main__":
    if not os.path.exists(PROBE):
        sys.exit("QS_FRAME_PROBE does not name the built frame probe: %r" % PROBE)
    args = parse_args(__doc__)
    sys.exit(run_flows(args, [make_flow(driver, how) for driver in ("software", "opengl")
                              for how in ("minimised", "covered")]))
