#!/usr/bin/python3
"""check_includes.py on scratch trees: a tree that keeps every rule passes,
and each kind of wrong include fails it, named in the output."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes.py")

# Every folder with the includes it may have.
GOOD_TREE = {
    "app/main.cpp": '#include <irrlicht.h>\n#include "desktop/window.h"\n#include "audio/bass.h"\n',
    "desktop/window.cpp": "#include <X11/Xlib.h>\n#include <GL/glx.h>\n#include <X11/extensions/Xrandr.h>\n"
                          "#include <irrTypes.h>\n#include <vector>\n",
    "gui/screen.cpp": '#include <irrlicht.h>\n#include <SColor.h>\n#include "character/character.h"\n',
    "audio/device.cpp": "#include <SDL.h>\n#include <SDL2/SDL_audio.h>\n#include <mpg123.h>\n",
    "input/pads.cpp": '#include <SDL.h>\n#include <irrlicht.h>\n#include "common/log.h"\n',
    "character/character.cpp": "#include <algorithm>\n#include <cmath>\n",
    "common/log.h": "#include <irrTypes.h>\n#include <cstdio>\n",
}

# file | its line | what the output must name
BAD_INCLUDES = [
    ("app/main.cpp", "#include <X11/Xlib.h>", "<X11/Xlib.h>"),
    ("app/main.cpp", "#  include <GL/glx.h>", "<GL/glx.h>"),
    ("gui/screen.cpp", "#include <X11/extensions/Xrandr.h>", "<X11/extensions/Xrandr.h>"),
    ("gui/screen.cpp", "#include <SDL.h>", "<SDL.h>"),
    ("app/main.cpp", "#include <SDL2/SDL.h>", "<SDL2/SDL.h>"),
    ("common/log.h", "#include <mpg123.h>", "<mpg123.h>"),
    ("character/character.cpp", "#include <irrlicht.h>", "<irrlicht.h>"),
    ("audio/device.cpp", "#include <irrTypes.h>", "<irrTypes.h>"),
    ("gui/screen.cpp", '#include "app/application.h"', '"app/application.h"'),
    ("input/pads.cpp", '#include "audio/bass.h"', '"audio/bass.h"'),
    ("input/pads.cpp", "#include <X11/Xlib.h>", "<X11/Xlib.h>"),
    ("app/main.cpp", '#include "bass.h"', '"bass.h"'),
]


def write_tree(root, tree):
    for name, text in tree.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


class CheckIncludesTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.src = os.path.join(scratch.name, "src")
        # A stand-in for the engine's include folder: its headers are known
        # by being there.
        self.engine = os.path.join(scratch.name, "engine")
        write_tree(self.engine, {"irrlicht.h": "", "irrTypes.h": "", "SColor.h": ""})

    def check(self, tree):
        write_tree(self.src, tree)
        return subprocess.run([sys.executable, CHECKER, self.src, self.engine],
                              capture_output=True, text=True)

    def test_a_tree_that_keeps_the_rules_passes(self):
        result = self.check(GOOD_TREE)
        self.assertEqual((result.returncode, result.stdout), (0, ""))

    def test_each_wrong_include_fails_and_is_named(self):
        for name, line, named in BAD_INCLUDES:
            with self.subTest(file=name, include=line):
                tree = dict(GOOD_TREE)
                tree[name] = tree[name] + line + "\n"
                result = self.check(tree)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout.count("\n"), 1, result.stdout)
                self.assertIn("%s includes %s" % (name, named), result.stdout)

    def test_without_the_engine_headers_it_refuses_to_judge(self):
        write_tree(self.src, GOOD_TREE)
        result = subprocess.run([sys.executable, CHECKER, self.src, os.path.join(self.engine, "missing")],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)


if __name__ == "__main__":
    unittest.main()
