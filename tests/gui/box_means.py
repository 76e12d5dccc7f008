#!/usr/bin/env python3
"""Checks a reduced sheet read back from the window against means worked out here.

box_means.py WINDOW.bmp SHEET.bmp SHRINK LEFT TOP

WINDOW.bmp is the window's pixels, SHEET.bmp the sheet as saved (24-bit), and the reduced sheet
is expected with its top-left pixel at LEFT, TOP of the window. Each window pixel there must be the
mean of the SHRINK x SHRINK block of the sheet it covers (channel by channel, halves rounded up),
the last blocks of each row and column taking only what is left of the sheet. Exits 1 naming the
first pixel that differs.
"""
import struct
import sys


def read_bmp(path):
    """Rows from the top, each a list of (r, g, b); 24-bit uncompressed files only."""
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        sys.exit(f"{path}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits, compression = struct.unpack_from("<HI", data, 28)
    if bits != 24 or compression != 0:
        sys.exit(f"{path}: {bits}-bit, compression {compression}; only plain 24-bit is read here")
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for row in range(abs(height)):
        start = offset + row * stride
        rows.append([(data[start + 3 * x + 2], data[start + 3 * x + 1], data[start + 3 * x]) for x in range(width)])
    if height > 0:
        rows.reverse()
    return rows


def main():
    window, sheet = read_bmp(sys.argv[1]), read_bmp(sys.argv[2])
    shrink, left, top = (int(value) for value in sys.argv[3:6])
    height, width = len(sheet), len(sheet[0])
    for by in range(0, height, shrink):
        for bx in range(0, width, shrink):
            block = [sheet[y][x] for y in range(by, min(by + shrink, height)) for x in range(bx, min(bx + shrink, width))]
            mean = tuple(int(sum(p[c] for p in block) / len(block) + 0.5) for c in range(3))
            shown = window[top + by // shrink][left + bx // shrink]
            if shown != mean:
                print(f"block at sheet {bx},{by}: window shows {shown}, the mean of its {len(block)} pixels is {mean}")
                return 1
    print(f"{(width + shrink - 1) // shrink} x {(height + shrink - 1) // shrink} reduced pixels are their blocks' means")
    return 0


if __name__ == "__main__":
    sys.exit(main())
