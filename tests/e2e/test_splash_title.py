#!/usr/bin/python3
"""Start-up to the menu: the splash and its 2.5 s, input ignored during the
splash, the title's blinking prompt, the title ignoring a right click and a
held space, a space release opening the menu, and a close request there."""
import difflib
import sys
import threading
import time

import numpy as np

from qs_check import Inconclusive, check, wait_until
from qs_flows import parse_args, run_flows, session
from qs_geometry import MENU_BUTTONS, PROMPT_Y
from qs_ocr import normalise_text, ocr
from qs_screens import prompt_pixels
from qs_session import grab

PROMPT = "Click the screen or press the spacebar to continue"


class Sampler(threading.Thread):
    """Screenshots as fast as the machine allows, on a thread of its own so
    that sending input never leaves a gap. Each sample is stamped with the
    time just before the request and just after the reply: the screen was
    captured in between, which gives the timing checks sound bounds. Only the
    verdicts are kept (whole frames would fill the memory), plus the first
    frame that shows the prompt."""

    def __init__(self, s, size):
        super().__init__(daemon=True)
        self.s = s
        self.size = size
        self.samples = []
        self.prompt_shot = None
        self.error = None
        self.halt = threading.Event()
        self.lock = threading.Lock()

    def run(self):
        root = self.s.xvfb.connect()
        try:
            while not self.halt.is_set():
                before = time.monotonic()
                shot = grab(root)
                after = time.monotonic()
                name = self.s.classifier.classify(shot)
                shown = name == "title" and prompt_pixels(self.s, shot, self.size) > 60
                if shown and self.prompt_shot is None:
                    self.prompt_shot = shot
                with self.lock:
                    self.samples.append({"before": before, "after": after, "name": name, "prompt": shown})
                time.sleep(0.005)
        except Exception as error:  # handed to the main thread
            self.error = error
        finally:
            root.display.close()

    def snapshot(self):
        check(self.error is None, "the screenshot thread failed: %r" % self.error)
        check(self.s.running(), "the game exited early:\n" + self.s.log())
        with self.lock:
            return list(self.samples)

    def wait_for(self, test, timeout, what):
        """Waits until test(samples) is true; returns the samples then."""
        return wait_until(lambda: (lambda got: got if test(got) else None)(self.snapshot()),
                          timeout, 0.02, what)

    def stop(self):
        self.halt.set()
        self.join(10)


def prompt_phases(samples):
    """[(shown, first sample of the phase, last sample before it)] over the
    title's samples."""
    phases = []
    previous = None
    for sample in samples:
        if not phases or phases[-1][0] != sample["prompt"]:
            phases.append((sample["prompt"], sample, previous))
        previous = sample
    return phases


def check_prompt_look(s, shot):
    w, h = s.size
    r, g, b = (shot[:, :, i].astype(np.int16) for i in range(3))
    ys, xs = np.nonzero((r > 200) & (g > 200) & (b < 90))
    check(len(xs) > 60, "no yellow prompt pixels in a frame that showed it")
    px, py = s.point(0, PROMPT_Y)
    cx = (xs.min() + xs.max()) / 2.0
    cy = (ys.min() + ys.max()) / 2.0
    check(abs(cx - px) <= 0.02 * w, "prompt centred at x %.0f, expected about %d" % (cx, px))
    check(abs(cy - py) <= 0.02 * h, "prompt centred at y %.0f, expected about %d" % (cy, py))
    mask = np.zeros(shot.shape[:2], dtype=bool)
    mask[ys, xs] = True
    pad = 8
    crop = mask[max(0, ys.min() - pad):ys.max() + pad, max(0, xs.min() - pad):xs.max() + pad]
    image = np.full(crop.shape + (3,), 255, dtype=np.uint8)
    image[crop] = 0
    text = normalise_text(ocr(image, scale=3, psm=7))
    ratio = difflib.SequenceMatcher(None, text.lower(), PROMPT.lower()).ratio()
    check(ratio >= 0.85, "the prompt reads %r, expected %r" % (text, PROMPT))


