"""Facts the game's sources hold that the tools and tests need too, read from
the headers themselves so that each is written down once:

- the window icon sizes: `WindowIconSizes` in src/desktop/window_icon.h;
- the game's title: `QS_GAME_TITLE` in src/common/game_title.h;
- the screen images: the `...Image` paths in src/gui/screen_images.h;
- the settings keys the game reads: `SettingKeys` in src/app/settings_file.h;
- the exit statuses: the `ExitStatus...` constants in src/common/exit_status.h,
  with the stop signals of src/common/stop_signals.cpp;
- the smallest window: `MinWindowWidth` and `MinWindowHeight` in
  src/common/window_size.h;
- the limits on the files the game reads: src/common/file_limits.h.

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
    found = re.findall(r'constexpr const char\* (\w+)Image = "images/(\w+)\.png";', _read("gui/screen_images.h"))
    if not found:
        raise ValueError("gui/screen_images.h: no screen images found")
    return dict(found)


def _constants(relative):
    """{name: value} of every `constexpr <integer type> Name = <expression>;`
    in a header, the expression evaluated over the names before it."""
    values = {}
    for name, expression in re.findall(r"constexpr\s+[\w:]+\s+(\w+)\s*=\s*([^;{]+);", _read(relative)):
        values[name] = eval(expression, {"__builtins__": {}}, dict(values))
    if not values:
        raise ValueError("%s: no constants found" % relative)
    return values


def exit_statuses():
    """{"Played": 0, "CannotOpen": 1, "DisplayLost": 3, "SignalBase": 128}."""
    return {name[len("ExitStatus"):]: value for name, value in _constants("common/exit_status.h").items()}


def smallest_window():
    """(width, height) of the smallest window the game opens."""
    values = _constants("common/window_size.h")
    return values["MinWindowWidth"], values["MinWindowHeight"]


def file_limits():
    """{name: bytes} of the byte limits on the files the game reads, and
    {name: (bytes, pixels)} of the assets' (MaxMusicFileBytes, ScreenImageLimit...)."""
    text = _read("common/file_limits.h")
    values = _constants("common/file_limits.h")
    for name, fields in re.findall(r"constexpr\s+AssetLimit\s+(\w+)\s*\{([^}]*)\}", text):
        values[name] = tuple(eval(field, {"__builtins__": {}}, dict(values)) for field in fields.split(","))
    return values


def settings_keys():
    """Every key of data/settings.dat the game reads, as the game lists them."""
    listed = _match(r"SettingKeys\[\]\s*=\s*\{([^}]*)\}", "app/settings_file.h")
    return re.findall(r'"(\w+)"', listed)


def exit_statuses_by_code():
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
