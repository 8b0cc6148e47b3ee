#!/usr/bin/python3
"""A desktop session leaves the test process as it found it: python-xlib's
table of extensions and XAUTHORITY (which a compositor's XWayland has the
session point at its cookie) are back once it closes, after a run and after
a start that failed half-way, and its X server is gone."""
import os
import sys
import tempfile
import unittest

import Xlib.ext

from qs_desktop import DesktopSession
from qs_flows import argument_parser
from qs_session import Xvfb

ARGS, UNITTEST_ARGS = argument_parser(__doc__).parse_known_args()


class LeavesNoTrace(unittest.TestCase):
    def setUp(self):
        self.extensions = Xlib.ext.__extensions__
        self.xauthority = os.environ.get("XAUTHORITY")
        self.addCleanup(self.put_back)

    def put_back(self):
        Xlib.ext.__extensions__ = self.extensions
        if self.xauthority is None:
            os.environ.pop("XAUTHORITY", None)
        else:
            os.environ["XAUTHORITY"] = self.xauthority

    def assert_as_before(self, server):
        self.assertIs(Xlib.ext.__extensions__, self.extensions)
        self.assertEqual(os.environ.get("XAUTHORITY"), self.xauthority)
        self.assertIsNotNone(server, "no X server was started")
        self.assertFalse(server.process.running(), "the session's X server outlived it")

    def test_after_a_session(self):
        for xauthority in (None, "/nonexistent/Xauthority"):
            with self.subTest(xauthority=xauthority):
                self.put_back()
                if xauthority is not None:
                    os.environ["XAUTHORITY"] = self.xauthority = xauthority
                with DesktopSession(ARGS.game_dir, ARGS.assets_dir, screen=(640, 400)) as s:
                    self.assertIsNot(Xlib.ext.__extensions__, self.extensions)
                    # What start_mutter does with XWayland's cookie.
                    os.environ["XAUTHORITY"] = os.path.join(s.tmp, "cookie")
                self.assert_as_before(s.xvfb)

    def test_after_a_failed_start(self):
        servers = []

        def recorded_xvfb(width, height, log_dir):
            servers.append(Xvfb(width, height, log_dir))
            return servers[-1]

        with tempfile.TemporaryDirectory() as no_assets:
            with self.assertRaises(OSError):  # no screen images to tell the screens by
                DesktopSession(ARGS.game_dir, no_assets, screen=(640, 400), x_server=recorded_xvfb)
        self.assert_as_before(servers[0] if servers else None)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + UNITTEST_ARGS)