def flow_startup_to_menu(args, size):
    with session(args, size) as s:
        sampler = Sampler(s, size)
        s.start(wait_window=False)
        sampler.start()
        try:
            samples = sampler.wait_for(lambda got: any(x["name"] == "splash" for x in got), 60, "the splash image")
            first = next(i for i, x in enumerate(samples) if x["name"] == "splash")
            check(all(x["name"] is None for x in samples[:first]),
                  "an image came before the splash: %s" % {x["name"] for x in samples[:first]})
            # The first splash frame came after the capture of the last sample
            # without it, hence after that sample's start.
            check(first > 0, "the splash was on screen before the first screenshot")
            last_blank = samples[first - 1]["before"]
            if samples[first]["after"] - last_blank >= 1.0:
                raise Inconclusive("the first splash frame could not be timed")
            s.wait_window()
            check(s.size == size, "window %s, expected the X screen's %s" % (s.size, size))

            # Input during the splash, including a click where "Start" will be.
            # The title comes 2.5 s after the first frame at the earliest; an
            # input still under way near that could act on the title, so none
            # is sent later than 1.9 s in. Sent through XTEST from here, they
            # take no time even on a busy machine.
            w, h = s.size
            inputs = [lambda: s.quick_key("space"), lambda: s.quick_click(*s.point(0, MENU_BUTTONS["Start"])),
                      lambda: s.quick_click(w // 4, h // 4, button=3), lambda: s.quick_key("Return"),
                      lambda: s.quick_key("Escape"), lambda: s.quick_click(w // 2, h // 2)]
            sent = 0
            for send in inputs:
                if time.monotonic() - last_blank > 1.9:
                    break
                send()
                if time.monotonic() - last_blank > 2.2:
                    raise Inconclusive("an input during the splash took until %.2f s (machine too busy)"
                                       % (time.monotonic() - last_blank))
                sent += 1
            if sent == 0:
                raise Inconclusive("no input could be sent during the splash (machine too busy)")

            def blinked_twice(got):
                after = [x for x in got if x["before"] > last_blank and x["name"] is not None]
                title = [x for x in after if x["name"] != "splash"]
                return len(prompt_phases(title)) >= 4 or any(x["name"] != "title" for x in title)

            samples = sampler.wait_for(blinked_twice, 30, "the title and two blinks of its prompt")
        finally:
            sampler.stop()
        shown_shot = sampler.prompt_shot

        # A frame goes to the X server in several pieces, so a screenshot
        # can catch one half-drawn: it matches no image and tells nothing.
        samples = [x for x in samples if x["before"] > last_blank and x["name"] is not None]
        first_title = next(i for i, x in enumerate(samples) if x["name"] != "splash")
        splash, title = samples[:first_title], samples[first_title:]
        check(all(x["name"] == "title" for x in title), "after the splash came %s, not only the title (one of"
              " %d inputs during the splash acted, or the title left by itself)"
              % (sorted({str(x["name"]) for x in title}), sent))
        shows_at = title[0]["after"] - last_blank
        check(shows_at >= 2.45, "the title showed %.2f s after the splash's first frame, before 2.5 s" % shows_at)
        around_two = [x for x in splash if 1.9 <= x["after"] - last_blank < 2.45]
        if not around_two:
            raise Inconclusive("no screenshot between 1.9 and 2.45 s into the splash (machine too busy)")

        # The prompt: hidden at first, shown from 0.5 s, then blinking.
        title_start_low = splash[-1]["before"]
        early_title = [x for x in title if x["after"] < title_start_low + 0.45]
        if not early_title:
            raise Inconclusive("no screenshot in the title's first 450 ms (machine too busy)")
        check(not any(x["prompt"] for x in early_title), "the prompt showed during the title's first 500 ms")
        phases = prompt_phases(title)[:4]
        check([p[0] for p in phases] == [False, True, False, True],
              "prompt visibility went %s" % [p[0] for p in phases])
        first_show = phases[1][1]["after"] - title_start_low
        check(first_show >= 0.45, "the prompt first showed %.2f s into the title" % first_show)
        # A phase's first sample came at least 0.5 s after the previous phase
        # began, which was after the last sample before that phase.
        for a, b in ((1, 2), (2, 3)):
            lasted = phases[b][1]["after"] - phases[a][2]["before"]
            check(lasted >= 0.45, "a blink phase lasted only %.2f s" % lasted)
        check_prompt_look(s, shown_shot)

        # A right click, and a space held down, leave the title.
        s.click(w // 3, h // 3, button=3)
        s.key_down("space")
        try:
            time.sleep(1.0)
            check(s.backdrop() == "title", "a right click or a held space left the title")
        finally:
            s.key_up("space")
        s.wait_backdrop("menu", 15, "the menu after the space release")

        s.close_request()
        status = s.wait_exit(30)
        check(status == 0, "a close request on the menu ended the game with status %s" % status)


def main():
    args = parse_args(__doc__)
    return run_flows(args, [flow_startup_to_menu])


if __name__ == "__main__":
    sys.exit(main())
