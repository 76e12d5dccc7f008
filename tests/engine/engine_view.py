#!/usr/bin/env python3
"""Checks `quillane view` against a composition of its own, byte for byte, for every built-in
camera profile at every resolution and at a few places of the bundled map.

Nothing of Quillane's composition is used here: the map is read by this script's own reader, the
pieces a place shows follow docs/engine-view.md (a wall block shows its fronts and sides, a door
block its door where the profile has one for the cell and a front elsewhere, a floor cell its
tiles, outside the map is wall), and the view is laid from the sheet's pixels at the screen and
sheet rectangles of the sheet's metadata (`quillane profile show -r RES --metadata-format
quillane`): black first, then each piece in drawing order, flipped when it is mirrored, a sheet
pixel of alpha 0 leaving what is beneath.

The sheet is made here from random pixels, some of them clear, so a piece taken from the wrong
place, flipped the wrong way or a pixel off cannot go unseen.

Usage: engine_view.py QUILLANE MAP WORKFOLDER"""
import importlib.util
import json
import random
import re
import struct
import subprocess
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts"))
import pngchunks  # noqa: E402

# The layer tests' PNG writer, from the file format alone.
_spec = importlib.util.spec_from_file_location("compose_layers", ROOT / "tests/cli/compose-layers.py")
_compose_layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_compose_layers)
write_png = _compose_layers.write_png

quillane, map_file, work = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
work.mkdir(parents=True, exist_ok=True)
failures = []

# Ahead and to the right for each facing, in (x, z): north is up the map.
AHEAD = {"N": (0, -1), "E": (1, 0), "S": (0, 1), "W": (-1, 0)}
RIGHT = {"N": (1, 0), "E": (0, 1), "S": (-1, 0), "W": (0, -1)}


def read_map(path):
    rows = []
    for line in path.read_text().split("\n"):
        line = line.rstrip("\r")
        if line.startswith(";"):
            continue
        rows.append(re.sub(r"S[NESW]", "S", line.rstrip(" ")))
    while rows and not rows[-1]:
        rows.pop()
    return rows


def cell(rows, x, z):
    if z < 0 or z >= len(rows) or x < 0 or x >= len(rows[z]):
        return "#"
    c = rows[z][x]
    return "." if c == "S" else "#" if c == " " else c


def shows(kind, seen, depth, offset, doors):
    if kind in ("floor", "ceiling"):
        return seen == "."
    if kind == "side":
        return seen != "."
    if kind == "door":
        return seen == "D"
    return seen == "#" or (seen == "D" and (depth, offset) not in doors)


def read_png(path):
    """An 8-bit RGB or RGBA PNG, not interlaced: (width, height, channels, rows of bytes)."""
    idat = b""
    for kind, body in pngchunks.chunks(path.read_bytes()):
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0
        elif kind == b"IDAT":
            idat += body
    channels = 3 if colour == 2 else 4
    return width, height, channels, list(pngchunks.unfiltered_rows(zlib.decompress(idat), height,
                                                                   width * channels, channels))


def compose(metadata, sheet, sheet_width, rows, place):
    x0, z0, facing = place
    view_width, view_height = metadata["view"]["width"], metadata["view"]["height"]
    view = bytearray(view_width * view_height * 3)
    pieces = metadata["pieces"]
    doors = {(p["depth"], p["offset"]) for p in pieces.values() if p["kind"] == "door"}
    shown = []
    for name, piece in sorted(pieces.items(), key=lambda item: item[1]["order"]):
        d, o = piece["depth"], piece["offset"]
        x = x0 + d * AHEAD[facing][0] + o * RIGHT[facing][0]
        z = z0 + d * AHEAD[facing][1] + o * RIGHT[facing][1]
        if not shows(piece["kind"], cell(rows, x, z), d, o, doors):
            continue
        shown.append(name)
        s, v = piece["rect"], piece["screen"]
        width, height = v["right"] - v["left"], v["bottom"] - v["top"]
        for j in range(height):
            for i in range(width):
                column = s["left"] + (width - 1 - i if piece["mirrored"] else i)
                texel = ((s["top"] + j) * sheet_width + column) * 4
                if sheet[texel + 3] == 0:
                    continue
                at = ((v["top"] + j) * view_width + v["left"] + i) * 3
                view[at:at + 3] = sheet[texel:texel + 3]
    return bytes(view), shown


