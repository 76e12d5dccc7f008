#!/usr/bin/env python3
"""Transparent sheets, read back by the independent readers of sheetfiles.py.

    transparent_sheets.py QUILLANE PICTURE WORK_FOLDER

A sheet on a transparent background has alpha 0 exactly where the sheets on black and on white
differ (the pixels no piece covers) and alpha 255 elsewhere, with the colours of the sheet on
black; the PNG (RGBA) and the 32-bit BMP hold the same pixels; with blending on, covered pixels
stay opaque."""

import os
import subprocess
import sys

from sheetfiles import read_bmp, read_png


def render(quillane, picture, folder, *options):
    subprocess.run([quillane, "render", "-q", "-r", "640", "-o", folder, *options, picture], check=True,
                   timeout=120)
    return os.path.join(folder, os.path.splitext(os.path.basename(picture))[0] + "_640")


def pixels(sheet):
    width, height, channels, rows = sheet
    return [row[x * channels:(x + 1) * channels] for row in rows for x in range(width)]


def main():
    quillane, picture, work = sys.argv[1:4]
    black = pixels(read_png(render(quillane, picture, os.path.join(work, "black"), "--background", "black") + ".png"))
    white = pixels(read_png(render(quillane, picture, os.path.join(work, "white"), "--background", "white") + ".png"))
    clear = render(quillane, picture, os.path.join(work, "clear"), "--background", "transparent")
    render(quillane, picture, os.path.join(work, "clear"), "--background", "transparent", "-f", "bmp")
    png, bmp = read_png(clear + ".png"), read_bmp(clear + ".bmp")
    assert png[2] == 4 and bmp[2] == 4, "the sheets are not RGBA"
    assert png[:2] == bmp[:2], (png[:2], bmp[:2])
    assert pixels(png) == pixels(bmp), "the PNG and the BMP hold different pixels"

    uncovered = 0
    for index, (on_black, on_white, rgba) in enumerate(zip(black, white, pixels(png))):
        if on_black != on_white:
            uncovered += 1
            assert rgba == b"\0\0\0\0", (index, rgba)
        else:
            assert rgba == on_black + b"\xff", (index, on_black, rgba)
    assert 0 < uncovered < len(black), uncovered

    additive = pixels(read_png(render(quillane, picture, os.path.join(work, "additive"), "--background",
                                      "transparent", "--blending", "on") + ".png"))
    for index, (on_black, on_white, rgba) in enumerate(zip(black, white, additive)):
        assert rgba[3] == (0 if on_black != on_white else 255), (index, rgba)
    print(f"{uncovered} of {len(black)} pixels transparent, PNG and BMP alike")


if __name__ == "__main__":
    main()
