"""Failures and waiting for the end-to-end drivers: every wait has a deadline."""
import time

import numpy as np


class E2EFailure(AssertionError):
    pass


class Inconclusive(E2EFailure):
    """The machine was too busy to observe what a check needs (a timing
    window passed without a screenshot): not a fault of the game."""


def check(condition, message):
    if not condition:
        raise E2EFailure(message)


def wait_until(predicate, timeout, interval=0.05, what="condition"):
    """Polls predicate() until it returns something truthy; returns that value.
    Raises E2EFailure with `what` once the deadline passes."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if isinstance(value, np.ndarray) or value:
            return value
        if time.monotonic() >= end:
            raise E2EFailure("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)
