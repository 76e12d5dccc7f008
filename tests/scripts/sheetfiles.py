"""Readers of the sheets quillane writes, written from the file formats alone (zlib and struct),
so the tests check the files against an implementation that shares nothing with the program's."""

import struct
import zlib


def read_png(path):
    """(width, height, channels, rows): rows top row first, each a bytes of width * channels."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        assert zlib.crc32(kind + body) == struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0], path
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    assert depth == 8 and interlace == 0, header
    channels = {2: 3, 6: 4}[colour_type]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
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
