#!/usr/bin/env python3
"""Writes the 8-bit references of the 16-bit PngSuite files to tests/fixtures/imageio/png16/.

Each non-interlaced 16-bit file is inflated and unfiltered here, its samples taken through the
file's gamma and a 2.2 display in floating point (no correction when the two nearly cancel) and
rounded to 8 bits; alpha and transparent-colour keys are kept. ImageMagick's convert only writes
the result as a plain PNG without gamma chunks. Interlaced files are left out: the tests compare
them with their plain twins.

Usage: scripts/make-png16-references.py   (from the repository's root)
"""
import pathlib
import struct
import subprocess
import zlib

from pngchunks import chunks, unfiltered_rows

SUITE = pathlib.Path("tests/data/pngsuite")
OUT = pathlib.Path("tests/fixtures/imageio/png16")


def reference(path):
    data = path.read_bytes()
    header, idat, gamma, key = None, b"", None, None
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"gAMA":
            gamma = struct.unpack(">I", body)[0] / 100000
        elif kind == b"tRNS":
            key = struct.unpack(">%dH" % (len(body) // 2), body)
    width, height, depth, colour_type, _, _, interlaced = header
    if depth != 16 or interlaced:
        return
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour_type]
    pixel_bytes = 2 * channels
    exponent = 1 / (gamma * 2.2) if gamma and abs(gamma * 2.2 - 1) >= 0.05 else 1
    alpha = colour_type in (4, 6) or key is not None
    out = bytearray()
    for line in unfiltered_rows(zlib.decompress(idat), height, width * pixel_bytes, pixel_bytes):
        for x in range(width):
            samples = struct.unpack(">%dH" % channels, line[x * pixel_bytes:(x + 1) * pixel_bytes])
            colour = [samples[0]] * 3 if colour_type in (0, 4) else list(samples[:3])
            out += bytes(round(255 * (v / 65535) ** exponent) for v in colour)
            if colour_type in (4, 6):
                out.append(round(samples[-1] * 255 / 65535))
            elif key is not None:
                out.append(0 if tuple(samples) == key else 255)
    layout = "rgba" if alpha else "rgb"
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", layout + ":-",
                    "-strip", "-define", "png:exclude-chunks=gAMA,cHRM,sRGB,bKGD,date,tIME",
                    ("PNG32:" if alpha else "PNG24:") + str(OUT / path.name)], input=bytes(out), check=True)


OUT.mkdir(parents=True, exist_ok=True)
for file in sorted(SUITE.glob("*16.png")):
    if not file.name.startswith("x"):
        reference(file)