rows = read_map(map_file)
start = re.search(r"S([NESW])", "\n".join(l for l in map_file.read_text().split("\n") if not l.startswith(";")))
# The start; a door two cells ahead; a corridor with a side turning; a door in the face.
places = [None, (3, 5, "N"), (9, 8, "W"), (5, 10, "E")]
listing = subprocess.run([quillane, "profile", "list"], check=True, capture_output=True, text=True).stdout
random.seed(31)
checked = 0
for name in re.findall(r"^(\S+) ", listing, re.M):
    profile = json.loads(subprocess.run([quillane, "profile", "show", "--json", name], check=True,
                                        capture_output=True, text=True).stdout)
    if profile["geometry"] != "camera":
        continue
    for resolution in profile["resolutions"]:
        metadata = json.loads(subprocess.run([quillane, "profile", "show", name, "-r", resolution["name"],
                                              "--metadata-format", "quillane"], check=True, capture_output=True,
                                             text=True).stdout)
        width, height = metadata["sheet"]["width"], metadata["sheet"]["height"]
        sheet = bytearray(random.getrandbits(8) for _ in range(width * height * 4))
        for i in range(3, len(sheet), 4):
            sheet[i] = 0 if sheet[i] < 24 else 255
        sheet_file = work / f"{name}_{resolution['name']}_sheet.png"
        write_png(sheet_file, width, height, sheet)
        for place in places:
            where = f"{name} {resolution['name']} at {place or 'the start'}"
            out = work / f"{name}_{resolution['name']}_{checked}.png"
            command = [quillane, "view", "--profile", name, "-r", resolution["name"], "--map", str(map_file),
                       "--sheet", str(sheet_file), "-o", str(out), "--json"]
            if place:
                command[2:2] = ["--at", ",".join(map(str, place))]
            run = subprocess.run(command, capture_output=True, text=True)
            if run.returncode != 0:
                failures.append(f"{where}: exit {run.returncode}: {run.stderr.strip()}")
                continue
            report = json.loads(run.stdout)
            if place is None:
                place = (report["at"]["x"], report["at"]["z"], report["at"]["facing"])
                if report["at"]["facing"] != start.group(1):
                    failures.append(f"{where}: the start faces {report['at']['facing']}, not {start.group(1)}")
            expected, shown = compose(metadata, sheet, width, rows, place)
            if report["pieces"] != shown:
                failures.append(f"{where}: drew {report['pieces']}, expected {shown}")
            view_width, view_height, channels, lines = read_png(out)
            got = b"".join(lines)
            if (view_width, view_height, channels) != (resolution["view"]["width"], resolution["view"]["height"], 3):
                failures.append(f"{where}: the view is {view_width} x {view_height} with {channels} channels")
            elif got != expected:
                wrong = sum(1 for i in range(0, len(got), 3) if got[i:i + 3] != expected[i:i + 3])
                failures.append(f"{where}: {wrong} pixels differ from the composition")
            if not shown:
                failures.append(f"{where}: nothing is drawn there, so nothing is checked")
            checked += 1


# The share of pixels that differ from the 3D drawing of the same cells, baked from pictures that
# read the same mirrored (so a flipped piece is no difference) and drawn at every place above. What
# is left is the composition's own fault: seams where two pieces' rectangles meet, a piece a pixel
# off. The bounds are measured (the largest share seen, rounded up) and stated in the notes.
# corridor-3x3's sheet lays every piece at its place in the view, where the nearest front wall
# covers every other piece's rectangle, so its views are not compared: the share there says how
# much of the view such a sheet loses.
SHARE_BOUNDS = {"classic-4x5": 0.05, "deep-6x7": 0.01}


def symmetric_picture(path, width, height, seed):
    generator = random.Random(seed)
    rgba = bytearray()
    for _ in range(height):
        half = [bytes([generator.getrandbits(8) // 32 * 32 + 16 for _ in range(3)]) + b"\xff"
                for _ in range(width // 2)]
        rgba += b"".join(half + half[::-1])
    write_png(path, width, height, rgba)


pictures = {}
for seed, kind in enumerate(["wall", "floor", "ceiling", "door"]):
    pictures[kind] = work / f"symmetric_{kind}.png"
    symmetric_picture(pictures[kind], 64, 64, seed)
worst = {}
for name, bound in SHARE_BOUNDS.items():
    profile = json.loads(subprocess.run([quillane, "profile", "show", "--json", name], check=True,
                                        capture_output=True, text=True).stdout)
    for resolution in profile["resolutions"]:
        for place in places:
            command = [quillane, "view", "--profile", name, "-r", resolution["name"], "--map", str(map_file),
                       str(pictures["wall"]), "--floor", str(pictures["floor"]), "--ceiling",
                       str(pictures["ceiling"]), "--door", str(pictures["door"]), "-o", str(work / "share.png"),
                       "--json"]
            if place:
                command[2:2] = ["--at", ",".join(map(str, place))]
            run = subprocess.run(command, capture_output=True, text=True)
            where = f"{name} {resolution['name']} at {place or 'the start'}"
            if run.returncode != 0:
                failures.append(f"{where}: exit {run.returncode}: {run.stderr.strip()}")
                continue
            share = json.loads(run.stdout)["differing"]
            print(f"{where}: {share:.4%} of the pixels differ from the 3D drawing")
            worst[name] = max(worst.get(name, 0), share)
            if share > bound:
                failures.append(f"{where}: {share:.4%} of the pixels differ from the 3D drawing (at most {bound:.0%})")
for name, share in worst.items():
    print(f"{name}: at most {share:.4%} differ")

print(f"{checked} views compared")
if checked < 9:
    failures.append(f"only {checked} views were compared")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
