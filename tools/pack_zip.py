#!/usr/bin/env python3
"""Packs asset folders into a ZIP with fixed timestamps and a sorted entry
order, so the same assets always give a byte-identical archive."""
import argparse
import os
import zipfile

FIXED_TIME = (2026, 1, 1, 0, 0, 0)


def files_under(root, folder):
    for dirpath, _, names in os.walk(os.path.join(root, folder)):
        for name in names:
            full = os.path.join(dirpath, name)
            yield os.path.relpath(full, root).replace(os.sep, "/"), full


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    entries = sorted(e for folder in args.folders for e in files_under(args.root, folder))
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
