"""Readers of the sheets quillane writes, written from the file formats alone (zlib and struct, and
scripts/pngchunks.py for PNG), so the tests check the files against an implementation that shares
nothing with the program's."""

import pathlib
import struct
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
from pngchunks import chunks, unfiltered_rows  # noqa: E402 (found through the path above)


def read_png(path):
    """(width, height, channels, rows): rows top row first, each a bytes of width * channels."""
    idat, header = b"", None
    for kind, body in chunks(open(path, "rb").read()):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour_type, _, _, interlace = header
    assert depth == 8 and interlace == 0, header
    channels = {2: 3, 6: 4}[colour_type]
    rows = list(unfiltered_rows(zlib.decompress(idat), height, width * channels, channels))
    return width, height, channels, rows


def read_bmp(path):
    """(width, height, channels, rows) as read_png gives them, red, green, blue (and alpha)."""
    data = open(path, "rb").read()
    assert data[:2] == b"BM", path
    offset, = struct.unpack("<I", data[10:14])
    header_size, width, height, planes, bits, compression = struct.unpack("<IiiHHI", data[14:34])
    assert planes == 1 and height > 0, path
    channels = bits // 8
    if bits == 32:
        # Alpha only counts with a header that has an alpha mask.
        assert compression == 3 and header_size >= 56, (header_size, compression)
        masks = struct.unpack("<4I", data[54:70])
        assert masks == (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000), masks
    else:
        assert bits == 24 and compression == 0, (bits, compression)
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for y in reversed(range(height)):
        line = data[offset + y * stride:offset + y * stride + width * channels]
        out = bytearray()
        for x in range(width):
            pixel = line[x * channels:(x + 1) * channels]
            out += bytes((pixel[2], pixel[1], pixel[0])) + pixel[3:]
        rows.append(bytes(out))
    return width, height, channels, rows
