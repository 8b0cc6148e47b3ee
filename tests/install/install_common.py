#!/usr/bin/python3
"""Shared pieces of the install tests: command-line options, an install into
a scratch prefix, an unpacked package, and the launcher's working folder."""
import argparse
import glob
import os
import subprocess

LAUNCHER = os.path.join("bin", "quarrystone")
DATA = os.path.join("share", "quarrystone")
DATA_LINKS = ("resources.zip", "sound")


def parse_args(description, extra=()):
    ap = argparse.ArgumentParser(description=description)
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--version", required=True, help="the project's version")
    for flag in extra:
        ap.add_argument(flag, required=True)
    ap.add_argument("--keep", action="store_true", help="keep the scratch folders")
    return ap.parse_args()


def install(build_dir, prefix):
    """cmake --install into prefix; returns prefix."""
    subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix],
                   check=True, stdout=subprocess.DEVNULL, timeout=120)
    return prefix


def one_deb(deb_dir):
    """The path of the single package in deb_dir."""
    debs = glob.glob(os.path.join(deb_dir, "*.deb"))
    if len(debs) != 1:
        raise AssertionError("expected one package in %s, found %s" % (deb_dir, debs))
    return debs[0]


def unpack_deb(deb_dir, dest):
    """The single package in deb_dir unpacked into dest; returns dest/usr."""
    subprocess.run(["dpkg-deb", "-x", one_deb(deb_dir), dest], check=True, timeout=120)
    return os.path.join(dest, "usr")


def working_folder(home):
    """The launcher's per-user folder when XDG_DATA_HOME is not set."""
    return os.path.join(home, ".local", "share", "quarrystone")


def links_into(work, prefix):
    """Problems with the working folder's data links: each must be a link
    to the installed data under prefix, and resolve."""
    data = os.path.realpath(os.path.join(prefix, DATA))
    problems = []
    for name in DATA_LINKS:
        link = os.path.join(work, name)
        if not os.path.islink(link):
            problems.append("%s is not a link" % link)
        elif os.path.realpath(link) != os.path.join(data, name):
            problems.append("%s points to %s, not into %s" % (link, os.readlink(link), data))
    return problems
