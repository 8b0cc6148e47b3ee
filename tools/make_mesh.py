#!/usr/bin/env python3
"""Writes the backdrop plane: a flat 1920 x 1200 rectangle as a .3ds mesh.

The 3DS format is Z-up; the engine's loader swaps Y and Z, reverses each
face's winding and flips v. So the rectangle is written in the file's XZ
plane with a winding that, after those swaps, faces a camera looking along +Z
with the picture upright and unmirrored.
"""
import argparse
import os
import struct

HALF_W, HALF_H = 960.0, 600.0
VERTICES = [(-HALF_W, 0.0, -HALF_H), (HALF_W, 0.0, -HALF_H),
            (HALF_W, 0.0, HALF_H), (-HALF_W, 0.0, HALF_H)]
UVS = [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)]
FACES = [(3, 1, 2), (3, 0, 1)]


def chunk(chunk_id, payload):
    # Every chunk: u16 id, u32 length including this 6-byte header.
    return struct.pack("<HI", chunk_id, 6 + len(payload)) + payload


def plane_3ds():
    vertices = struct.pack("<H", len(VERTICES)) + b"".join(
        struct.pack("<3f", *v) for v in VERTICES)
    mapping = struct.pack("<H", len(UVS)) + b"".join(
        struct.pack("<2f", *uv) for uv in UVS)
    faces = struct.pack("<H", len(FACES)) + b"".join(
        struct.pack("<4H", a, b, c, 0) for a, b, c in FACES)
    trimesh = chunk(0x4100, chunk(0x4110, vertices) + chunk(0x4140, mapping)
                    + chunk(0x4120, faces))
    obj = chunk(0x4000, b"backdrop\0" + trimesh)
    return chunk(0x4D4D, chunk(0x3D3D, obj))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    with open(out, "wb") as f:
        f.write(plane_3ds())


if __name__ == "__main__":
    main()
