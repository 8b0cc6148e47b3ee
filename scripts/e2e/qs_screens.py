"""Telling what the game shows from a screenshot: which image is on the
backdrop, colours and boxes around controls, the prompt's pixels."""
import os

import numpy as np
from PIL import Image

import game_sources
from qs_geometry import PROMPT_Y, backdrop_rect, letter_x_size, text_point

CLEAR_COLOUR = (0x3F, 0x3F, 0x3F)
# The four backdrops by the names the tests give them, from the game's own list.
BACKDROPS = {role.lower(): name + ".png" for role, name in game_sources.screen_images().items()
             if role in ("Splash", "Title", "Menu", "Game")}


class BackdropClassifier:
    """Tells which screen image is on the plane by comparing a coarse grid of
    the screenshot with each image mapped to where the plane lands. Uses the
    median cell difference after matching each image's brightness, so that
    controls, texts and the renderer's lighting and filtering do not decide it.
    """

    GRID = (64, 40)

    def __init__(self, assets_dir, width, height):
        self.width, self.height = width, height
        left, top, right, bottom = backdrop_rect(width, height)
        self.refs = {}
        self.full = {}
        for name, filename in BACKDROPS.items():
            path = os.path.join(assets_dir, "images", filename)
            image = Image.open(path).convert("RGB")
            canvas = Image.new("RGB", (width, height), CLEAR_COLOUR)
            w = int(round(right - left))
            h = int(round(bottom - top))
            scaled = image.resize((w, h), Image.BILINEAR)
            canvas.paste(scaled, (int(round(left)), int(round(top))))
            self.full[name] = np.asarray(canvas)
            self.refs[name] = self._cells(self.full[name])
        # Cells inside the plane only: the clear bands match every image.
        gx, gy = self.GRID
        xs = (np.arange(gx) + 0.5) * width / gx
        ys = (np.arange(gy) + 0.5) * height / gy
        inside_x = (xs > left + 2) & (xs < right - 2)
        inside_y = (ys > top + 2) & (ys < bottom - 2)
        self.mask = inside_y[:, None] & inside_x[None, :]

    def _cells(self, array):
        # Every 4th pixel is plenty for a 64 x 40 grid, and 16 times cheaper
        # (the start-up test classifies frames as fast as it can).
        image = Image.fromarray(np.ascontiguousarray(array[::4, ::4, :3]).astype(np.uint8))
        return np.asarray(image.resize(self.GRID, Image.BOX), dtype=np.float32)

    def scores(self, shot):
        """{name: difference}; smaller is closer (0..255 scale)."""
        cells = self._cells(np.asarray(shot))[self.mask]
        out = {}
        for name, ref in self.refs.items():
            r = ref[self.mask]
            # Match brightness per channel (the backdrop is lit), then take
            # the median absolute difference over the cells.
            gain = (cells.mean(axis=0) + 1.0) / (r.mean(axis=0) + 1.0)
            diff = np.abs(cells - r * gain).mean(axis=1)
            out[name] = float(np.median(diff))
        return out

    def classify(self, shot, max_diff=22.0, margin=1.6):
        """The name of the image on screen, or None when no image is a clear
        match (a blank window, a half-drawn frame)."""
        scores = self.scores(shot)
        ranked = sorted(scores.items(), key=lambda kv: kv[1])
        (best, best_score), (_, second_score) = ranked[0], ranked[1]
        if best_score <= max_diff and second_score >= margin * max(best_score, 1.0):
            return best
        return None


def changed_pixels(a, b):
    """How many pixels differ by more than filtering noise between two shots."""
    diff = np.abs(a.astype(np.int16) - b.astype(np.int16)).max(axis=2)
    return int((diff > 24).sum())


def gold_pixels(crop):
    """Pixels of the gold tick of a checked box."""
    r, g, b = (crop[:, :, i].astype(np.int16) for i in range(3))
    return int(((r > 170) & (g > 110) & (b < 110) & (r - b > 90)).sum())


def colour_mask(shot, rgb, tolerance=40):
    diff = np.abs(shot.astype(np.int16) - np.array(rgb, dtype=np.int16)).max(axis=2)
    return diff <= tolerance


def band_box(size, y_centre_px, half_height, x_left=0, x_right=None):
    w, h = size
    top = max(0, int(y_centre_px - half_height))
    bottom = min(h, int(y_centre_px + half_height))
    right = w if x_right is None else min(w, int(x_right))
    left = max(0, int(x_left))
    return (left, top, right - left, bottom - top)


def prompt_pixels(session, shot=None, size=None):
    """Count of prompt-yellow pixels in the prompt's band (of a window of
    `size`, by default the session's)."""
    w, h = size or session.size
    _, py = text_point(0, PROMPT_Y, w, h)
    lh = letter_x_size(w, h)[1]
    box = band_box((w, h), py, 2 * lh)
    crop = session.window_shot(box) if shot is None else crop_box(shot, box)
    r, g, b = (crop[:, :, i].astype(np.int16) for i in range(3))
    return int(((r > 200) & (g > 200) & (b < 90)).sum())


def clip_box(box, size):
    """box = (x, y, w, h) cut to a window of size (w, h)."""
    x, y, w, h = box
    left, top = max(0, int(x)), max(0, int(y))
    right, bottom = min(size[0], int(x + w)), min(size[1], int(y + h))
    return (left, top, max(0, right - left), max(0, bottom - top))


def crop_box(shot, box):
    x, y, w, h = clip_box(box, (shot.shape[1], shot.shape[0]))
    return shot[y:y + h, x:x + w]


def button_box(session, y_plane, widen=1.3):
    """A box around the button centred at plane (0, y): 8 X wide, 1.75 X tall."""
    lw, lh = letter_x_size(*session.size)
    cx, cy = session.point(0, y_plane)
    half_w = int(8 * lw * widen / 2)
    half_h = int(1.75 * lh * widen / 2)
    return (max(0, cx - half_w), max(0, cy - half_h), 2 * half_w, 2 * half_h)




def face_share(session, shot, y_plane):
    """The share of the box around the button at plane (0, y) that shows a
    button's dark face (the clear colour): above 0.5 the button is up, below
    0.2 it is gone."""
    crop = crop_box(shot, button_box(session, y_plane, widen=0.8))
    return float(colour_mask(crop, CLEAR_COLOUR, 24).mean())
