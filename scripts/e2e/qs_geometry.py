"""Where things land on the game's window: the camera's projection of the
text plane and the backdrop, the display classes, and the places of the
controls and texts, read from the game's own layout (tools/screen_layout.py).
"""
import math

import numpy as np


import screen_layout

PROMPT_Y = screen_layout.PROMPT_Y
MENU_BUTTONS = screen_layout.MENU_BUTTONS
MUSIC_ON_Y = screen_layout.MUSIC_ON_Y
DONE_Y = screen_layout.DONE_Y
SHEET_LABEL_X = screen_layout.SHEET_LABEL_X
SHEET_VALUE_X = screen_layout.SHEET_VALUE_X
# The sheet's rows, top to bottom: label, height and the starting character's value.
SHEET_ROWS = list(zip(
    ["Brawn", "Agility", "Brains", "Stamina", "Hit Points", "Action Points", "Defense", "Weapon", "Damage",
     "Unspent Points"],
    screen_layout.SHEET_ROWS_Y,
    ["10", "10", "10", "10", "10 / 10", "5 / 5", "5", "Hands", "1 - 3", "10"]))

H_TAN = math.tan(math.pi / 5.0)  # half of the 72 degree vertical field of view
BACKDROP_BASE = 826.0
TEXT_BASE = 823.0
PLANE_HALF_WIDTH = 960.0


def text_depth(width, height):
    # The engine compares the ratio as a float; float32 keeps the bounds exact.
    ratio = float(np.float32(width) / np.float32(height))
    depth = 0.0
    if 1.0 <= ratio < 1.3:
        depth = 199.0
    elif 1.3 <= ratio < 1.47:
        depth = 165.0
    # A narrow window (portrait, nearly square) would cut more than a tenth
    # of the plane's width: the plane moves back until all of it shows.
    if (BACKDROP_BASE + depth) * H_TAN * ratio / PLANE_HALF_WIDTH < 0.9:
        depth = float(np.float32(PLANE_HALF_WIDTH / (H_TAN * ratio) - BACKDROP_BASE))
    return depth


def project(x, y, z, width, height):
    aspect = width / height
    sx = width / 2.0 * (1.0 + x / (z * H_TAN * aspect))
    sy = height / 2.0 * (1.0 - y / (z * H_TAN))
    return sx, sy


def text_point(x, y, width, height):
    """Window pixel of a point on the plane the controls and texts live on."""
    sx, sy = project(x, y, TEXT_BASE + text_depth(width, height), width, height)
    return int(round(sx)), int(round(sy))


def backdrop_rect(width, height):
    """(left, top, right, bottom) in window pixels of the 1920 x 1200 plane."""
    z = BACKDROP_BASE + text_depth(width, height)
    left, top = project(-960.0, 600.0, z, width, height)
    right, bottom = project(960.0, -600.0, z, width, height)
    return left, top, right, bottom


def display_class(width, height):
    diagonal = int(math.sqrt(width * width + height * height))
    if diagonal <= 1439:
        return 0
    if diagonal >= 1921:
        return 2
    return 1


def letter_x_size(width, height):
    """Approximate size of "X" in the game font of this display class (only
    used to size crops generously, never asserted)."""
    return [(11, 16), (14, 20), (17, 24)][display_class(width, height)]
