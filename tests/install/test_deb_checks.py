#!/usr/bin/python3
"""The Debian package as Debian checks it: lintian finds no error, no
warning and no hardening tag in it, and every file of the game is compiled
with each hardening flag that `dpkg-buildflags` gives (hardening=+all).
lintian reads the linked game; the compile commands show what it cannot,
-D_FORTIFY_SOURCE=2 where the compiler proved every call safe."""
import argparse
import json
import os
import re
import subprocess
import sys
import unittest

import install_common as ic

ARGS = None
# What dpkg-buildflags adds that is not hardening: optimisation, debug
# information, and a prefix map for its own working folder.
NOT_HARDENING = re.compile(r"^(-O\d?|-g\d?|-ffile-prefix-map=.*)$")


def debian_hardening_flags():
    env = dict(os.environ, DEB_BUILD_MAINT_OPTIONS="hardening=+all")
    flags = []
    for variable in ("CPPFLAGS", "CXXFLAGS"):
        out = subprocess.run(["dpkg-buildflags", "--get", variable], env=env, capture_output=True,
                             text=True, check=True, timeout=60).stdout
        flags += [flag for flag in out.split() if not NOT_HARDENING.match(flag)]
    return flags


class DebianChecksTest(unittest.TestCase):
    def test_lintian_finds_no_error_warning_or_hardening_tag(self):
        deb = ic.one_deb(ARGS.deb_dir)
        result = subprocess.run(["lintian", "--fail-on", "none", "--display-level", ">=info", deb],
                                capture_output=True, text=True, timeout=280)
        self.assertEqual(result.returncode, 0, "lintian itself failed: " + result.stderr)
        bad = [line for line in result.stdout.splitlines()
               if re.match(r"^[EW]: ", line) or re.match(r"^I: \S+: hardening-", line)]
        self.assertEqual(bad, [], result.stdout)

    def test_game_compiled_with_every_debian_hardening_flag(self):
        with open(os.path.join(ARGS.build_dir, "compile_commands.json")) as f:
            commands = json.load(f)
        source = os.path.realpath(os.path.join(ARGS.source_dir, "src")) + os.sep
        game = [entry for entry in commands if os.path.realpath(entry["file"]).startswith(source)]
        self.assertTrue(game, "no compile command for src/ in compile_commands.json")
        wanted = debian_hardening_flags()
        self.assertIn("-D_FORTIFY_SOURCE=2", wanted)
        for entry in game:
            with self.subTest(file=os.path.relpath(entry["file"], ARGS.source_dir)):
                self.assertEqual([flag for flag in wanted if flag not in entry["command"].split()], [])


if __name__ == "__main__":
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source-dir", required=True)
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--deb-dir", required=True)
    ARGS = ap.parse_args()
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
