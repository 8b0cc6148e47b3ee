"""Where the game puts its controls and texts on the text plane, read from
the game's own src/gui/screen_layout.h, so that the screen art (and the
end-to-end tests) use the very numbers the game is built with.

Scene units: x to the right, y up, (0, 0) the centre of the 1920 x 1200
backdrop. Each definition is one line, `constexpr <type> <Name> = <number>;`.
"""
import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "src", "gui", "screen_layout.h")
_DEFINITION = re.compile(r"^\s*constexpr\s+\w+\s+(\w+)\s*=\s*(-?[0-9.]+)f?\s*;", re.M)


def read(path=HEADER):
    """{name: number} of every definition in the header."""
    with open(path) as f:
        values = {name: float(number) for name, number in _DEFINITION.findall(f.read())}
    if not values:
        raise ValueError("no layout definitions found in %s" % path)
    return values


_LAYOUT = read()
PROMPT_Y = _LAYOUT["PromptY"]
MENU_BUTTONS = {"Start": _LAYOUT["StartY"], "Resume": _LAYOUT["ResumeY"], "Options": _LAYOUT["OptionsY"],
                "Exit": _LAYOUT["ExitY"]}
MUSIC_ON_Y = _LAYOUT["MusicOnY"]
DONE_Y = _LAYOUT["DoneY"]
SHEET_LABEL_X = _LAYOUT["SheetLabelX"]
SHEET_VALUE_X = _LAYOUT["SheetValueX"]
SHEET_ROW_STEP = _LAYOUT["SheetRowStep"]
# Heights of the sheet's rows, top to bottom.
SHEET_ROWS_Y = [_LAYOUT["SheetTopRowY"] - SHEET_ROW_STEP * i for i in range(int(_LAYOUT["SheetRowCount"]))]
