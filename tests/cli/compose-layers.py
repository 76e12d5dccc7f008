#!/usr/bin/env python3
"""Writes a wall picture, three layers and the picture they make together, for the layer tests.

The composite is worked out here from the pixels written, apart from the program: each layer lies
"over" what is below it, c = (layer * a + below * (255 - a)) / 255 rounded to the nearest value,
a layer without alpha covering. Usage: compose-layers.py FOLDER
"""
import random
import struct
import sys
import zlib
from pathlib import Path

WIDTH, HEIGHT = 64, 48


def write_png(path, width, height, rgba):
    rows = b"".join(b"\0" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
                     chunk(b"IEND", b""))


def write_bmp(path, width, height, rgb):
    stride = (width * 3 + 3) // 4 * 4
    rows = b""
    for y in reversed(range(height)):
        row = b"".join(bytes((rgb[(y * width + x) * 3 + 2], rgb[(y * width + x) * 3 + 1], rgb[(y * width + x) * 3]))
                       for x in range(width))
        rows += row + b"\0" * (stride - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    path.write_bytes(b"BM" + struct.pack("<IHHI", 14 + len(info) + len(rows), 0, 0, 14 + len(info)) + info + rows)


def main():
    folder = Path(sys.argv[1])
    rng = random.Random(21)
    wall = [rng.randrange(256) for _ in range(WIDTH * HEIGHT * 3)]
    write_bmp(folder / "wall.bmp", WIDTH, HEIGHT, wall)

    # (file, width, height, top-left corner, whether it has alpha): centred, partly past the right
    # edge, partly past the top-left corner.
    layers = [("door.png", 20, 30, ((WIDTH - 20) // 2, (HEIGHT - 30) // 2), True),
              ("crack.png", 30, 10, (40, 12), True),
              ("patch.bmp", 10, 8, (-3, -2), False)]
    composite = list(wall)
    for name, width, height, (left, top), has_alpha in layers:
        channels = 4 if has_alpha else 3
        pixels = []
        for _ in range(width * height):
            colour = [rng.randrange(256) for _ in range(3)]
            alpha = rng.choice([0, 255, rng.randrange(256)])
            pixels += colour + ([alpha] if has_alpha else [])
        (write_png if has_alpha else write_bmp)(folder / name, width, height, pixels)
        for y in range(height):
            for x in range(width):
                px, py = left + x, top + y
                if not (0 <= px < WIDTH and 0 <= py < HEIGHT):
                    continue
                source = pixels[(y * width + x) * channels:(y * width + x + 1) * channels]
                alpha = source[3] if has_alpha else 255
                for c in range(3):
                    below = composite[(py * WIDTH + px) * 3 + c]
                    composite[(py * WIDTH + px) * 3 + c] = (source[c] * alpha + below * (255 - alpha) + 127) // 255
    write_bmp(folder / "composite.bmp", WIDTH, HEIGHT, composite)


if __name__ == "__main__":
    main()
