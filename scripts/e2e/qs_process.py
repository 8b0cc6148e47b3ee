"""The processes the tests and benchmarks start: the X servers, the game,
the desktops' programs and the measured programs. Each runs in a process
group of its own that dies with the test process, so nothing lingers when a
test is killed (a CTest timeout) or fails.
"""
import os
import signal
import subprocess

from qs_check import wait_until


def die_with_parent():
    """Run in each child before exec: if the test process is killed, the
    child is killed too instead of lingering."""
    import ctypes
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def _pinned(cpu):
    def setup():
        os.sched_setaffinity(0, {cpu})
        die_with_parent()
    return setup


class Process:
    """One program in a process group of its own, its output (stdout and
    stderr) in log_path. cpu: pin it to that CPU. stdin: DEVNULL unless
    given (subprocess.PIPE to write to it); stdout: a file its standard
    output goes to instead of the log (a recorder's data); pass_fds:
    descriptors it inherits."""

    def __init__(self, argv, log_path, env=None, cwd=None, stdin=subprocess.DEVNULL, stdout=None, pass_fds=(),
                 cpu=None):
        self.argv = list(argv)
        self.log_path = log_path
        self._log = open(log_path, "wb")
        try:
            self.proc = subprocess.Popen(self.argv, env=env, cwd=cwd, stdin=stdin,
                                         stdout=self._log if stdout is None else stdout, stderr=self._log,
                                         pass_fds=pass_fds, start_new_session=True,
                                         preexec_fn=die_with_parent if cpu is None else _pinned(cpu))
        except BaseException:
            self._log.close()
            raise

    @property
    def pid(self):
        return self.proc.pid

    def running(self):
        return self.proc.poll() is None

    def log(self):
        try:
            with open(self.log_path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def pause(self):
        os.kill(self.proc.pid, signal.SIGSTOP)

    def resume(self):
        os.kill(self.proc.pid, signal.SIGCONT)

    def _signal_group(self, sig):
        try:
            os.killpg(self.proc.pid, sig)
        except ProcessLookupError:
            pass

    def stop(self, grace=5):
        """SIGTERM to the group, then SIGKILL to whatever of it is left."""
        for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 10)):
            self._signal_group(sig)
            try:
                self.proc.wait(wait)
                break
            except subprocess.TimeoutExpired:
                pass
        self._signal_group(signal.SIGKILL)  # children that outlived their leader
        self._log.close()

    def kill(self):
        """SIGKILL to the group at once."""
        self._signal_group(signal.SIGKILL)
        self.proc.wait(10)
        self._log.close()


def start_session_bus(directory, env):
    """A private session bus, as every desktop session has, with its socket
    and log in directory; returns its Process and its address (for
    DBUS_SESSION_BUS_ADDRESS) once it listens. Without one, programs that
    want a bus (the window managers' helpers, the game's audio library)
    would autolaunch one that outlives the test."""
    path = os.path.join(directory, "bus")
    bus = Process(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + path],
                  os.path.join(directory, "dbus.log"), env=env)
    try:
        wait_until(lambda: os.path.exists(path), 15, 0.05, "the session bus")
    except BaseException:
        bus.stop()
        raise
    return bus, "unix:path=" + path
