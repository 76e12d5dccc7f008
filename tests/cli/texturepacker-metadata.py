#!/usr/bin/env python3
"""Renders the bundled wall picture with `--metadata-format texturepacker` and reads every sheet's
JSON with Python's own parser: each frame must be the rectangle `quillane coords` gives the engine
for that piece, and the meta block must name the sheet beside it with its real size.

Usage: texturepacker-metadata.py QUILLANE SOURCE_DIR"""
import json
import pathlib
import re
import struct
import subprocess
import sys
import tempfile

quillane, source = sys.argv[1], pathlib.Path(sys.argv[2])
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def png_size(path):
    header = path.read_bytes()[:24]
    return struct.unpack(">II", header[16:24])


with tempfile.TemporaryDirectory() as out:
    out = pathlib.Path(out)
    subprocess.run([quillane, "render", "-q", "-c", source / "data" / "config.txt", "-o", out,
                    "--metadata-format", "texturepacker", source / "Data" / "wall2.bmp"], check=True)
    for width in (640, 800, 1024):
        coords = subprocess.run([quillane, "coords", str(width)], check=True, capture_output=True, text=True).stdout
        rects = {name: tuple(map(int, values.split(",")))
                 for name, values in re.findall(r"^(\w+)_WALL_RECT = ([\d,]+)$", coords, re.M)}
        check(len(rects) == 16, f"{width}: coords gives {len(rects)} rectangles")
        sheet = json.loads((out / f"wall2_{width}.json").read_text(encoding="utf-8"))
        frames = sheet["frames"]
        check(sorted(frames) == sorted(rects), f"{width}: frames {sorted(frames)}")
        for name, (left, top, right, bottom) in rects.items():
            frame = frames.get(name, {})
            w, h = right - left, bottom - top
            check(frame.get("frame") == {"x": left, "y": top, "w": w, "h": h}, f"{width} {name}: {frame}")
            check(frame.get("rotated") is False and frame.get("trimmed") is False, f"{width} {name}: {frame}")
            check(frame.get("spriteSourceSize") == {"x": 0, "y": 0, "w": w, "h": h}, f"{width} {name}: {frame}")
            check(frame.get("sourceSize") == {"w": w, "h": h}, f"{width} {name}: {frame}")
        meta = sheet["meta"]
        image_width, image_height = png_size(out / f"wall2_{width}.png")
        check(meta["app"] == "Quillane" and meta["version"] == "1.0", f"{width}: {meta}")
        check(meta["image"] == f"wall2_{width}.png", f"{width}: {meta}")
        check(meta["format"] == "RGB888" and meta["scale"] == "1", f"{width}: {meta}")
        check(meta["size"] == {"w": image_width, "h": image_height}, f"{width}: {meta}")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
