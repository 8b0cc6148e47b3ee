#!/usr/bin/env python3
"""Packs the asset files named into a ZIP, each under its path below the
staging root, with fixed timestamps and a sorted entry order, so the same
assets always give a byte-identical archive. Only the files the build makes
are named: whatever else an older build left in the staging folder stays
out."""
import argparse
import os
import zipfile

FIXED_TIME = (2026, 1, 1, 0, 0, 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    entries = sorted((os.path.relpath(full, args.root).replace(os.sep, "/"), full) for full in args.files)
    outside = [name for name, _ in entries if name.startswith("../")]
    if outside:
        parser.error("not below %s: %s" % (args.root, ", ".join(outside)))
    tmp = args.out + ".tmp"
    with zipfile.ZipFile(tmp, "w") as archive:
        for name, full in entries:
            info = zipfile.ZipInfo(name, FIXED_TIME)
            # PNGs are compressed already: deflating them again saves nothing
            # and costs the game a second inflate of every image it loads.
            info.compress_type = zipfile.ZIP_STORED if name.endswith(".png") else zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(full, "rb") as f:
                archive.writestr(info, f.read())
    os.replace(tmp, args.out)


if __name__ == "__main__":
    main()
