#!/usr/bin/env python3
"""Writes the program's icon: an hourglass (the delay) on a blue tile, 32 x 32, 16 colours."""
import struct
import sys

# The 16 colours of the standard VGA palette; the picture uses a few of them by letter.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
LETTER = {".": 0, "b": 4, "B": 12, "y": 11, "o": 3, "w": 15, "g": 7, "d": 8}

PICTURE = [
    "................................",
    ".bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.",
    ".bBBBBBBBBBBBBBBBBBBBBBBBBBBBBb.",
    ".bBBBddddddddddddddddddddddBBBb.",
    ".bBBBdggggggggggggggggggggdBBBb.",
    ".bBBBddddddddddddddddddddddBBBb.",
    ".bBBBBBdwwwwwwwwwwwwwwwwdBBBBBb.",
    ".bBBBBBdwyyyyyyyyyyyyyywdBBBBBb.",
    ".bBBBBBBdwyyyyyyyyyyyywdBBBBBBb.",
    ".bBBBBBBBdwyyyyyyyyyywdBBBBBBBb.",
    ".bBBBBBBBBdwyyyyyyyywdBBBBBBBBb.",
    ".bBBBBBBBBBdwyyyyyywdBBBBBBBBBb.",
    ".bBBBBBBBBBBdwyyyywdBBBBBBBBBBb.",
    ".bBBBBBBBBBBBdwyywdBBBBBBBBBBBb.",
    ".bBBBBBBBBBBBBdwydBBBBBBBBBBBBb.",
    ".bBBBBBBBBBBBBBdydBBBBBBBBBBBBb.",
    ".bBBBBBBBBBBBBBdydBBBBBBBBBBBBb.",
    ".bBBBBBBBBBBBBdwydBBBBBBBBBBBBb.",
    ".bBBBBBBBBBBBdwwydBBBBBBBBBBBBb.",
    ".bBBBBBBBBBBdwwwyodBBBBBBBBBBBb.",
    ".bBBBBBBBBBdwwwwyyodBBBBBBBBBBb.",
    ".bBBBBBBBBdwwwwyyyyodBBBBBBBBBb.",
    ".bBBBBBBBdwwwwyyyyyyodBBBBBBBBb.",
    ".bBBBBBBdwwwyyyyyyyyyodBBBBBBBb.",
    ".bBBBBBdwwyyyyyyyyyyyyodBBBBBBb.",
    ".bBBBBBdwyyyyyyyyyyyyyyodBBBBBb.",
    ".bBBBddddddddddddddddddddddBBBb.",
    ".bBBBdggggggggggggggggggggdBBBb.",
    ".bBBBddddddddddddddddddddddBBBb.",
    ".bBBBBBBBBBBBBBBBBBBBBBBBBBBBBb.",
    ".bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.",
    "................................",
]


def icon_bytes():
    assert len(PICTURE) == 32 and all(len(row) == 32 for row in PICTURE)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, 32 * 16 + 32 * 4, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    pixels = bytearray()
    for row in reversed(PICTURE):  # bottom-up
        codes = [LETTER[c] for c in row]
        pixels += bytes(codes[i] << 4 | codes[i + 1] for i in range(0, 32, 2))
    mask = bytes(32 * 4)  # every pixel opaque
    image = header + palette + bytes(pixels) + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + image


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(icon_bytes())
