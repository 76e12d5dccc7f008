#!/usr/bin/env python3
"""Draws the hallway's pictures: Data/wall2.bmp (stone bricks), Data/ceiling.bmp (stone slabs)
and Data/floor.bmp (wooden planks). Each is a 24-bit BMP whose sides are powers of two and
which tiles without seams, so the maze can repeat it along a corridor.

Plain Python with no other modules; the same seed always gives the same pictures.

    python3 scripts/make-hallway-pictures.py [OUTPUT_FOLDER]    (default: Data)
"""
import math
import os
import random
import struct
import sys


def write_bmp(path, width, height, pixel):
    """Writes pixel(x, y) -> (r, g, b) for y counted from the top, as a bottom-up 24-bit BMP."""
    row_size = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((clamp(b), clamp(g), clamp(r)))
        row += bytes(row_size - len(row))
        rows.append(bytes(row))
    image = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + image)


def clamp(value):
    return max(0, min(255, int(round(value))))


class TilingNoise:
    """Smooth value noise that repeats every `size` pixels, summed over a few octaves."""

    def __init__(self, seed, size, cells, octaves=3):
        rng = random.Random(seed)
        self.layers = []
        for octave in range(octaves):
            n = cells << octave
            self.layers.append((n, size / n, [[rng.random() for _ in range(n)] for _ in range(n)]))

    def __call__(self, x, y):
        total, weight, amplitude = 0.0, 0.0, 1.0
        for n, cell, grid in self.layers:
            fx, fy = x / cell, y / cell
            ix, iy = int(fx), int(fy)
            tx, ty = smooth(fx - ix), smooth(fy - iy)
            x0, x1, y0, y1 = ix % n, (ix + 1) % n, iy % n, (iy + 1) % n
            top = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * tx
            bottom = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * tx
            total += amplitude * (top + (bottom - top) * ty)
            weight += amplitude
            amplitude *= 0.5
        return total / weight  # 0..1


def smooth(t):
    return t * t * (3 - 2 * t)


def shade(colour, factor):
    return tuple(c * factor for c in colour)


def bricks(size=256):
    """Rows of rough stone bricks in grey mortar, every other row shifted by half a brick."""
    brick_w, brick_h, mortar = 64, 32, 3
    grain = TilingNoise(11, size, 8, 4)
    rng = random.Random(12)
    tones = {(col, row): (rng.uniform(0.75, 1.1), rng.uniform(-12, 12))
             for row in range(size // brick_h) for col in range(size // brick_w)}
    stone = (150, 112, 88)

    def pixel(x, y):
        row = y // brick_h
        shifted = (x + (brick_w // 2 if row % 2 else 0)) % size
        col = shifted // brick_w
        bx, by = shifted % brick_w, y % brick_h
        n = grain(x, y)
        if bx < mortar or by < mortar:
            grey = 95 + 40 * n
            return (grey, grey, grey * 0.95)
        light, warm = tones[(col, row)]
        # A darker rim inside each brick makes it stand out from the mortar.
        edge = min(bx - mortar, by - mortar, brick_w - 1 - bx, brick_h - 1 - by)
        rim = 0.8 + 0.2 * min(edge, 4) / 4
        f = light * rim * (0.7 + 0.6 * n)
        r, g, b = shade(stone, f)
        return (r + warm, g + warm * 0.5, b)

    return size, size, pixel


def slabs(size=128):
    """Large pale stone slabs with dark joints."""
    slab, joint = 64, 2
    grain = TilingNoise(21, size, 4, 4)
    rng = random.Random(22)
    tones = {(i, j): rng.uniform(0.85, 1.05) for i in range(size // slab) for j in range(size // slab)}
    stone = (176, 168, 150)

    def pixel(x, y):
        if x % slab < joint or y % slab < joint:
            return (60, 56, 50)
        f = tones[(x // slab, y // slab)] * (0.75 + 0.4 * grain(x, y))
        return shade(stone, f)

    return size, size, pixel


def planks(size=256):
    """Wooden floor planks with grain, dark gaps, and staggered ends."""
    plank_h, gap = 32, 2
    grain = TilingNoise(31, size, 4, 3)
    rng = random.Random(32)
    rows = size // plank_h
    ends = [rng.randrange(size) for _ in range(rows)]
    tones = [rng.uniform(0.8, 1.1) for _ in range(rows * 2)]
    wood = (140, 92, 52)

    def pixel(x, y):
        row = y // plank_h
        along = (x - ends[row]) % size
        if y % plank_h < gap or along < gap:
            return (40, 26, 16)
        piece = row * 2 + (1 if along >= size // 2 else 0)
        if along == size // 2:
            return (40, 26, 16)
        n = grain(x, y)
        # Grain lines run along the plank, bent a little by the noise.
        lines = 0.5 + 0.5 * math.sin((y % plank_h) * 0.9 + n * 9.0 + row)
        f = tones[piece] * (0.75 + 0.2 * lines + 0.15 * n)
        return shade(wood, f)

    return size, size, pixel


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Data")
    os.makedirs(folder, exist_ok=True)
    for name, make in (("wall2.bmp", bricks), ("ceiling.bmp", slabs), ("floor.bmp", planks)):
        width, height, pixel = make()
        write_bmp(os.path.join(folder, name), width, height, pixel)


if __name__ == "__main__":
    main()
