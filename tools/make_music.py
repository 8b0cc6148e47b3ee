#!/usr/bin/python3
"""Compose, render and encode Quarrystone's looping background music.

Usage: /usr/bin/python3 tools/make_music.py --out PATH/music.mp3
"""
import argparse


from music import encode, render


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="MP3 file to write")
    args = parser.parse_args()
    loop = render.render()
    encode.encode_mp3(loop, args.out)


if __name__ == "__main__":
    main()
