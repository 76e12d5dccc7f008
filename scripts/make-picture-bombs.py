#!/usr/bin/env python3
"""Writes small picture files that declare 16384 x 16384 pixels, each of a kind that once cost
gigabytes to refuse, into FOLDER (for the tests and bench/picture-bombs.sh):

  rle8.bmp, rle4.bmp      60-byte run-length BMPs whose data ends the picture at once
  one-bit.png             a valid 1-bit grey PNG, all black (about 33 KB)
  comment-padded.jpg      a 33 x 33 JPEG's data under a frame header of 16384 x 16384, padded to
                          about 66 KB with comment segments
  text-padded.png         a 1-bit PNG header with sixteen rows of data and a large text chunk

Usage: scripts/make-picture-bombs.py FOLDER
"""
import pathlib
import struct
import sys
import zlib

SIDE = 16384
ROOT = pathlib.Path(__file__).resolve().parent.parent


def run_length_bmp(bit_count, compression):
    pixel_data = bytes([0, 1])  # end of picture
    palette = bytes(4)  # one colour
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, SIDE, SIDE, 1, bit_count, compression, len(pixel_data), 0, 0, 1, 0)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixel_data), 0, 0, offset)
    return header + info + palette + pixel_data


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def one_bit_png(rows, text_bytes=0):
    signature = b"\x89PNG\r\n\x1a\n"
    header = png_chunk(b"IHDR", struct.pack(">IIBBBBB", SIDE, SIDE, 1, 0, 0, 0, 0))
    text = png_chunk(b"tEXt", b"Comment\0" + b"x" * text_bytes) if text_bytes else b""
    row = bytes(1 + SIDE // 8)  # filter byte, then 2048 bytes of black
    stream = zlib.compress(row * rows, 9)
    return signature + header + text + png_chunk(b"IDAT", stream) + png_chunk(b"IEND", b"")


def comment_padded_jpeg():
    jpeg = bytearray((ROOT / "tests/data/jpeg/jpg-size-33x33.jpg").read_bytes())
    frame = jpeg.index(b"\xff\xc0")
    struct.pack_into(">HH", jpeg, frame + 5, SIDE, SIDE)  # height, then width
    comment = b"\xff\xfe" + struct.pack(">H", 65535) + b"c" * 65533
    return bytes(jpeg[:2]) + comment + bytes(jpeg[2:])


def main():
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    files = {
        "rle8.bmp": run_length_bmp(8, 1),
        "rle4.bmp": run_length_bmp(4, 2),
        "one-bit.png": one_bit_png(SIDE),
        "comment-padded.jpg": comment_padded_jpeg(),
        "text-padded.png": one_bit_png(16, text_bytes=40000),
    }
    for name, content in files.items():
        (folder / name).write_bytes(content)


if __name__ == "__main__":
    main()
