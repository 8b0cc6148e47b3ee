#!/usr/bin/python3
"""Compose, render and encode Quarrystone's looping background music.

Usage: /usr/bin/python3 tools/make_music.py --out PATH/music.mp3
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from music import encode, render  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="MP3 file to write")
    args = parser.parse_args()
    loop = render.render()
    encode.encode_mp3(loop, args.out)


if __name__ == "__main__":
    main()
