#!/usr/bin/python3
"""The manual page as `man` shows it: it renders without a warning, lists
every settings key the game reads and every exit status it can end with,
and nothing the game no longer has. Keys and statuses come from the game's
sources (tools/game_sources.py)."""
import argparse
import os
import re
import subprocess
import sys
import unittest

import game_sources

ARGS = None
# Where an item of a section starts in man's output; its text is indented
# further.
ITEM = re.compile(r"^ {7}(\S+)")


def render(page):
    """(text, warnings) of `man -l page`, laid out as lintian checks it."""
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MANROFFSEQ="")
    result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", page], env=env,
                            capture_output=True, text=True, timeout=60, check=True)
    return result.stdout, result.stderr


def sections(text):
    """{heading: [lines]} of a rendered page."""
    found = {}
    lines = None
    for line in text.splitlines():
        if re.match(r"^[A-Z][A-Z ]+$", line):
            lines = found.setdefault(line, [])
        elif lines is not None:
            lines.append(line)
    return found


def items(lines):
    """The first word of every item in a section, in order."""
    return [m.group(1) for m in map(ITEM.match, lines) if m]


class ManPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.text, cls.warnings = render(ARGS.man)
        cls.sections = sections(cls.text)

    def test_renders_without_warnings(self):
        self.assertEqual(self.warnings, "")
        for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "FILES", "EXIT STATUS"):
            self.assertIn(heading, self.sections)

    def test_every_settings_key_the_game_reads(self):
        keys = game_sources.settings_keys()
        listed = [word for word in items(self.sections["FILES"]) if re.fullmatch(r"[a-z]+(_[a-z]+)+", word)]
        self.assertEqual(sorted(listed), sorted(keys))

    def test_every_exit_status_the_game_has(self):
        statuses = game_sources.exit_statuses_by_code()
        listed = [int(word) for word in items(self.sections["EXIT STATUS"]) if word.isdigit()]
        self.assertEqual(listed, list(statuses))
        # Each signal's status says which signal it is.
        body = "\n".join(self.sections["EXIT STATUS"])
        for status, name in statuses.items():
            if name.startswith("SIG"):
                with self.subTest(status=status):
                    self.assertRegex(body, r"(?m)^ {7}%d +%s\b" % (status, name))


if __name__ == "__main__":
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--man", required=True, help="the manual page as the build makes it")
    ARGS = ap.parse_args()
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
