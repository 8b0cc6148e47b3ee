#!/usr/bin/python3
"""From the title by a left click to the menu, then every screen the menu
opens: its four buttons with "Resume" greyed and inert, the options panel
closed by "Done" and by Escape, the character sheet with its starting values
and inert point buttons, Escape back, and "Exit" ending with status 0."""
import re
import sys
import time

from qs_check import check, wait_until
from qs_flows import (assert_unchanged, park, park_and_shoot, parse_args, reach_title, run_flows, session,
                      shot_on_failure)
from qs_geometry import DONE_Y, MENU_BUTTONS, MUSIC_ON_Y, SHEET_LABEL_X, SHEET_ROWS, SHEET_VALUE_X, letter_x_size
from qs_ocr import normalise_text, ocr, read_text, read_texts
from qs_screens import button_box, changed_pixels, colour_mask, crop_box, face_share, gold_pixels

WHITE = (255, 255, 255)
GREY_TEXT = (0x7F, 0x7F, 0x7F)
FACE = (0x3F, 0x3F, 0x3F)
LABEL_BROWN = (0x73, 0x47, 0x2F)
BLACK = (0, 0, 0)


def caption(s, shot, y):
    """A button's caption: light text on the dark face, read inverted in grey
    levels from inside the border (whose edges OCR would take for letters)."""
    lw, lh = letter_x_size(*s.size)
    cx, cy = s.point(0, y)
    box = (cx - int(3.6 * lw), cy - int(0.75 * lh), int(7.2 * lw), int(1.5 * lh))
    return normalise_text(ocr(crop_box(shot, box), scale=4, psm=7, invert=True))


def check_menu(s, shot):
    check(s.backdrop(shot) == "menu", "not the menu image")
    for name, y in MENU_BUTTONS.items():
        check(face_share(s, shot, y) > 0.5, "no dark grey button face where %r belongs" % name)
        text = caption(s, shot, y)
        check(text.lower() == name.lower(), "the %r button reads %r" % (name, text))
    resume = crop_box(shot, button_box(s, MENU_BUTTONS["Resume"], widen=1.0))
    start = crop_box(shot, button_box(s, MENU_BUTTONS["Start"], widen=1.0))
    check(colour_mask(resume, WHITE, 30).sum() < 5, "the Resume caption is not greyed (white pixels)")
    check(colour_mask(resume, GREY_TEXT, 20).sum() > 15, "the Resume caption has no grey text")
    check(colour_mask(start, WHITE, 30).sum() > 15, "the Start caption is not white")


def check_options(s, shot, problems):
    check(s.backdrop(shot) == "menu", "the options panel is not on the menu image")
    for name, y in MENU_BUTTONS.items():
        check(face_share(s, shot, y) < 0.2, "the %r button still shows on the options panel" % name)
    check(face_share(s, shot, DONE_Y) > 0.5, "no button face where Done belongs")
    text = caption(s, shot, DONE_Y)
    check(text.lower() == "done", "the Done button reads %r" % text)
    box = button_box(s, MUSIC_ON_Y, widen=1.6)
    label, readings = read_text(s, shot, box, WHITE, "menu")
    # Noted, not raised: a wrong label should not hide the faults after it.
    if "music on" not in label.lower():
        problems.append("the checkbox label reads %r, not 'Music On' (readings %s)" % (label, readings))
    check(gold_pixels(crop_box(shot, box)) > 8, "the Music On box is not ticked")


def sheet_boxes(s, y, has_buttons):
    """Boxes of a row's label (centred at x -750) and value (x -500); the
    value box stops short of the "+" button that starts 1.2 X right of it."""
    lw, lh = letter_x_size(*s.size)
    lx, ly = s.point(SHEET_LABEL_X, y)
    vx, _ = s.point(SHEET_VALUE_X, y)
    top = ly - lh
    height = 2 * lh
    # Labels are centred: "Unspent Points:" reaches far left, never far right.
    label_left = max(0, int(lx - (vx - lx) * 0.75))
    label = (label_left, top, int(lx + (vx - lx) * 0.55) - label_left, height)
    value_half = int(1.05 * lw) if has_buttons else 5 * lw
    value = (vx - value_half, top, 2 * value_half, height)
    return label, value


def point_button_centres(s, y):
    lw, _ = letter_x_size(*s.size)
    vx, vy = s.point(SHEET_VALUE_X, y)
    plus = vx + 2.2 * lw
    return (int(plus), vy), (int(plus + 2.2 * lw), vy)


def read_sheet(s, shot):
    label_boxes, number_boxes, word_boxes = [], [], []
    for index, (name, y, _) in enumerate(SHEET_ROWS):
        label_box, value_box = sheet_boxes(s, y, index < 4)
        label_boxes.append(label_box)
        (word_boxes if name == "Weapon" else number_boxes).append(value_box)
    labels, _ = read_texts(s, shot, label_boxes, LABEL_BROWN, "game")
    numbers, _ = read_texts(s, shot, number_boxes, BLACK, "game", whitelist="0123456789/-")
    words, _ = read_texts(s, shot, word_boxes, BLACK, "game")
    values = iter(numbers)
    return [(label, words[0] if name == "Weapon" else next(values))
            for label, (name, _, _) in zip(labels, SHEET_ROWS)]


