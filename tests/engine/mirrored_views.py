#!/usr/bin/env python3
"""Checks that the engine view of a profile whose right side is its left side flipped leaves no
pixel to no piece, and matches the 3D drawing of the same cells, at every resolution of every
built-in mirrored profile.

Each map below fills the view with one arrangement of cells, so that together they put every
kind of piece beside the centre column's pieces: a corridor (side walls along floor and ceiling
tiles), an open hall (floor and ceiling tiles side by side), walls and openings in turn (fronts
beside fronts and sides, the far wall of an opening), and a door at the corridor's end. The
pictures read the same mirrored, and hold no black, so a flipped piece is no difference and a
black pixel in the engine view where the 3D drawing has none is a pixel no piece covers.

Usage: mirrored_views.py QUILLANE WORKFOLDER"""
import importlib.util
import json
import struct
import subprocess
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

quillane, work = sys.argv[1], Path(sys.argv[2])
work.mkdir(parents=True, exist_ok=True)

sys.path.insert(0, str(ROOT / "scripts"))
import pngchunks  # noqa: E402
_layers = importlib.util.spec_from_file_location("compose_layers", ROOT / "tests/cli/compose-layers.py")
compose_layers = importlib.util.module_from_spec(_layers)
_layers.loader.exec_module(compose_layers)

MAPS = {
    "corridor": ["###", "#.#", "#.#", "#.#", "#.#", "#.#", "#S#", "###"],
    "hall": ["#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#..S..#", "#######"],
    "openings": ["#######", "##...##", "#.#.#.#", "##...##", "#.#.#.#", "##.S.##", "#######"],
    "door": ["###", "#D#", "#.#", "#.#", "#S#", "###"],
}
# What may differ besides a gap: where a piece's texels fall on the far side of a texel edge
# after the flip. Measured over every map and resolution; the largest share seen, rounded up.
SHARE_BOUND = 0.05
HALVES_SLACK = 0.03

failures = []


def read_rgb(path):
    idat = b""
    for kind, body in pngchunks.chunks(path.read_bytes()):
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour == 2 and interlace == 0
        elif kind == b"IDAT":
            idat += body
    rows = pngchunks.unfiltered_rows(zlib.decompress(idat), height, width * 3, 3)
    return width, height, b"".join(rows)


def symmetric_picture(path, size, shade):
    rgba = bytearray()
    for y in range(size):
        half = [bytes([64 + (x * 37 + y * 11 + shade) % 160, 64 + (x * 13 + y * 29) % 160,
                       64 + (x * 7 + y * 17 + 2 * shade) % 160, 255]) for x in range(size // 2)]
        rgba += b"".join(half + half[::-1])
    compose_layers.write_png(path, size, size, rgba)


pictures = []
for shade, (option, kind) in enumerate([(None, "wall"), ("--floor", "floor"), ("--ceiling", "ceiling"),
                                        ("--door", "door")]):
    path = work / f"{kind}.png"
    symmetric_picture(path, 64, shade * 40)
    pictures += ([option] if option else []) + [str(path)]

listing = subprocess.run([quillane, "profile", "list"], check=True, capture_output=True, text=True).stdout
profiles = []
for name in [line.split()[0] for line in listing.splitlines() if line.strip()]:
    shown = subprocess.run([quillane, "profile", "show", "--json", name], capture_output=True, text=True)
    if shown.returncode == 0:
        profile = json.loads(shown.stdout)
        if profile.get("geometry") == "camera" and profile.get("mirror") == "left":
            profiles.append(profile)
if not profiles:
    failures.append("no built-in profile mirrors its left side")

for profile in profiles:
    for resolution in profile["resolutions"]:
        for map_name, rows in MAPS.items():
            map_file = work / f"{map_name}.txt"
            map_file.write_text("\n".join(rows).replace("S", "SN") + "\n")
            where = f"{profile['profile']} {resolution['name']} in the {map_name}"
            drawn = {}
            for mode in ("view", "3d"):
                out = work / f"{profile['profile']}_{resolution['name']}_{map_name}_{mode}.png"
                command = [quillane, "view", "--profile", profile["profile"], "-r", resolution["name"],
                           "--map", str(map_file), *pictures, "-o", str(out)]
                command += ["--3d"] if mode == "3d" else []
                run = subprocess.run(command, capture_output=True, text=True)
                if run.returncode != 0:
                    failures.append(f"{where} ({mode}): exit {run.returncode}: {run.stderr.strip()}")
                    break
                drawn[mode] = read_rgb(out)
            if len(drawn) < 2:
                continue
            width, height, view = drawn["view"]
            _, _, solid = drawn["3d"]
            gaps, halves = [], [0, 0]
            for i in range(0, len(view), 3):
                if view[i:i + 3] != solid[i:i + 3]:
                    halves[(i // 3) % width >= width // 2] += 1
                    if view[i:i + 3] == b"\0\0\0":
                        gaps.append(((i // 3) % width, (i // 3) // width))
            if gaps:
                failures.append(f"{where}: {len(gaps)} pixels no piece covers, the first at {gaps[:4]}")
            # The maps and pictures read the same mirrored, so both halves differ from the 3D drawing
            # alike: a line of pixels along an edge that one half draws otherwise is a fault (a seam on
            # the flipped side, or on the other a side wall keeping pixels that are the floor's).
            if abs(halves[1] - halves[0]) > min(halves) * HALVES_SLACK + 4:
                failures.append(f"{where}: {halves[0]} pixels of the left half differ from the 3D drawing, "
                                f"{halves[1]} of the mirrored right half")
            share = sum(halves) / (width * height)
            print(f"{where}: {share:.4%} of the pixels differ from the 3D drawing ({halves[0]} left, {halves[1]} right)")
            if share > SHARE_BOUND:
                failures.append(f"{where}: {share:.4%} differ from the 3D drawing (at most {SHARE_BOUND:.0%})")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
