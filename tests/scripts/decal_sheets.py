#!/usr/bin/env python3
"""Sheets of the layers alone (`render --layers-only`), read back by the independent readers of
sheetfiles.py.

    decal_sheets.py QUILLANE PICTURE WORK_FOLDER

The layer written here has an opaque block, a half-transparent band around it and clear pixels
around that. Its alpha, written as the grey of an opaque layer over a black wall and drawn unlit,
is the alpha the decal sheet must have, pixel for pixel: 0 wherever the layer is clear or absent.
Lit, where the decal sheet is opaque it has the colours of the full sheet with the layer. PNG and 32-bit BMP hold the same pixels. With linear
filtering and mipmaps, the edges keep the layer's colour where their alpha falls off: no dark
fringe."""

import json
import os
import struct
import subprocess
import sys
import zlib

from sheetfiles import read_bmp, read_png

SIZE = 96
COLOUR = (230, 40, 200)


def write_png(path, width, height, channels, pixel):
    """A PNG of `channels` (3 or 4) whose pixel (x, y) from the top-left is pixel(x, y)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, {3: 2, 4: 6}[channels], 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
                  chunk(b"IEND", b""))


def layer_alpha(x, y):
    edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
    return 255 if edge >= 24 else 128 if edge >= 16 else 0


def render(quillane, picture, folder, *options):
    run = subprocess.run([quillane, "render", "-q", "-r", "640", "-o", folder, "--json", *options, picture],
                         check=True, timeout=120, capture_output=True, text=True)
    summary = json.loads(run.stdout)
    return summary, summary["sheets"][0]["path"]


def pixels(sheet):
    width, height, channels, rows = sheet
    return [row[x * channels:(x + 1) * channels] for row in rows for x in range(width)]


def main():
    quillane, picture, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    layer, alpha_as_grey, black = (os.path.join(work, name) for name in ("sign.png", "sign-alpha.png", "black.png"))
    write_png(layer, SIZE, SIZE, 4, lambda x, y: COLOUR + (layer_alpha(x, y),) if layer_alpha(x, y) else (0, 0, 0, 0))
    write_png(alpha_as_grey, SIZE, SIZE, 3, lambda x, y: (layer_alpha(x, y),) * 3)
    write_png(black, 256, 256, 3, lambda x, y: (0, 0, 0))
    at = "@100,20"

    _, mask = render(quillane, black, os.path.join(work, "mask"), "--layer", alpha_as_grey + at, "--lighting", "off")
    summary, decal = render(quillane, black, os.path.join(work, "decal"), "--layer", layer + at, "--layers-only",
                            "--lighting", "off")
    _, decal_bmp = render(quillane, black, os.path.join(work, "decal"), "--layer", layer + at, "--layers-only",
                          "--lighting", "off", "-f", "bmp")
    settings = summary["settings"]
    assert settings["layersOnly"] is True and settings["background"] == "transparent", settings
    assert os.path.basename(decal) == "black+sign_decals_640.png", decal
    png, bmp = read_png(decal), read_bmp(decal_bmp)
    assert png[2] == 4 and bmp[2] == 4, "the decal sheets are not RGBA"
    assert pixels(png) == pixels(bmp), "the PNG and the BMP hold different pixels"
    alphas = [rgba[3] for rgba in pixels(png)]
    assert alphas == [rgb[0] for rgb in pixels(read_png(mask))], "the alpha is not the layer's own"
    assert 0 in alphas and 255 in alphas and any(0 < alpha < 255 for alpha in alphas)

    _, bare = render(quillane, picture, os.path.join(work, "bare"))
    _, full = render(quillane, picture, os.path.join(work, "full"), "--layer", layer + at)
    _, lit = render(quillane, picture, os.path.join(work, "lit"), "--layer", layer + at, "--layers-only")
    opaque = 0
    for index, (without, with_layer, rgba) in enumerate(zip(pixels(read_png(bare)), pixels(read_png(full)),
                                                            pixels(read_png(lit)))):
        if rgba[3] == 255:
            assert without != with_layer, (index, without)
            assert rgba[:3] == with_layer, (index, with_layer, rgba)
            opaque += 1
    assert opaque > 0

    # Unlit, the layer's one colour reaches every pixel it shows on, whatever the filter mixes in.
    _, smooth = render(quillane, black, os.path.join(work, "smooth"), "--layer", layer + at, "--layers-only",
                       "--filter", "3", "--lighting", "off")
    shown = 0
    for index, rgba in enumerate(pixels(read_png(smooth))):
        if rgba[3] == 0:
            continue
        shown += 1
        assert all(abs(channel - wanted) <= 1 for channel, wanted in zip(rgba[:3], COLOUR)), (index, rgba)
    assert shown > 0
    print(f"{alphas.count(0)} clear and {opaque} opaque pixels; {shown} filtered pixels in the layer's colour")


if __name__ == "__main__":
    main()
