#!/usr/bin/env python3
"""Packs the PNG icons into zvconvert.ico for the Windows programs.

An icon file may hold PNG images as they are: a 6-byte header, one 16-byte
entry per image, then the images.
"""
import pathlib
import struct

here = pathlib.Path(__file__).parent
sizes = [16, 32, 48, 64, 128, 256]
images = [(here / str(s) / "zvconvert.png").read_bytes() for s in sizes]

out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
offset = 6 + 16 * len(images)
for size, png in zip(sizes, images):
    side = 0 if size == 256 else size  # 0 stands for 256
    out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset)
    offset += len(png)
for png in images:
    out += png
(here / "zvconvert.ico").write_bytes(bytes(out))
