#!/usr/bin/python3
"""Proof that a game run with broken input still works: from the title to the
menu, through the character sheet and the options and out by Exit.

Where both screens of a step have their image, the next image must show;
where a case took one away (missing, truncated, no archive: the case names
that screen as missing) or both share it (menu and options), the step must
change the part of the window it is about instead: the label column for the
sheet, the Exit button for the menu and the options. The last step, a click
on Exit ending the game with status 0, can only work if the menu really is up.
"""
import numpy as np

from game_sources import exit_statuses
from qs_check import E2EFailure, check, wait_until
from qs_geometry import DONE_Y, MENU_BUTTONS, text_point
from qs_screens import button_box, clip_box, crop_box, prompt_pixels


def _region_changed(s, before, box, what, timeout=15):
    def changed():
        if not s.running():
            raise E2EFailure("the game exited with %s waiting for %s" % (s.proc.returncode, what))
        after = crop_box(s.window_shot(), box)
        diff = np.abs(after.astype(np.int16) - before.astype(np.int16)).max(axis=2)
        return int((diff > 40).sum()) >= 40

    wait_until(changed, timeout, 0.05, what)


class MenuWalk:
    def __init__(self, s, missing=()):
        """missing: the backdrops ("splash", "title", "menu", "game") whose
        image the game cannot have in this run."""
        self.s = s
        self.missing = set(missing)
        w, h = s.size
        left, top = text_point(-940, 580, w, h)
        right, bottom = text_point(-420, -260, w, h)
        self.labels = clip_box((left, top, right - left, bottom - top), s.size)
        self.exit_box = clip_box(button_box(s, MENU_BUTTONS["Exit"]), s.size)

    def _crop(self, box):
        return crop_box(self.s.window_shot(), box)

    def _step(self, act, source, target, box, what):
        """act(), then the target screen: its image, when both screens have
        theirs (None: the image stays), else the change the step makes in box."""
        before = self._crop(box)
        act()
        if None in (source, target) or {source, target} & self.missing:
            _region_changed(self.s, before, box, what)
        else:
            self.s.wait_backdrop(target, 15, what)

    def title(self, timeout=40):
        if "title" in self.missing:
            wait_until(lambda: self.s.running() and prompt_pixels(self.s) > 20, timeout, 0.05,
                       "the blinking title prompt")
        else:
            self.s.wait_backdrop("title", timeout)

    def menu(self):
        """From the title to the menu with a click beside every control."""
        self.title()
        self._step(lambda: self.s.click_plane(0, 450), "title", "menu", self.exit_box, "the menu after a click on the title")

    def tour(self):
        """Menu -> sheet -> menu -> options -> menu, each step checked."""
        s = self.s
        self._step(lambda: s.click_plane(0, MENU_BUTTONS["Start"]), "menu", "game", self.labels, "the character sheet")
        self._step(lambda: s.key("Escape"), "game", "menu", self.labels, "the menu after Escape on the sheet")
        # The options share the menu's image: the hidden Exit tells them apart.
        self._step(lambda: s.click_plane(0, MENU_BUTTONS["Options"]), "menu", None, self.exit_box, "the options panel")
        self._step(lambda: s.click_plane(0, DONE_Y), None, "menu", self.exit_box, "the menu after Done")

    def exit(self):
        self.s.click_plane(0, MENU_BUTTONS["Exit"])
        status = self.s.wait_exit(30)
        check(status == exit_statuses()["Played"], "Exit on the menu ended the game with status %s" % status)

