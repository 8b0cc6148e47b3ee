#!/usr/bin/python3
"""Shared pieces of the end-to-end tests: arguments, the per-size runner and
the checks several flows use."""
import argparse
import os
import time
import traceback

import numpy as np


import qs_e2e as q

# Two display classes with different aspect bands: 4:3 (small font, bands
# above and below) and 16:10 (large font, the image fills the window).
SIZES = [(1024, 768), (1920, 1200)]


def parse_args(description):
    ap = argparse.ArgumentParser(description=description)
    ap.add_argument("--game-dir", default=q.default_game_dir())
    ap.add_argument("--assets-dir", default=q.default_assets_dir())
    ap.add_argument("--size", action="append", help="WxH (repeatable); default: 1024x768 and 1920x1200")
    ap.add_argument("--keep", action="store_true", help="keep the scratch folders")
    args = ap.parse_args()
    args.sizes = [tuple(int(v) for v in s.split("x")) for s in args.size] if args.size else SIZES
    return args


def run_flows(args, flows):
    """Runs each flow(args, size) for each size, all of them even after a
    failure; prints one line per case and returns the exit status. A flow with
    a `screen` attribute runs once, on that screen size, whatever the sizes."""
    failures = []
    cases = [(size, flow) for size in args.sizes for flow in flows if not hasattr(flow, "screen")]
    cases += [(flow.screen, flow) for flow in flows if hasattr(flow, "screen")]
    for size, flow in cases:
        name = flow.__name__ + (" %dx%d" % size if size else "")
        start = time.monotonic()
        try:
            for attempt in range(1, 4):
                try:
                    flow(args, size)
                    break
                except q.Inconclusive as busy:
                    # Only the observation failed; a fault would fail again.
                    if attempt == 3:
                        raise
                    print("RETRY %s: %s" % (name, busy), flush=True)
            print("PASS %s (%.1f s)" % (name, time.monotonic() - start), flush=True)
        except Exception as error:  # report every case, then fail
            print("FAIL %s: %s" % (name, error), flush=True)
            traceback.print_exc()
            failures.append(name)
    if failures:
        print("%d failed: %s" % (len(failures), ", ".join(failures)))
        return 1
    return 0


def session(args, size, **kwargs):
    kwargs.setdefault("keep_dir", args.keep)
    return q.Session(args.game_dir, args.assets_dir, screen=size, **kwargs)


def save_failure_shot(s, tag):
    """Keeps the screen of a failed check beside the temp dir, for the report."""
    try:
        out = os.path.join(os.environ.get("TMPDIR", "/tmp"), "qs_e2e_failures")
        os.makedirs(out, exist_ok=True)
        path = os.path.join(out, "%s_%dx%d.png" % (tag, s.size[0], s.size[1]))
        s.save_window_shot(path)
        return path
    except Exception:
        return None


def reach_title(s, timeout=60):
    s.start()
    s.wait_backdrop("splash", 30)
    return s.wait_backdrop("title", timeout)


def park(s):
    """The pointer off every control (bottom right corner), so hover looks
    don't differ between two screenshots."""
    s.move(s.size[0] - 3, s.size[1] - 3)


def park_and_shoot(s, box=None, timeout=10):
    park(s)
    return s.wait_stable(timeout, box)


def changed_pixels(a, b):
    """How many pixels differ by more than filtering noise between two shots."""
    diff = np.abs(a.astype(np.int16) - b.astype(np.int16)).max(axis=2)
    return int((diff > 24).sum())


def assert_unchanged(s, before, what, hold=0.8):
    """The screen still equals `before` after `hold` s (nothing reacted)."""
    time.sleep(hold)
    after = park_and_shoot(s)
    changed = changed_pixels(after, before)
    if changed > 0:
        path = save_failure_shot(s, "changed")
        raise q.E2EFailure("%s changed %d pixels of the screen (see %s)" % (what, changed, path))
    return after


def coverage(s, shot, box, rgb, screen_name, floor=0.3):
    """How much of colour rgb each pixel in box carries over the backdrop
    image (0..1): the anti-aliased text drawn there, without the picture. The
    pixel is modelled as ref + a * (rgb - ref); a is its projection."""
    crop = q.crop_box(shot, box).astype(np.float32)
    ref = q.crop_box(s.classifier.full[screen_name], box).astype(np.float32)
    towards = np.array(rgb, dtype=np.float32) - ref
    norm = (towards * towards).sum(axis=2)
    alpha = ((crop - ref) * towards).sum(axis=2) / np.maximum(norm, 1.0)
    # Where the picture is already close to the colour nothing can be told.
    alpha[norm < 40.0 ** 2] = 0.0
    alpha = np.clip(alpha, 0.0, 1.0)
    alpha[alpha < floor] = 0.0
    return alpha


def read_texts(s, shot, boxes, rgb, screen_name, whitelist=None):
    """The text of one colour in each box: the most common OCR reading over a
    few upscalings and coverage floors, since a single reading of a lone small
    digit in this font slips now and then. Returns (texts, all readings)."""
    variants = []
    for floor in (0.15, 0.3):
        images = [(255.0 * (1.0 - coverage(s, shot, box, rgb, screen_name, floor=floor))).astype(np.uint8)
                  for box in boxes]
        for scale in (2, 3):
            variants.append(q.ocr_stack(images, scale=scale, whitelist=whitelist))
    texts = []
    readings = list(zip(*variants))
    for options in readings:
        texts.append(max(set(options), key=options.count))
    return texts, readings


def read_text(s, shot, box, rgb, screen_name, whitelist=None):
    texts, readings = read_texts(s, shot, [box], rgb, screen_name, whitelist)
    return texts[0], list(readings[0])


def gold_pixels(crop):
    r, g, b = (crop[:, :, i].astype(np.int16) for i in range(3))
    return int(((r > 170) & (g > 110) & (b < 110) & (r - b > 90)).sum())
