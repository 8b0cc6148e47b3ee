#!/usr/bin/python3
"""The installed launcher without an X server: it picks the per-user working
folder (XDG_DATA_HOME, spaces, relative values, no HOME), links the installed
data there and refreshes the links when the installation moves, runs only the
installed game, and fails clearly when it cannot. The game itself, started
without a display, says so and exits with 1: that line shows it was reached.
Also checks that the installed desktop entry, AppStream file and icons agree
with each other and with the project."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

import install_common as ic
from make_app_icon import PNG_SIZES

ARGS = None
GAME_REACHED = "ERROR: cannot open the game window"


def run_launcher(launcher, env, cwd=None):
    base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "SDL_AUDIODRIVER": "dummy"}
    base.update(env)
    return subprocess.run([launcher], env=base, cwd=cwd, capture_output=True, text=True, timeout=60)


class LauncherTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="qs_launcher_")
        cls.prefix = ic.install(ARGS.build_dir, os.path.join(cls.tmp, "installed prefix"))
        cls.launcher = os.path.join(cls.prefix, ic.LAUNCHER)

    @classmethod
    def tearDownClass(cls):
        if not ARGS.keep:
            shutil.rmtree(cls.tmp, ignore_errors=True)

    def scratch(self):
        path = tempfile.mkdtemp(prefix="case ", dir=self.tmp)
        return path

    def assert_game_reached(self, result):
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn(GAME_REACHED, result.stdout, result.stderr)

    def test_working_folder_follows_xdg_data_home(self):
        for case, xdg, expect in [
            ("XDG_DATA_HOME with spaces", "my game data", "my game data/quarrystone"),
            ("no XDG_DATA_HOME", None, "home dir/.local/share/quarrystone"),
            ("relative XDG_DATA_HOME is ignored", "relative/data", "home dir/.local/share/quarrystone"),
            ("empty XDG_DATA_HOME is ignored", "", "home dir/.local/share/quarrystone"),
        ]:
            with self.subTest(case):
                root = self.scratch()
                env = {"HOME": os.path.join(root, "home dir")}
                if xdg is not None:
                    env["XDG_DATA_HOME"] = xdg if not xdg or xdg.startswith("relative") else os.path.join(root, xdg)
                self.assert_game_reached(run_launcher(self.launcher, env, cwd=root))
                work = os.path.join(root, expect)
                self.assertEqual(ic.links_into(work, self.prefix), [])
                self.assertTrue(os.path.isdir(os.path.join(work, "data")))
                self.assertFalse(os.path.exists(os.path.join(root, "relative")))

    def test_no_home_needs_xdg_data_home(self):
        root = self.scratch()
        self.assert_game_reached(run_launcher(self.launcher, {"XDG_DATA_HOME": root}))
        self.assertEqual(ic.links_into(os.path.join(root, "quarrystone"), self.prefix), [])
        result = run_launcher(self.launcher, {})
        self.assertEqual(result.returncode, 1)
        self.assertIn("HOME is not set", result.stderr)
        self.assertNotIn(GAME_REACHED, result.stdout)

    def test_launcher_away_from_its_installation_fails_clearly(self):
        root = self.scratch()
        stray = os.path.join(root, "quarrystone")
        shutil.copy(self.launcher, stray)
        result = run_launcher(stray, {"HOME": root})
        self.assertEqual(result.returncode, 1)
        self.assertIn("not installed next to this launcher", result.stderr)
        self.assertNotIn(GAME_REACHED, result.stdout)

    def test_links_follow_a_moved_installation(self):
        root = self.scratch()
        first = shutil.copytree(self.prefix, os.path.join(root, "first"), symlinks=True)
        env = {"HOME": os.path.join(root, "home")}
        work = ic.working_folder(env["HOME"])
        self.assert_game_reached(run_launcher(os.path.join(first, ic.LAUNCHER), env))
        self.assertEqual(ic.links_into(work, first), [])
        moved = os.path.join(root, "moved")
        os.rename(first, moved)
        # Through a symlink to the launcher, as from a menu or /usr/games.
        alias = os.path.join(root, "alias")
        os.symlink(os.path.join(moved, ic.LAUNCHER), alias)
        self.assert_game_reached(run_launcher(alias, env))
        self.assertEqual(ic.links_into(work, moved), [])

    def test_only_the_installed_game_runs(self):
        """Files planted in the working folder are neither run nor loaded."""
        root = self.scratch()
        env = {"HOME": root}
        work = ic.working_folder(root)
        os.makedirs(work)
        marker = os.path.join(root, "planted ran")
        planted = os.path.join(work, "quarrystone")
        with open(planted, "w") as f:
            f.write("#!/bin/sh\ntouch '%s'\n" % marker)
        os.chmod(planted, 0o755)
        with open(os.path.join(work, "resources.zip"), "wb") as f:
            f.write(b"not the game's archive")
        result = run_launcher(self.launcher, env)
        self.assert_game_reached(result)
        self.assertFalse(os.path.exists(marker))
        self.assertEqual(ic.links_into(work, self.prefix), [])
        with open(os.path.join(work, "resources.zip.old"), "rb") as f:
            self.assertEqual(f.read(), b"not the game's archive")
        self.assertIn("moved", result.stderr)

    def test_nothing_of_the_players_is_deleted(self):
        """Setting a file aside never replaces an earlier one set aside."""
        root = self.scratch()
        env = {"HOME": root}
        work = ic.working_folder(root)
        os.makedirs(os.path.join(work, "sound.old"))
        with open(os.path.join(work, "sound.old", "song.mp3"), "wb") as f:
            f.write(b"the player's own")
        for name, content in (("resources.zip.old", b"first"), ("resources.zip.old.1", b"second"),
                              ("resources.zip", b"third")):
            with open(os.path.join(work, name), "wb") as f:
                f.write(content)
        os.makedirs(os.path.join(work, "sound"))
        self.assert_game_reached(run_launcher(self.launcher, env))
        kept = {}
        for name in ("resources.zip.old", "resources.zip.old.1", "resources.zip.old.2", "sound.old/song.mp3",
                     "sound.old.1"):
            path = os.path.join(work, name)
            kept[name] = open(path, "rb").read() if os.path.isfile(path) else os.path.isdir(path)
        self.assertEqual(kept, {"resources.zip.old": b"first", "resources.zip.old.1": b"second",
                                "resources.zip.old.2": b"third", "sound.old/song.mp3": b"the player's own",
                                "sound.old.1": True})
        self.assertEqual(ic.links_into(work, self.prefix), [])

    def test_game_has_no_library_search_path(self):
        game = os.path.join(self.prefix, "libexec", "quarrystone", "quarrystone")
        dynamic = subprocess.run(["readelf", "-d", game], capture_output=True, text=True, check=True).stdout
        self.assertNotIn("RPATH", dynamic)
        self.assertNotIn("RUNPATH", dynamic)


class InstalledTreeTest(unittest.TestCase):
    """The desktop entry, the AppStream file and the icons name each other."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="qs_tree_")
        cls.prefix = ic.install(ARGS.build_dir, cls.tmp)
        apps = os.path.join(cls.prefix, "share", "applications")
        entries = [n for n in os.listdir(apps) if n.endswith(".desktop")]
        assert len(entries) == 1, entries
        cls.desktop_id = entries[0]
        cls.app_id = cls.desktop_id[:-len(".desktop")]
        cls.entry = {}
        with open(os.path.join(apps, cls.desktop_id)) as f:
            for line in f:
                if "=" in line:
                    key, value = line.rstrip("\n").split("=", 1)
                    cls.entry[key] = value
        cls.metainfo = ET.parse(os.path.join(cls.prefix, "share", "metainfo", cls.app_id + ".metainfo.xml"))

    @classmethod
    def tearDownClass(cls):
        if not ARGS.keep:
            shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_desktop_entry_starts_the_installed_launcher(self):
        self.assertTrue(os.access(os.path.join(self.prefix, "bin", self.entry["Exec"]), os.X_OK))
        self.assertEqual(self.metainfo.findtext("provides/binary"), self.entry["Exec"])

    def test_metainfo_names_the_desktop_entry_and_this_version(self):
        root = self.metainfo.getroot()
        self.assertEqual(root.findtext("id"), self.app_id)
        self.assertEqual(root.findtext("launchable[@type='desktop-id']"), self.desktop_id)
        self.assertEqual(root.find("releases/release").get("version"), ARGS.version)

    def test_icons_have_the_size_of_their_folder(self):
        hicolor = os.path.join(self.prefix, "share", "icons", "hicolor")
        self.assertEqual(self.entry["Icon"], self.app_id)
        for size in PNG_SIZES:
            with self.subTest(size=size):
                path = os.path.join(hicolor, "%dx%d" % (size, size), "apps", self.app_id + ".png")
                with Image.open(path) as image:
                    self.assertEqual(image.size, (size, size))
                    self.assertEqual(image.mode, "RGBA")
                    # A round mark: clear corners, solid middle.
                    self.assertEqual(image.getpixel((0, 0))[3], 0)
                    self.assertEqual(image.getpixel((size // 2, size // 2))[3], 255)
        svg = ET.parse(os.path.join(hicolor, "scalable", "apps", self.app_id + ".svg")).getroot()
        self.assertEqual(svg.tag, "{http://www.w3.org/2000/svg}svg")
        self.assertEqual(svg.get("viewBox"), "0 0 128 128")


if __name__ == "__main__":
    ARGS = ic.parse_args(__doc__.splitlines()[0])
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
