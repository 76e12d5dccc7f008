#!/usr/bin/env python3
"""Writes small picture files that declare 16384 x 16384 pixels, each of a kind that once cost
gigabytes to refuse, into FOLDER (for the tests and bench/picture-bombs.sh):

  rle8.bmp, rle4.bmp      60-byte run-length BMPs whose data ends the picture at once
  one-bit.png             a valid 1-bit grey PNG, all black (about 33 KB)
  comment-padded.jpg      a 33 x 33 JPEG's data under a frame header of 16384 x 16384, padded to
                          about 66 KB with comment segments
  text-padded.png         a 1-bit PNG header with sixteen rows of data and a large text chunk

and moving pictures whose frames together are the bomb, each frame a few bytes:

  frames.gif              5000 frames of one pixel on a canvas of 4096 x 4096 (84 gigapixels drawn)
  frames.webp             the same in WebP (written only where Pillow is installed)
  frame-outside.gif       a 64 x 64 canvas whose one frame declares 60000 x 60000 pixels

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


FRAMES = 5000
FRAME_CANVAS = 4096


def gif_of_frames(canvas, frames):
    """A GIF of `frames` (left, top, width, height) rectangles, each as little LZW data as a
    one-pixel frame holds: a reader that believed the rectangle would have to fill it."""
    screen = b"GIF89a" + struct.pack("<HHBBB", canvas, canvas, 0x80, 0, 0) + bytes(6)  # two colours
    blocks = b""
    for left, top, width, height in frames:
        # Clear (4), index 0, end (5): three 3-bit codes of minimum code size 2.
        blocks += b"\x2c" + struct.pack("<HHHHB", left, top, width, height, 0) + b"\x02\x02\x44\x01\x00"
    return screen + blocks + b"\x3b"


def riff_chunk(kind, data):
    return kind + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def webp_of_frames(canvas, frames):
    """An animated WebP of `frames` one-pixel lossless frames on the canvas, or None without Pillow
    (the one-pixel frame's data comes from its encoder)."""
    try:
        import io
        from PIL import Image
    except ImportError:
        return None
    still = io.BytesIO()
    Image.new("RGB", (1, 1)).save(still, "WEBP", lossless=True)
    data = still.getvalue()
    vp8l = data[data.index(b"VP8L"):]
    vp8l = vp8l[: 8 + struct.unpack("<I", vp8l[4:8])[0]]
    def side(value):  # a 24-bit "value minus one" field
        return struct.pack("<I", value - 1)[:3]
    header = riff_chunk(b"VP8X", bytes([0x02, 0, 0, 0]) + side(canvas) + side(canvas))
    anim = riff_chunk(b"ANIM", bytes(4) + struct.pack("<HH", 0, 0)[:2])
    frame = riff_chunk(b"ANMF", bytes(3) + bytes(3) + side(1) + side(1) + bytes([100, 0, 0, 0]) + vp8l)
    body = b"WEBP" + header + anim + frame * frames
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    files = {
        "rle8.bmp": run_length_bmp(8, 1),
        "rle4.bmp": run_length_bmp(4, 2),
        "one-bit.png": one_bit_png(SIDE),
        "comment-padded.jpg": comment_padded_jpeg(),
        "text-padded.png": one_bit_png(16, text_bytes=40000),
        "frames.gif": gif_of_frames(FRAME_CANVAS, [(0, 0, 1, 1)] * FRAMES),
        "frame-outside.gif": gif_of_frames(64, [(0, 0, 60000, 60000)]),
    }
    webp = webp_of_frames(FRAME_CANVAS, FRAMES)
    if webp is not None:
        files["frames.webp"] = webp
    for name, content in files.items():
        (folder / name).write_bytes(content)


if __name__ == "__main__":
    main()