def check_sheet(s, shot):
    check(s.backdrop(shot) == "game", "the character sheet is not on the game image")
    rows = read_sheet(s, shot)
    expected = [(name + ":", value) for name, _, value in SHEET_ROWS]
    # Letters decide a label (OCR adds stray dots at crop edges); every
    # character but spaces decides a value.
    def letters(text):
        return re.sub("[^a-z]", "", text.lower())

    wrong = [(got, want) for got, want in zip(rows, expected)
             if letters(got[0]) != letters(want[0]) or got[1].replace(" ", "") != want[1].replace(" ", "")]
    check(not wrong, "sheet rows read wrong (read, expected): %s" % wrong)
    lw, lh = letter_x_size(*s.size)
    for index, (name, y, _) in enumerate(SHEET_ROWS):
        plus, minus = point_button_centres(s, y)
        whites = []
        for (cx, cy), sign in ((plus, "+"), (minus, "-")):
            box = (cx - int(0.8 * lw), cy - int(0.4 * lh), int(1.6 * lw), int(0.8 * lh))
            crop = crop_box(shot, box)
            if index < 4:
                check(colour_mask(crop, FACE, 24).mean() > 0.4, "no %r button beside %s" % (sign, name))
            else:
                check(colour_mask(crop, FACE, 10).mean() < 0.3, "a point button beside %s" % name)
            whites.append(int(colour_mask(crop, WHITE, 60).sum()))
        if index < 4:
            check(whites[1] > 0 and whites[0] > 1.3 * whites[1],
                  "the buttons beside %s do not look like '+' then '-' (white pixels %s)" % (name, whites))


def left_click_to_menu(s):
    """A left press held at a corner leaves the title; its release opens the menu."""
    w, h = s.size
    s.mouse_down(w - 5, 5)
    try:
        time.sleep(0.8)
        check(s.backdrop() == "title", "a left button press (not yet released) left the title")
    finally:
        s.mouse_up()
    s.wait_backdrop("menu", 15, "the menu after a left click on the title")


def flow_menu_screens(args, size):
    problems = []
    with session(args, size) as s:
        reach_title(s)
        left_click_to_menu(s)
        menu = park_and_shoot(s)
        with shot_on_failure(s, "menu"):
            check_menu(s, menu)

        s.click_plane(0, MENU_BUTTONS["Resume"])
        assert_unchanged(s, menu, "a click on the disabled Resume")

        first_options = None
        for leave in ("Done", "Escape"):
            s.click_plane(0, MENU_BUTTONS["Options"])
            park(s)
            wait_until(lambda: face_share(s, s.window_shot(), DONE_Y) > 0.5, 15, what="the options panel")
            options = s.wait_stable()
            if first_options is None:
                first_options = options
                with shot_on_failure(s, "options"):
                    check_options(s, options, problems)
            else:
                check(changed_pixels(options, first_options) == 0,
                      "the options panel looks different the second time")
            if leave == "Done":
                s.click_plane(0, DONE_Y)
            else:
                s.key("Escape")
            park(s)
            wait_until(lambda: face_share(s, s.window_shot(), MENU_BUTTONS["Start"]) > 0.5, 15,
                       what="the menu after %s on the options" % leave)
            back = s.wait_stable()
            check(changed_pixels(back, menu) == 0, "the menu after %s differs from the first menu" % leave)

        s.click_plane(0, MENU_BUTTONS["Start"])
        s.wait_backdrop("game", 15, "the character sheet")
        sheet = park_and_shoot(s)
        with shot_on_failure(s, "sheet"):
            check_sheet(s, sheet)
        # The point buttons are inert: the values (and everything else) stay.
        for index in range(4):
            plus, minus = point_button_centres(s, SHEET_ROWS[index][1])
            s.click(*plus)
            s.click(*minus)
        assert_unchanged(s, sheet, "clicks on the point buttons")

        s.key("Escape")
        s.wait_backdrop("menu", 15, "the menu after Escape on the character sheet")
        back = park_and_shoot(s)
        check(changed_pixels(back, menu) == 0, "the menu after the character sheet differs from the first menu")

        s.click_plane(0, MENU_BUTTONS["Exit"])
        status = s.wait_exit(30)
        check(status == 0, "Exit ended the game with status %s" % status)
        # Every image, font page and checkmark has a size the software
        # renderer takes as it is; a rescaled one is blurred and, for a
        # checkmark, drawn at the wrong size.
        rescaled = [line for line in s.log().splitlines() if "reformat" in line]
        check(not rescaled, "textures were rescaled: %s" % "; ".join(rescaled))
    check(not problems, "; ".join(problems))


def main():
    args = parse_args(__doc__)
    return run_flows(args, [flow_menu_screens])


if __name__ == "__main__":
    sys.exit(main())
