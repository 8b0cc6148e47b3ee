"""Input latency measured from outside: a key sent through XTEST from this
process (no tool start-up in the figure), then the time until the first
presented frame that shows the change, read from the frame probe's log.

Burning's Video: the probe hashes every image put, so the changed frame is
the first one after the key whose hash differs from the last one before it;
the frames before it are stale (drawn as if the key had not come). OpenGL
hands the probe no image: there the window is read back (XGetImage of the
controls the key changes, every POLL_SECONDS) until it differs, and the
changed frame is the first one presented after the last read that still
showed the old picture. The read-back runs on both renderers, so its own
latency cross-checks the hash's.
"""
import random
import time

import numpy as np

from qs_check import E2EFailure, wait_until

POLL_SECONDS = 0.005
# A try on a game that draws on change starts only after the log has been
# quiet this long: the screen is still, and every frame the key causes is
# counted with it.
QUIET_SECONDS = 0.4


def changed_frame(frames, hashes, key_ns, unchanged_ns):
    """(index of the frame that first shows the change, stale frames before
    it), or None while no frame after the key shows it. frames: presentation
    times; hashes: the image hashes (None for OpenGL); unchanged_ns: when the
    last window read-back that still showed the old picture started. Without
    hashes the changed frame is the first one stamped after that read: frames
    are stamped once the presenting call returns, when the X server may
    already show them, so "the last one before the change was seen" could be
    the stale one before it."""
    after = [i for i, t in enumerate(frames) if t > key_ns]
    before = [i for i, t in enumerate(frames) if t <= key_ns]
    if hashes and all(h is not None for h in hashes) and before:
        old = hashes[before[-1]]
        for stale, i in enumerate(after):
            if hashes[i] != old:
                return i, stale
        return None
    for stale, i in enumerate(after):
        if frames[i] > unchanged_ns:
            return i, stale
    return None


def one_try(s, log, key, box, draws_on_change, timeout=5.0, send=None):
    """Sends `key` (with send(key), by default a key through XTEST) and
    returns the try's figures in ms: latency to the changed frame (probe),
    to the read-back seeing it, the stale frames, the CPU time of the
    changed frame, and the frames presented for the key."""
    if draws_on_change:
        log.wait_quiet(QUIET_SECONDS)
    else:
        # Every turn draws: the key lands anywhere in a frame.
        time.sleep(random.uniform(0.1, 0.3))
    before = s.window_shot(box)
    key_ns = time.monotonic_ns()
    (send or s.quick_key)(key)
    end = key_ns + timeout * 1e9
    unchanged_ns = key_ns
    while True:
        read_ns = time.monotonic_ns()
        shot = s.window_shot(box)
        seen_ns = time.monotonic_ns()
        if not np.array_equal(shot, before):
            break
        if seen_ns > end:
            raise E2EFailure("%s changed nothing in %s within %.0f s" % (key, box, timeout))
        unchanged_ns = read_ns
        time.sleep(POLL_SECONDS)

    # A frame's line is written once the call that presents it returns: the
    # X server may show it a little earlier.
    def logged():
        return changed_frame(log.read()[1], log.hashes, key_ns, unchanged_ns)
    wait_until(logged, timeout, 0.01, "a logged frame showing %s (seen %.1f ms after it)" % (
        key, (seen_ns - key_ns) / 1e6))
    if draws_on_change:
        log.wait_quiet(QUIET_SECONDS)  # every frame the key caused is in the log
    frames = log.read()[1]
    found = changed_frame(frames, log.hashes, key_ns, unchanged_ns)
    index, stale = found
    return {"key": key, "latency": (frames[index] - key_ns) / 1e6, "seen": (seen_ns - key_ns) / 1e6, "stale": stale,
            "frame_cpu": (log.cpu[index] - log.cpu[index - 1]) / 1e6 if index else None,
            "frames": sum(1 for t in frames if t > key_ns) if draws_on_change else None}


def held_key(s, log, key, hold):
    """Frames presented for `key` held `hold` seconds, as a player types, and
    how many of them showed a picture new against the frame before (None
    for OpenGL: no hashes). On a game that draws on change."""
    log.wait_quiet(QUIET_SECONDS)
    key_ns = time.monotonic_ns()
    s.quick_key(key, hold)
    log.wait_quiet(QUIET_SECONDS)
    frames = log.read()[1]
    indexes = [i for i, t in enumerate(frames) if t > key_ns]
    hashes = log.hashes
    new = None
    if indexes and indexes[0] > 0 and all(hashes[i - 1] is not None for i in indexes):
        new = sum(1 for i in indexes if hashes[i] != hashes[i - 1])
    return len(indexes), new


def tries(s, log, keys, box, draws_on_change, count):
    """`count` tries, cycling through `keys` (a key and the one that undoes it)."""
    return [one_try(s, log, keys[n % len(keys)], box, draws_on_change) for n in range(count)]
