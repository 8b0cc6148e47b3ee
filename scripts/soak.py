#!/usr/bin/python3
"""Soak: random play for a while, then proof that the game still answers.

  scripts/soak [minutes] [--seed N] [--game-dir D] [--assets-dir D]

Clicks (anywhere, and on the known controls), key presses and releases
(Space, Escape, Return, Tab, letters) go to the game on a private Xvfb for
`minutes` (default 30), from a random seed printed at the start. The Exit
button and the close request are never used. Afterwards a scripted walk
(Escape, then Space on the title) must bring the menu image, and the game's
resident memory (VmRSS) may grow by less than 1 MB from the end of the
warm-up (the first 20 % of the run) to the end. An exit of the game during
the walk fails the run; a signal shows as one.
"""
import argparse
import random
import sys
import time


from qs_check import E2EFailure, check
from qs_flows import argument_parser
from qs_geometry import DONE_Y, MENU_BUTTONS, MUSIC_ON_Y, PROMPT_Y
from qs_screens import button_box
from qs_session import Session

SCREEN = (1024, 768)
KEYS = ["space", "Escape", "Return", "Tab"] + list("aqwxz")
CONFIRM_KEYS = ("space", "Return")
WARM_UP = 0.2
MAX_GROWTH_KB = 1024
# Controls worth hitting often; Exit is not among them.
CONTROLS = [(0, y) for name, y in MENU_BUTTONS.items() if name != "Exit"] + [
    (0, MUSIC_ON_Y), (0, DONE_Y), (0, PROMPT_Y)]


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise E2EFailure("no VmRSS for process %d" % pid)


class Walker:
    """Sends the random events. Keeps the keyboard away from Exit: Tab can
    put the focus on it, and then Space or Return would press it. So after a
    Tab neither is pressed on the menu (or the options, which look the same)
    until the character sheet has been seen, as every screen change clears
    the focus."""

    def __init__(self, s, rng):
        self.s, self.rng = s, rng
        self.held = []
        self.tabbed = False
        self.events = 0
        x, y, bw, bh = button_box(s, MENU_BUTTONS["Exit"], widen=1.8)
        self.exit_box = (x, y, x + bw, y + bh)

    def _on_exit(self, px, py):
        left, top, right, bottom = self.exit_box
        return left <= px <= right and top <= py <= bottom

    def _click(self):
        w, h = self.s.size
        while True:
            if self.rng.random() < 0.5:
                cx, cy = self.rng.choice(CONTROLS)
                px, py = self.s.point(cx + self.rng.uniform(-60, 60), cy + self.rng.uniform(-15, 15))
            else:
                px, py = self.rng.randrange(w), self.rng.randrange(h)
            px, py = min(max(px, 0), w - 1), min(max(py, 0), h - 1)
            if not self._on_exit(px, py):
                break
        self.s.click(px, py)

    def _press(self, key):
        if key in CONFIRM_KEYS and self.tabbed:
            screen = self.s.backdrop()
            if screen == "game":
                self.tabbed = False
            elif screen != "title":
                return False  # the menu or the options, focus unknown
        if key == "Tab":
            if any(k in CONFIRM_KEYS for k in self.held):
                return False
            self.tabbed = True
        self.s.key_down(key)
        self.held.append(key)
        return True

    def step(self):
        roll = self.rng.random()
        if roll < 0.4:
            self._click()
        elif (roll < 0.7 or not self.held) and len(self.held) < len(KEYS):
            key = self.rng.choice([k for k in KEYS if k not in self.held])
            if not self._press(key):
                return
        else:
            self.s.key_up(self.held.pop(self.rng.randrange(len(self.held))))
        self.events += 1

    def release_all(self):
        while self.held:
            self.s.key_up(self.held.pop())


def walk_to_menu(s):
    """From any screen: Escape leaves the sheet and the options, Space the
    title; the menu image must follow."""
    s.move(s.size[0] - 2, s.size[1] - 2)
    s.key("Escape")
    if s.backdrop() == "title":
        s.key("space")
    s.wait_backdrop("menu", 15, "the menu after the scripted walk")


def soak(args):
    rng = random.Random(args.seed)
    duration = args.minutes * 60.0
    print("soak: %.1f minutes, seed %d" % (args.minutes, args.seed), flush=True)
    with Session(args.game_dir, args.assets_dir, screen=SCREEN) as s:
        s.start()
        s.wait_backdrop("title", 60)
        pid = s.proc.pid
        walker = Walker(s, rng)
        start = time.monotonic()
        warm_rss = None
        next_report = start + 60
        while time.monotonic() - start < duration:
            if not s.running():
                code = s.proc.returncode
                how = "was killed by signal %d" % -code if code < 0 else "exited with status %d" % code
                raise E2EFailure("the game %s during the walk after %d events; log:\n%s"
                                 % (how, walker.events, s.log()))
            walker.step()
            now = time.monotonic()
            if warm_rss is None and now - start >= WARM_UP * duration:
                warm_rss = rss_kb(pid)
                print("warm-up over: %d events, VmRSS %d kB" % (walker.events, warm_rss), flush=True)
            if now >= next_report:
                print("%.1f min: %d events, VmRSS %d kB" % ((now - start) / 60, walker.events, rss_kb(pid)),
                      flush=True)
                next_report += 60
        walker.release_all()
        walk_to_menu(s)
        end_rss = rss_kb(pid)
        minutes = (time.monotonic() - start) / 60
        growth = end_rss - warm_rss
        print("minutes %.1f, events %d, VmRSS at warm-up %d kB, at end %d kB, growth %+d kB"
              % (minutes, walker.events, warm_rss, end_rss, growth), flush=True)
        check(growth < MAX_GROWTH_KB, "resident memory grew by %d kB after the warm-up" % growth)
        s.close_request()
        status = s.wait_exit(30)
        check(status == 0, "a close request after the soak ended the game with status %s" % status)
    print("soak passed")


def main():
    ap = argument_parser(__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("minutes", nargs="?", type=float, default=30.0)
    ap.add_argument("--seed", type=int, default=20240611)
    args = ap.parse_args()
    try:
        soak(args)
    except E2EFailure as failure:
        print("soak FAILED: %s" % failure, flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
