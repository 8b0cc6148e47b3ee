"""A real Xorg server with the dummy driver, for end-to-end tests that need
what Xvfb lacks: several monitors (RandR 1.5) and the video mode extensions
of a real server (RandR mode setting, XFree86-VidMode). The dummy driver
shows no mode change, but both extensions report one: display_state() is
how a test sees a mode left behind.

Needs root (Xorg opens its config and log where it is told only then).
"""
import os
import subprocess

from qs_check import check
from qs_session import XServer

# Modelines of the sizes the tests use (CVT, reduced blanking where needed).
MODELINES = {
    (2560, 1440): "312.25 2560 2752 3024 3488 1440 1443 1448 1493 -hsync +vsync",
    (1920, 1080): "148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync",
    (1280, 720): "74.25 1280 1390 1430 1650 720 725 730 750 +hsync +vsync",
    (1024, 768): "63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync",
}


def xorg_conf(monitors):
    """The config of a dummy screen with one output per (width, height) in
    monitors, left to right, the first one primary. Every output also offers
    the smaller modes, so that a program could switch to one. The dummy
    driver's clock limit drops the 2560 x 1440 modeline from the screen's
    own list; RandR keeps it for the output."""
    def modelines():
        return "".join('  Modeline "%dx%d" %s\n' % (w, h, line) for (w, h), line in MODELINES.items())

    text = ('Section "ServerFlags"\n  Option "AutoAddDevices" "false"\n  Option "AutoAddGPU" "false"\n'
            '  Option "DontVTSwitch" "true"\nEndSection\n\n'
            'Section "Device"\n  Identifier "dummy"\n  Driver "dummy"\n  VideoRam 256000\n')
    text += "".join('  Option "Monitor-DUMMY%d" "mon%d"\n' % (i, i) for i in range(len(monitors)))
    text += "EndSection\n\n"
    for i, (w, h) in enumerate(monitors):
        check((w, h) in MODELINES, "no modeline for a %d x %d monitor" % (w, h))
        text += ('Section "Monitor"\n  Identifier "mon%d"\n  HorizSync 5.0-1000.0\n  VertRefresh 5.0-200.0\n'
                 % i + modelines() + '  Option "PreferredMode" "%dx%d"\n' % (w, h))
        text += '  Option "Primary" "true"\n' if i == 0 else '  Option "RightOf" "mon%d"\n' % (i - 1)
        text += "EndSection\n\n"
    virtual = (sum(w for w, _ in monitors), max(h for _, h in monitors))
    text += ('Section "Screen"\n  Identifier "screen"\n  Device "dummy"\n  Monitor "mon0"\n  DefaultDepth 24\n'
             '  SubSection "Display"\n    Depth 24\n    Virtual %d %d\n  EndSubSection\nEndSection\n' % virtual)
    return text


class Xorg(XServer):
    """Xorg with the dummy driver and one monitor per (width, height) in
    monitors, side by side from 0, 0; the first is the primary."""

    def __init__(self, monitors, log_dir):
        check(os.geteuid() == 0, "Xorg takes a config and a log file of the test's own only from root")
        self.monitor_sizes = list(monitors)
        config = os.path.join(log_dir, "xorg.conf")
        with open(config, "w") as f:
            f.write(xorg_conf(self.monitor_sizes))
        super().__init__(["Xorg", "-config", config, "-noreset", "-nolisten", "tcp",
                          "-logfile", os.path.join(log_dir, "xorg.log"), "-novtswitch", "-sharevts"],
                         os.path.join(log_dir, "xorg-output.log"))
        try:
            expected = self._light_outputs()
            found = [m[1:] for m in monitors_of(self.name)]
            check(found == expected, "Xorg shows the monitors %s, not %s" % (found, expected))
        except BaseException:
            self.stop()
            raise

    def _light_outputs(self):
        """The dummy driver connects only its first output by itself; an
        output it has been given modes is connected too. Sets every
        monitor's mode and place and the screen's size; returns the
        monitors' (x, y, width, height)."""
        argv = ["xrandr", "--fb", "%dx%d" % (sum(w for w, _ in self.monitor_sizes),
                                             max(h for _, h in self.monitor_sizes))]
        places, x = [], 0
        for i, (w, h) in enumerate(self.monitor_sizes):
            output = "DUMMY%d" % i
            if i > 0:
                for mode_w, mode_h in MODELINES:
                    if mode_w <= w and mode_h <= h:
                        _run(["xrandr", "--addmode", output, "%dx%d" % (mode_w, mode_h)], self.name)
            argv += ["--output", output, "--mode", "%dx%d" % (w, h), "--pos", "%dx0" % x]
            argv += ["--primary"] if i == 0 else []
            places.append((x, 0, w, h))
            x += w
        _run(argv, self.name)
        return places

    @staticmethod
    def starter(monitors):
        """The x_server argument of a Session on such a server."""
        return lambda _width, _height, log_dir: Xorg(monitors, log_dir)


def xrandr(display, *args):
    return _run(["xrandr"] + list(args), display)


def _run(argv, display):
    env = dict(os.environ, DISPLAY=display)
    result = subprocess.run(argv, env=env, capture_output=True, timeout=30)
    check(result.returncode == 0, "%s failed: %s" % (" ".join(argv), result.stderr.decode().strip()))
    return result.stdout.decode("utf-8", "replace")


def monitors_of(display):
    """[(primary, x, y, width, height)] of the monitors RandR lists, in its
    order: lines like " 0: +*DUMMY0 2560/677x1440/381+0+0  DUMMY0"."""
    found = []
    for line in _run(["xrandr", "--listmonitors"], display).splitlines()[1:]:
        flags_name, geometry = line.split()[1:3]
        size, x, y = geometry.split("+")
        w, h = (int(part.split("/")[0]) for part in size.split("x"))
        found.append(("*" in flags_name, (int(x), int(y), w, h)))
    return [(primary,) + rect for primary, rect in found]


def display_state(display):
    """What RandR and VidMode report of the modes: equal before and after a
    run unless the run left a mode switched."""
    return {
        "xrandr --query": _run(["xrandr", "--query"], display),
        "xrandr --listmonitors": _run(["xrandr", "--listmonitors"], display),
        "xvidtune -show": _run(["xvidtune", "-show"], display),
    }


def state_changes(before, after):
    """The reports that differ, as text for a failure message ('' if none)."""
    return "".join("\n%s before:\n%s\nafter:\n%s" % (name, before[name], after[name])
                   for name in before if before[name] != after[name])
