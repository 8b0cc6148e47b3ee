"""Processes a driver run started, found by a marker variable in their
environment. Whatever they start inherits it (a D-Bus daemon autolaunched on
the game's behalf too), so a process that still carries a run's marker once
the run is over was left behind by it, whoever else uses the machine."""
import os
import signal
import uuid

MARKER = "QS_RUN_MARKER"


def new_marker():
    return uuid.uuid4().hex


def processes_with(marker):
    """{pid: command line} of every process whose environment holds `marker`."""
    wanted = ("%s=%s" % (MARKER, marker)).encode()
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                found[int(entry)] = f.read().replace(b"\0", b" ").decode("utf-8", "replace").strip()
        except OSError:
            continue  # gone meanwhile, or not ours to read
    return found


def end_all(marker):
    """Kills every process still carrying `marker`; returns what it found."""
    left = processes_with(marker)
    for pid in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    return left


def describe(processes):
    return "; ".join("%d %s" % item for item in sorted(processes.items()))
