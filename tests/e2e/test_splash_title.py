#!/usr/bin/python3
"""Start-up to the menu: the splash and its 2.5 s, input ignored during the
splash, the title's blinking prompt, the title ignoring a right click and a
held space, a space release opening the menu, and a close request there."""
import difflib
import sys
import time

import numpy as np

from e2e_common import q, parse_args, run_flows, session

PROMPT = "Click the screen or press the spacebar to continue"


class Sampler:
    """Screenshots as fast as the machine allows, each stamped with the time
    just before the request and just after the reply: the screen was captured
    somewhere in between, which gives the timing checks sound bounds."""

    def __init__(self, s):
        self.s = s
        self.samples = []

    def take(self):
        before = time.monotonic()
        shot = self.s.xvfb.screenshot()
        after = time.monotonic()
        name = self.s.classifier.classify(shot)
        sample = {"before": before, "after": after, "name": name, "shot": shot}
        self.samples.append(sample)
        return sample


def prompt_shown(s, shot):
    # The glyphs give hundreds of yellow pixels even in the small font.
    return q.prompt_pixels(s, shot) > 60


def check_prompt_look(s, shot):
    w, h = s.size
    r, g, b = (shot[:, :, i].astype(np.int16) for i in range(3))
    ys, xs = np.nonzero((r > 200) & (g > 200) & (b < 90))
    q.check(len(xs) > 60, "no yellow prompt pixels in a frame that showed it")
    px, py = s.point(0, q.PROMPT_Y)
    cx = (xs.min() + xs.max()) / 2.0
    cy = (ys.min() + ys.max()) / 2.0
    q.check(abs(cx - px) <= 0.02 * w, "prompt centred at x %.0f, expected about %d" % (cx, px))
    q.check(abs(cy - py) <= 0.02 * h, "prompt centred at y %.0f, expected about %d" % (cy, py))
    mask = np.zeros(shot.shape[:2], dtype=bool)
    mask[ys, xs] = True
    pad = 8
    crop = mask[max(0, ys.min() - pad):ys.max() + pad, max(0, xs.min() - pad):xs.max() + pad]
    image = np.full(crop.shape + (3,), 255, dtype=np.uint8)
    image[crop] = 0
    text = q.normalise_text(q.ocr(image, scale=3, psm=7))
    ratio = difflib.SequenceMatcher(None, text.lower(), PROMPT.lower()).ratio()
    q.check(ratio >= 0.85, "the prompt reads %r, expected %r" % (text, PROMPT))


def flow_startup_to_menu(args, size):
    with session(args, size) as s:
        sampler = Sampler(s)
        s.start(wait_window=False)

        # The first splash frame. Its time lower bound is the last sample
        # that did not show it yet.
        end = time.monotonic() + 60
        last_blank = time.monotonic()
        while True:
            q.check(time.monotonic() < end, "no splash image within 60 s")
            q.check(s.running(), "the game exited early:\n" + s.log())
            sample = sampler.take()
            if sample["name"] == "splash":
                break
            q.check(sample["name"] is None, "the first image shown was the %s image" % sample["name"])
            last_blank = sample["before"]
            time.sleep(0.01)
        first_seen = sample["after"]
        q.check(first_seen - last_blank < 1.0, "the first splash frame could not be timed (%.2f s gap)"
                % (first_seen - last_blank))
        s.wait_window()
        q.check(s.size == size, "window %s, expected the X screen's %s" % (s.size, size))

        # Input during the splash, including a click where "Start" will be.
        w, h = s.size
        s.click(w // 2, h // 2)
        s.click(*s.point(0, q.MENU_BUTTONS["Start"]))
        s.click(w // 4, h // 4, button=3)
        for key in ("space", "Return", "Escape"):
            s.key(key)
        sampler.take()

        # Until the title, with a sample around 2.0 s after the first frame.
        while True:
            sample = sampler.take()
            if sample["name"] != "splash":
                break
            q.check(sample["after"] - last_blank < 30, "the title did not follow the splash within 30 s")
            time.sleep(0.02)
        q.check(sample["name"] == "title", "the %s image followed the splash" % sample["name"])
        splash_samples = [x for x in sampler.samples if x["before"] >= last_blank and x["name"] == "splash"]
        early = [x for x in sampler.samples if x["after"] < last_blank + 2.45 and x["name"] == "title"]
        if early:
            raise q.E2EFailure("the title showed %.2f s after the splash's first frame, before 2.5 s"
                               % (early[0]["after"] - last_blank))
        around_two = [x for x in splash_samples if last_blank + 1.9 <= x["after"] < last_blank + 2.45]
        q.check(around_two, "no screenshot between 1.9 and 2.45 s into the splash (machine too busy)")
        title_start_low = splash_samples[-1]["before"]

        # The prompt: hidden at first, shown from 0.5 s, then blinking.
        phases = []  # (shown, first sample of the phase, last sample of the previous phase)
        previous = None
        shown_shot = None
        title_samples = [sample]
        while len(phases) < 4:
            if sample is None:
                sample = sampler.take()
                title_samples.append(sample)
            q.check(sample["name"] == "title", "the title turned into the %s image by itself (or after"
                    " input during the splash)" % sample["name"])
            shown = prompt_shown(s, sample["shot"])
            if shown and shown_shot is None:
                shown_shot = sample["shot"]
            if not phases or phases[-1][0] != shown:
                phases.append((shown, sample, previous))
            q.check(sample["after"] - title_start_low < 8, "the prompt did not blink twice within 8 s: %s"
                    % [p[0] for p in phases])
            previous = sample
            sample = None
            time.sleep(0.02)
        early_title = [x for x in title_samples if x["after"] < title_start_low + 0.45]
        q.check(early_title, "no screenshot in the title's first 450 ms (machine too busy)")
        q.check(not any(prompt_shown(s, x["shot"]) for x in early_title),
                "the prompt showed during the title's first 500 ms")
        q.check([p[0] for p in phases] == [False, True, False, True],
                "prompt visibility went %s" % [p[0] for p in phases])
        shows_at = phases[1][1]["after"] - title_start_low
        q.check(shows_at >= 0.45, "the prompt first showed %.2f s into the title" % shows_at)
        # A phase's first sample came at least 0.5 s after the previous phase
        # began, which was after the last sample before that phase.
        for a, b in ((1, 2), (2, 3)):
            lasted = phases[b][1]["after"] - phases[a][2]["before"]
            q.check(lasted >= 0.45, "a blink phase lasted only %.2f s" % lasted)
        check_prompt_look(s, shown_shot)

        # A right click, and a space held down, leave the title.
        s.click(w // 3, h // 3, button=3)
        s.key_down("space")
        try:
            time.sleep(1.0)
            q.check(s.backdrop() == "title", "a right click or a held space left the title")
        finally:
            s.key_up("space")
        s.wait_backdrop("menu", 15, "the menu after the space release")

        s.close_request()
        status = s.wait_exit(30)
        q.check(status == 0, "a close request on the menu ended the game with status %s" % status)


def main():
    args = parse_args(__doc__)
    return run_flows(args, [flow_startup_to_menu])


if __name__ == "__main__":
    sys.exit(main())
