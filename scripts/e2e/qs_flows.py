"""How an end-to-end test runs its flows: its arguments, one session per
screen size, every flow run even after another failed, and the few steps
most flows share (reaching the title, parking the pointer, keeping the
screen of a failed check)."""
import argparse
import contextlib
import os
import time
import traceback

from qs_check import E2EFailure, Inconclusive
from qs_screens import changed_pixels
from qs_session import Session, default_assets_dir, default_game_dir

# Two display classes with different aspect bands: 4:3 (small font, bands
# above and below) and 16:10 (large font, the image fills the window).
SIZES = [(1024, 768), (1920, 1200)]


def argument_parser(description, **kwargs):
    """The options every driver of the game takes: where the built game and
    its assets are (kwargs go to the ArgumentParser)."""
    ap = argparse.ArgumentParser(description=description, **kwargs)
    ap.add_argument("--game-dir", default=default_game_dir())
    ap.add_argument("--assets-dir", default=default_assets_dir())
    return ap


def parse_args(description):
    ap = argument_parser(description)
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
                except Inconclusive as busy:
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
    return Session(args.game_dir, args.assets_dir, screen=size, **kwargs)


@contextlib.contextmanager
def shot_on_failure(s, tag):
    """A check that fails inside keeps the game window's picture beside the
    temp dir, for the report; the failure then names the file."""
    try:
        yield
    except E2EFailure as failure:
        try:
            out = os.path.join(os.environ.get("TMPDIR", "/tmp"), "qs_e2e_failures")
            os.makedirs(out, exist_ok=True)
            path = s.save_window_shot(os.path.join(out, "%s_%dx%d.png" % (tag, s.size[0], s.size[1])))
        except Exception:  # the window may be gone: the failure matters, not the picture
            raise failure
        raise type(failure)("%s (see %s)" % (failure, path)) from failure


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


def assert_unchanged(s, before, what, hold=0.8):
    """The screen still equals `before` after `hold` s (nothing reacted)."""
    time.sleep(hold)
    after = park_and_shoot(s)
    changed = changed_pixels(after, before)
    with shot_on_failure(s, "changed"):
        if changed > 0:
            raise E2EFailure("%s changed %d pixels of the screen" % (what, changed))
    return after
