"""Facts the game's sources hold that the tools and tests need too, read from
the headers themselves so that each is written down once:

- the window icon sizes: `WindowIconSizes` in src/desktop/window_icon.h;
- the game's title: `QS_GAME_TITLE` in src/common/game_title.h;
- the screen images: the `...Image` paths in src/app/screen_images.h;
- the settings keys the game reads: src/app/settings_file.cpp;
- the exit statuses: src/common/exit_status.h, with the stop signals of
  src/common/stop_signals.cpp.

The build asks for them on the command line: `game_sources.py
window-icon-sizes` and `game_sources.py screen-images` print a CMake list.
"""
import os
import re
import signal
import sys

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "src")


def _read(relative):
    with open(os.path.join(SRC, relative)) as f:
        return f.read()


def _match(pattern, relative):
    found = re.search(pattern, _read(relative))
    if not found:
        raise ValueError("%s: no match for %s" % (relative, pattern))
    return found.group(1)


def window_icon_sizes():
    """The pixel sizes of the window icons, smallest first."""
    listed = _match(r"WindowIconSizes\[\]\s*=\s*\{([^}]*)\}", "desktop/window_icon.h")
    return sorted(int(size) for size in listed.split(","))


def game_title():
    """The game's name as its window shows it."""
    return _match(r'#define\s+QS_GAME_TITLE\s+"([^"]+)"', "common/game_title.h")


def screen_images():
    """{role: file name without .png} of every screen image, in the header's
    order: {"Splash": "developer_screen", "Title": "title_screen", ...}."""
    found = re.findall(r'constexpr const char\* (\w+)Image = "images/(\w+)\.png";', _read("app/screen_images.h"))
    if not found:
        raise ValueError("app/screen_images.h: no screen images found")
    return dict(found)


def settings_keys():
    """Every key of data/settings.dat the game looks up, in the order it
    applies them."""
    found = re.findall(r'find\(settings, "(\w+)"\)', _read("app/settings_file.cpp"))
    if not found:
        raise ValueError("app/settings_file.cpp: no settings keys found")
    return found


def exit_statuses():
    """{status: what it is named in the sources} of every exit status the
    game can end with: the ExitStatus... constants, and the signal base plus
    each stop signal ({129: "SIGHUP", ...})."""
    constants = dict(re.findall(r"constexpr int ExitStatus(\w+) = (\d+);", _read("common/exit_status.h")))
    base = int(constants.pop("SignalBase"))
    listed = _match(r"StopSignals\[\]\s*=\s*\{([^}]*)\}", "common/stop_signals.cpp")
    statuses = {int(value): name for name, value in constants.items()}
    for name in listed.split(","):
        statuses[base + signal.Signals[name.strip()].value] = name.strip()
    return dict(sorted(statuses.items()))


if __name__ == "__main__":
    ANSWERS = {"window-icon-sizes": window_icon_sizes, "screen-images": lambda: screen_images().values()}
    if len(sys.argv) != 2 or sys.argv[1] not in ANSWERS:
        sys.exit("usage: game_sources.py %s" % "|".join(ANSWERS))
    print(";".join(str(value) for value in ANSWERS[sys.argv[1]]()), end="")
