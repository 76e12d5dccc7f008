"""A PNG file's chunks and its rows unfiltered, read from the file format alone (struct and zlib),
for the scripts and tests that check pictures without the program's own readers."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    """Yields (kind, body) of every chunk of a PNG file's bytes; raises ValueError where the file
    is not a PNG or a chunk's CRC does not match its bytes."""
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG file")
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc, = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"the CRC of a {kind.decode('latin-1')} chunk does not match")
        yield kind, body
        at += 12 + length


def unfiltered_rows(raw, height, stride, pixel_bytes):
    """Yields each row of `raw` (the inflated image data) without its filter, top row first:
    `stride` bytes a row, filters taking the byte `pixel_bytes` to the left as their neighbour."""
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - pixel_bytes] if i >= pixel_bytes else 0
            up = previous[i]
            corner = previous[i - pixel_bytes] if i >= pixel_bytes else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        yield bytes(line)
        previous = line
