#!/usr/bin/python3
"""Builds the Debian package with CPack into a fresh --out folder and checks
that exactly one .deb came out, so the tests after it see this build's."""
import argparse
import os
import shutil
import subprocess
import sys

from install_common import one_deb


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    config = os.path.join(args.build_dir, "CPackConfig.cmake")
    result = subprocess.run(["cpack", "-G", "DEB", "--config", config, "-B", args.out], timeout=280)
    if result.returncode != 0:
        print("ERROR: cpack failed with status %d" % result.returncode)
        return 1
    print("built", one_deb(args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
