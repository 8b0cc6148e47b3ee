#!/usr/bin/python3
"""The README as a newcomer uses it: its settings table lists every key the
game reads, its exit-status table every status the game can end with (each
signal's row naming the signal), and every command it shows can run: the
scripts and paths they name exist (scripts executable), the presets they ask
for are there, the environment variables they set are read, and the ctest
commands list the tests they mean. Keys and statuses come from the game's
sources (tools/game_sources.py)."""
import argparse
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import unittest

import game_sources

ARGS = None
# Folders of the repository a path in the README may start with.
REPO_FOLDERS = ("src/", "tests/", "tools/", "bench/", "scripts/", "dist/", "docs/", ".ci/")


def section(text, heading):
    """The lines under `## heading`, up to the next heading of that level."""
    found = re.search(r"(?ms)^## %s\n(.*?)(?=^## |\Z)" % re.escape(heading), text)
    if not found:
        raise AssertionError("README has no section %r" % heading)
    return found.group(1)


def table_rows(lines):
    """The cells of each body row of the first table in `lines`."""
    rows = [line.strip().strip("|").split("|") for line in lines.splitlines() if line.startswith("|")]
    return [[cell.strip() for cell in row] for row in rows[2:]]


def commands(text):
    """Every command the README shows: each line of a code block, and each
    inline span that starts with a script path or with cmake or ctest."""
    shown = [line.strip() for line in re.findall(r"(?m)^    (\S.*)$", text)]
    for span in re.findall(r"`([^`\n]+)`", text):
        words = span.split()
        first = next((w for w in words if "=" not in w), "")
        script = first.startswith(("scripts/", ".ci/")) and not first.endswith("/") and not os.path.splitext(first)[1]
        if first in ("cmake", "ctest") or script:
            shown.append(span)
    return shown


def steps(command):
    """[(environment assignments, words)] of each `&&` step of a command."""
    result = []
    for part in command.split("&&"):
        words = shlex.split(part)
        assignments = {}
        while words and re.fullmatch(r"[A-Z_][A-Z0-9_]*=\S*", words[0]):
            name, value = words.pop(0).split("=", 1)
            assignments[name] = value
        result.append((assignments, words))
    return result


def run(*words):
    return subprocess.run(words, cwd=ARGS.source, capture_output=True, text=True, timeout=60)


class ReadmeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(ARGS.source, "README.md")) as f:
            cls.text = f.read()
        with open(os.path.join(ARGS.source, "CMakePresets.json")) as f:
            presets = json.load(f)
        cls.presets = {kind: {p["name"] for p in presets.get(kind, [])}
                       for kind in ("configurePresets", "buildPresets", "testPresets")}

    def test_settings_table_lists_every_key_the_game_reads(self):
        rows = table_rows(section(self.text, "Settings"))
        listed = [row[0].strip("`") for row in rows]
        self.assertEqual(sorted(listed), sorted(game_sources.settings_keys()))
        for row in rows:
            with self.subTest(key=row[0]):
                self.assertEqual(len(row), 4, "key | values | default | what it does")
                self.assertTrue(all(row), "a cell is empty")

    def test_exit_status_table_lists_every_status(self):
        statuses = game_sources.exit_statuses_by_code()
        rows = table_rows(section(self.text, "Exit statuses"))
        self.assertEqual([int(row[0]) for row in rows], list(statuses))
        for status, meaning in rows:
            name = statuses[int(status)]
            if name.startswith("SIG"):
                with self.subTest(status=status):
                    self.assertIn(name, meaning)

    def test_every_path_named_exists(self):
        spans = re.findall(r"`([^`\s]+)`", self.text) + re.findall(r"\]\(([^)\s]+)\)", self.text)
        for path in spans:
            if path.startswith(REPO_FOLDERS):
                with self.subTest(path=path):
                    self.assertTrue(os.path.exists(os.path.join(ARGS.source, path)), path)

    def test_every_command_shown_can_run(self):
        shown = commands(self.text)
        self.assertIn("scripts/test", shown)
        for command in shown:
            folder = ARGS.source
            for assignments, words in steps(command):
                with self.subTest(command=command, step=words):
                    program = words[0]
                    if program == "cd":
                        folder = self.build_path(words[1])
                        self.assertTrue(os.path.isdir(folder), words[1])
                    elif "/" in program:
                        path = os.path.join(folder, program)
                        self.assertTrue(os.path.isfile(path) and os.access(path, os.X_OK),
                                        "%s is not an executable file" % program)
                        for name in assignments:
                            with open(path, errors="replace") as f:
                                self.assertTrue(name in f.read(), "%s does not read %s" % (program, name))
                    else:
                        self.assertIsNotNone(shutil.which(program), program)
                        self.check_tool(words)

    def build_path(self, path):
        """A path under build/ in the build this test runs from."""
        first, _, rest = path.partition("/")
        return os.path.join(ARGS.build, rest) if first == "build" else os.path.join(ARGS.source, path)

    def check_tool(self, words):
        """What can be checked of a cmake or ctest line without building:
        the presets it names exist, and a ctest line lists its tests."""
        preset = words[words.index("--preset") + 1] if "--preset" in words else None
        if words[0] == "cmake":
            kind = "buildPresets" if "--build" in words else "configurePresets"
            if preset:
                self.assertIn(preset, self.presets[kind])
            return
        self.assertEqual(words[0], "ctest")
        if preset:
            self.assertIn(preset, self.presets["testPresets"])
        listed = [self.build_path(w) if i and words[i - 1] == "--test-dir" else w for i, w in enumerate(words)]
        if "--test-dir" not in listed:
            listed += ["--test-dir", ARGS.build]
        result = run(*listed, "-N")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        total = re.search(r"Total Tests: (\d+)", result.stdout)
        self.assertTrue(total and int(total.group(1)) > 0, "lists no test:\n" + result.stdout)


if __name__ == "__main__":
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source", required=True, help="the repository's top folder")
    ap.add_argument("--build", required=True, help="the build folder the README's build/ stands for")
    ARGS = ap.parse_args()
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
