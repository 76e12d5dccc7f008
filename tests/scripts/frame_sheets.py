#!/usr/bin/env python3
"""Sheets of a moving wall made from a frame sequence (`render --frames`), read back by the
independent readers of sheetfiles.py.

    frame_sheets.py QUILLANE WORK_FOLDER

Each frame's sheets are the sheets of that frame's file rendered alone, in natural order (frame 2
before frame 10), with the default names {stem}_{res}_{frame}; a strip holds the same sheets side
by side, its guides the guides side by side; the metadata lists every frame with its duration
(the own format) or a frame per piece and wall frame with an animation per piece (the atlas hash,
read by Python's json). TGA frames of every kind give the sheets of the same picture as PNG. A
frame of another size, a damaged frame and a pattern matching nothing are refused, naming the file
or the pattern, before any sheet is written."""

import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

from sheetfiles import read_png

WIDTH, HEIGHT = 40, 24
RESOLUTIONS = (640, 800)
FRAMES = 11  # two digits in the sheets' names: 00 to 10
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def write_png(path, pixel, channels=3, width=WIDTH, height=HEIGHT):
    """A PNG whose pixel (x, y) from the top-left is pixel(x, y), of 1 (grey), 3 or 4 channels."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, {1: 0, 3: 2, 4: 6}[channels], 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
                  chunk(b"IEND", b""))


def frame_pixel(frame):
    """Blocks that move with the frame, so every frame differs and a wrong order shows."""
    return lambda x, y: ((x * 6 + frame * 23) % 256, ((x // 8 + y // 6 + frame) % 3) * 120, (y * 10) % 256)


def few_colours(frame):
    """A picture of few enough colours for a colour map."""
    return lambda x, y: ((x // 5) * 30, ((x // 8 + y // 6 + frame) % 3) * 120, (y // 4) * 40)


def run_length(pixels, size):
    """TGA run-length packets over a list of pixels (bytes of `size` each), runs crossing rows."""
    out, at = b"", 0
    while at < len(pixels):
        run = 1
        while at + run < len(pixels) and run < 128 and pixels[at + run] == pixels[at]:
            run += 1
        if run > 1:
            out += bytes([0x80 | (run - 1)]) + pixels[at]
            at += run
            continue
        raw = 1
        while at + raw < len(pixels) and raw < 128 and pixels[at + raw] != pixels[at + raw - 1]:
            raw += 1
        out += bytes([raw - 1]) + b"".join(pixels[at:at + raw])
        at += raw
    return out


def write_tga(path, kind, pixel):
    """The picture of pixel(x, y) (RGB) as a TGA of `kind`: (image type, bits, top-left origin)."""
    image_type, bits, top_left = kind
    rows = range(HEIGHT) if top_left else reversed(range(HEIGHT))
    colours = [pixel(x, y) for y in rows for x in range(WIDTH)]
    colour_map = b""
    if image_type in (1, 9):
        table = sorted(set(colours))
        assert len(table) <= 256
        colour_map = b"".join(bytes((b, g, r)) for r, g, b in table)
        cells = [bytes([table.index(c)]) for c in colours]
    elif image_type in (3, 11):
        cells = [bytes([c[0]]) for c in colours]
    elif bits == 32:
        cells = [bytes((b, g, r, 255)) for r, g, b in colours]
    else:
        cells = [bytes((b, g, r)) for r, g, b in colours]
    data = run_length(cells, len(cells[0])) if image_type >= 9 else b"".join(cells)
    mapped = image_type in (1, 9)
    header = struct.pack("<BBBHHBHHHHBB", 0, 1 if mapped else 0, image_type, 0, len(colour_map) // 3 if mapped else 0,
                         24 if mapped else 0, 0, 0, WIDTH, HEIGHT, bits, (0x20 if top_left else 0) | (8 if bits == 32 else 0))
    with open(path, "wb") as out:
        out.write(header + colour_map + data)


def render(quillane, folder, *arguments, status=0):
    run = subprocess.run([quillane, "render", "-q", "-r", ",".join(map(str, RESOLUTIONS)), "-o", folder, *arguments],
                         timeout=120, capture_output=True, text=True)
    check(run.returncode == status, f"{arguments}: status {run.returncode}, not {status}: {run.stderr}")
    return run.stderr


def pixels(path):
    width, height, channels, rows = read_png(path)
    return width, height, channels, rows


def side_by_side(sheets):
    width, height, channels, _ = sheets[0]
    rows = [b"".join(sheet[3][y] for sheet in sheets) for y in range(height)]
    return width * len(sheets), height, channels, rows


def main():
    quillane, work = sys.argv[1:3]
    shutil.rmtree(work, ignore_errors=True)
    frames_dir, alone = (os.path.join(work, name) for name in ("frames", "alone"))
    os.makedirs(frames_dir)
    # Numbered from 1 without padding, as many exporters write them: torch_10 sorts before torch_2
    # byte by byte.
    for frame in range(FRAMES):
        write_png(os.path.join(frames_dir, f"torch_{frame + 1}.png"), frame_pixel(frame))
        render(quillane, alone, os.path.join(frames_dir, f"torch_{frame + 1}.png"), "--metadata-format",
               "texturepacker", "--guides")
    pattern = os.path.join(frames_dir, "torch_*.png")

    # A sheet per frame and resolution, the metadata of each listing every frame.
    sheets = os.path.join(work, "sheets")
    render(quillane, sheets, "--frames", pattern, "--metadata")
    names = sorted(os.listdir(sheets))
    expected = sorted(f"torch_{res}_{frame:02}.{ext}" for res in RESOLUTIONS for frame in range(FRAMES)
                      for ext in ("png", "json"))
    check(names == expected, f"sheet per frame: {names}")
    for res in RESOLUTIONS:
        for frame in range(FRAMES):
            sheet = os.path.join(sheets, f"torch_{res}_{frame:02}.png")
            check(pixels(sheet) == pixels(os.path.join(alone, f"torch_{frame + 1}_{res}.png")),
                  f"{sheet} is not the sheet of torch_{frame + 1}.png")
            metadata = json.load(open(os.path.join(sheets, f"torch_{res}_{frame:02}.json"), encoding="utf-8"))
            check(metadata["frame"] == frame and metadata["image"]["file"] == f"torch_{res}_{frame:02}.png",
                  f"{sheet}: {metadata['frame']} {metadata['image']}")
            check(metadata["frames"] == [{"file": f"torch_{res}_{k:02}.png", "durationMs": 100} for k in range(FRAMES)],
                  f"{sheet}: frames {metadata['frames']}")

    # A strip per resolution, its guides and its atlas hash.
    strip = os.path.join(work, "strip")
    render(quillane, strip, "--frames", pattern, "--frames-as", "strip", "--frame-ms", "40", "--metadata-format",
           "texturepacker", "--guides")
    check(sorted(os.listdir(strip)) == sorted(f"torch_{res}{end}" for res in RESOLUTIONS
                                              for end in (".png", ".json", "_guides.png")),
          f"strip: {sorted(os.listdir(strip))}")
    for res in RESOLUTIONS:
        for suffix in ("", "_guides"):
            each = [pixels(os.path.join(alone, f"torch_{frame + 1}_{res}{suffix}.png")) for frame in range(FRAMES)]
            check(pixels(os.path.join(strip, f"torch_{res}{suffix}.png")) == side_by_side(each),
                  f"torch_{res}{suffix}.png is not the frames side by side")
        sheet_width = pixels(os.path.join(alone, f"torch_1_{res}.png"))[0]
        still = json.load(open(os.path.join(alone, f"torch_1_{res}.json"), encoding="utf-8"))
        atlas = json.load(open(os.path.join(strip, f"torch_{res}.json"), encoding="utf-8"))
        check(atlas["meta"]["image"] == f"torch_{res}.png" and
              atlas["meta"]["size"] == {"w": sheet_width * FRAMES, "h": still["meta"]["size"]["h"]},
              f"{res}: meta {atlas['meta']}")
        check(len(atlas["frames"]) == len(still["frames"]) * FRAMES, f"{res}: {len(atlas['frames'])} frames")
        check(sorted(atlas["animations"]) == sorted(still["frames"]), f"{res}: animations {sorted(atlas['animations'])}")
        for piece, entry in still["frames"].items():
            check(atlas["animations"].get(piece) == [f"{piece}_{k:02}" for k in range(FRAMES)],
                  f"{res} {piece}: animation {atlas['animations'].get(piece)}")
            for k in range(FRAMES):
                moved = dict(entry, frame=dict(entry["frame"], x=entry["frame"]["x"] + k * sheet_width), duration=40)
                check(atlas["frames"].get(f"{piece}_{k:02}") == moved, f"{res} {piece}_{k:02}: {atlas['frames'].get(f'{piece}_{k:02}')}")

    # A camera profile's strip holds its baked sheets side by side, its hash a frame per piece and
    # wall frame.
    profile = ("--profile", "classic-4x5", "-r", "176x120")
    camera_alone, camera_strip = os.path.join(work, "camera-alone"), os.path.join(work, "camera-strip")
    for frame in range(3):
        render(quillane, camera_alone, os.path.join(frames_dir, f"torch_{frame + 1}.png"), *profile)
    render(quillane, camera_strip, "--frames", *(os.path.join(frames_dir, f"torch_{frame + 1}.png") for frame in range(3)),
           "--frames-as", "strip", "--metadata-format", "texturepacker", *profile)
    each = [pixels(os.path.join(camera_alone, f"torch_{frame + 1}_classic-4x5_176x120.png")) for frame in range(3)]
    check(pixels(os.path.join(camera_strip, "torch_classic-4x5_176x120.png")) == side_by_side(each),
          "the camera profile's strip is not its frames side by side")
    atlas = json.load(open(os.path.join(camera_strip, "torch_classic-4x5_176x120.json"), encoding="utf-8"))
    check(all(names == [f"{piece}_{k}" for k in range(3)] for piece, names in atlas["animations"].items()) and
          len(atlas["frames"]) == 3 * len(atlas["animations"]) > 0, f"camera strip hash: {sorted(atlas['frames'])[:6]}")
    # The profile's pieces, trimmed out of its view, not format 3's.
    check(all(entry["sourceSize"] == {"w": 176, "h": 120} for entry in atlas["frames"].values()),
          "the camera strip's hash is not of the profile's pieces")

    # The own metadata of a strip: each frame's place and duration.
    own = os.path.join(work, "own")
    render(quillane, own, "--frames", pattern, "--frames-as", "strip", "--metadata", "-r", "640")
    metadata = json.load(open(os.path.join(own, "torch_640.json"), encoding="utf-8"))
    width, height = metadata["image"]["width"] // FRAMES, metadata["image"]["height"]
    check("frame" not in metadata and metadata["frames"] == [
        {"x": k * width, "y": 0, "width": width, "height": height, "durationMs": 100} for k in range(FRAMES)],
        f"strip metadata: {metadata['frames']}")

    # TGA frames of every kind give the sheets of the same pictures as PNG.
    kinds = [(2, 24, False), (2, 32, True), (10, 24, True), (10, 32, False), (3, 8, False), (11, 8, True),
             (1, 8, False), (9, 8, True)]
    tga_dir, as_png = os.path.join(work, "tga"), os.path.join(work, "tga-as-png")
    os.makedirs(tga_dir)
    for index, kind in enumerate(kinds):
        grey = kind[0] in (3, 11)
        colour = few_colours(index)
        pixel = (lambda x, y, c=colour: (c(x, y)[0],) * 3) if grey else colour
        write_tga(os.path.join(tga_dir, f"rune{index}.tga"), kind, pixel)
        png = os.path.join(tga_dir, f"rune{index}.png")
        if grey:
            write_png(png, lambda x, y, p=pixel: (p(x, y)[0],), channels=1)
        elif kind[1] == 32:
            write_png(png, lambda x, y, p=pixel: (*p(x, y), 255), channels=4)
        else:
            write_png(png, pixel)
        render(quillane, as_png, png)
    tga_sheets = os.path.join(work, "tga-sheets")
    render(quillane, tga_sheets, "--frames", os.path.join(tga_dir, "rune*.tga"))
    for index, kind in enumerate(kinds):
        for res in RESOLUTIONS:
            check(pixels(os.path.join(tga_sheets, f"rune_{res}_{index}.png")) ==
                  pixels(os.path.join(as_png, f"rune{index}_{res}.png")), f"TGA {kind} at {res}")

    # Refusals, before any sheet is written.
    odd = os.path.join(work, "odd")
    os.makedirs(odd)
    for frame in range(3):
        write_png(os.path.join(odd, f"door_{frame}.png"), frame_pixel(frame), width=WIDTH + (frame == 2))
    refused = os.path.join(work, "refused")
    said = render(quillane, refused, "--frames", os.path.join(odd, "door_*.png"), status=1)
    check(os.path.join(odd, "door_2.png") + ": a frame of 41 x 24 where the first, " +
          os.path.join(odd, "door_0.png") + ", is 40 x 24" in said, f"other size: {said}")
    shutil.copy(os.path.join(frames_dir, "torch_1.png"), os.path.join(odd, "door_2.png"))
    data = open(os.path.join(odd, "door_1.png"), "rb").read()
    open(os.path.join(odd, "door_1.png"), "wb").write(data[:len(data) - 40])
    said = render(quillane, refused, "--frames", os.path.join(odd, "door_*.png"), status=1)
    check(said.startswith(os.path.join(odd, "door_1.png") + ": "), f"damaged frame: {said}")
    written = os.listdir(refused) if os.path.exists(refused) else []
    check(not written, f"refused runs wrote {written}")
    said = render(quillane, refused, "--frames", os.path.join(odd, "gate_*.png"), status=2)
    check("no file matches '" + os.path.join(odd, "gate_*.png") + "'" in said, f"no match: {said}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
