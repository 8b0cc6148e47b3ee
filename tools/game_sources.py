"""Facts the game's sources hold that the tools and tests need too, read from
the headers themselves so that each is written down once:

- the window icon sizes: `WindowIconSizes` in src/desktop/window_icon.h;
- the game's title: `QS_GAME_TITLE` in src/common/game_title.h.
"""
import os
import re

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
