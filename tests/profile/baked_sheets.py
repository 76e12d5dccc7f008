#!/usr/bin/env python3
"""Bakes every built-in camera profile at every resolution with `quillane render --profile` and
reads the sheets back with readers of the file formats alone (tests/scripts/sheetfiles.py):
- the metadata lists the pieces `profile show` lays out (which projection.py checks against the
  camera), mirrored pieces marked with their twins, and a mirroring profile bakes half its sides;
- on a packed sheet no two baked pieces overlap, gutters included; every gutter pixel repeats the
  piece pixel nearest it; nothing is drawn outside the pieces and their gutters, and every piece
  shows something; on a view sheet each piece lies at its screen place;
- the TexturePacker frames are the own layout's rectangles, and its run writes the same sheet;
- without the floor, ceiling and door pictures those kinds take no room, and the run says so once;
- in a palette with a transparent background, every pixel is a palette entry, only the pieces and
  their gutters are opaque, and the gutters repeat the pieces' indices;
- the guides outline every baked piece;
- the render settings change the pieces (unlit, the light's colour does not), the number of jobs
  does not, and a layer goes on the wall picture: it changes walls and doors, not floor and ceiling
  tiles.

Usage: baked_sheets.py QUILLANE SOURCE_DIR WORK_FOLDER"""
import json
import pathlib
import shutil
import struct
import subprocess
import sys
import zlib

source = pathlib.Path(sys.argv[2])
sys.path.insert(0, str(source / "tests" / "scripts"))
sys.path.insert(0, str(source / "scripts"))
from pngchunks import chunks, unfiltered_rows  # noqa: E402 (found through the path above)
from sheetfiles import read_png  # noqa: E402

quillane, work = sys.argv[1], pathlib.Path(sys.argv[3])
wall = source / "Data" / "wall2.bmp"
pictures = ["--floor", source / "Data" / "floor.bmp", "--ceiling", source / "Data" / "ceiling.bmp",
            "--door", source / "tests" / "data" / "pngsuite" / "basn2c08.png"]
palette_file = source / "tests" / "fixtures" / "palettes" / "sixteen.pal"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*args):
    done = subprocess.run([quillane, *map(str, args)], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"quillane {' '.join(map(str, args))} ended with {done.returncode}:\n{done.stderr}")
    return done


def read_indexed_png(path):
    """(width, height, rows of palette indices, palette of (r, g, b, a)) of an 8-bit indexed PNG."""
    idat, header, colours, alphas = b"", None, [], b""
    for kind, body in chunks(path.read_bytes()):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            colours = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alphas = body
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour_type, _, _, interlace = header
    assert (depth, colour_type, interlace) == (8, 3, 0), header
    palette = [c + (alphas[i] if i < len(alphas) else 255,) for i, c in enumerate(colours)]
    return width, height, list(unfiltered_rows(zlib.decompress(idat), height, width, 1)), palette


def edges(rect):
    return rect["left"], rect["top"], rect["right"], rect["bottom"]


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def grown(rect, by, width, height):
    left, top, right, bottom = rect
    return max(0, left - by), max(0, top - by), min(width, right + by), min(height, bottom + by)


def check_gutters(where, pixel, width, height, baked, gutter):
    """Every pixel of each piece's gutter is the piece's pixel nearest it; `pixel(x, y)` reads one."""
    for name, rect in baked.items():
        left, top, right, bottom = rect
        g_left, g_top, g_right, g_bottom = grown(rect, gutter, width, height)
        wrong = 0
        for y in range(g_top, g_bottom):
            inner_y = min(max(y, top), bottom - 1)
            for x in range(g_left, g_right):
                if left <= x < right and top <= y < bottom:
                    continue
                if pixel(x, y) != pixel(min(max(x, left), right - 1), inner_y):
                    wrong += 1
        check(wrong == 0, f"{where}: {wrong} gutter pixels of {name} are not the piece's border")


def covered_mask(width, height, rects):
    mask = [bytearray(width) for _ in range(height)]
    for left, top, right, bottom in rects:
        for y in range(top, bottom):
            mask[y][left:right] = b"\x01" * (right - left)
    return mask


def baked_pieces(layout):
    return {name: edges(p["rect"]) for name, p in layout["pieces"].items() if not p["mirrored"]}


listing = run("profile", "list").stdout
names = [line.split()[0] for line in listing.splitlines() if line and not line[0].isspace()]
shutil.rmtree(work, ignore_errors=True)
camera_profiles = 0
for name in names:
    shown = json.loads(run("profile", "show", "--json", name).stdout)
    if shown["geometry"] != "camera":
        continue
    camera_profiles += 1
    own, packer = work / name / "own", work / name / "texturepacker"
    run("render", "--profile", name, wall, *pictures, "--metadata", "-q", "-o", own)
    run("render", "--profile", name, wall, *pictures, "--metadata", "--metadata-format", "texturepacker", "-q",
        "-o", packer)
    gutter = shown["gutter"] if shown["layout"] == "packed" else 0
    for res in shown["resolutions"]:
        where = f"{name} {res['name']}"
        stem = f"wall2_{name}_{res['name']}"
        layout = json.loads((own / f"{stem}.json").read_text())
        pieces = layout["pieces"]

        # The pieces render lays out are those profile show lays out, in its order.
        check(list(pieces) == [p["name"] for p in res["pieces"]], f"{where}: not profile show's pieces")
        for p in res["pieces"]:
            piece = pieces.get(p["name"])
            if piece is None:
                continue
            s, r = p["sheet"], p["screen"]
            check(edges(piece["rect"]) == (s["x"], s["y"], s["x"] + s["width"], s["y"] + s["height"]),
                  f"{where}: {p['name']}'s sheet rectangle is not profile show's")
            check(edges(piece["screen"]) == (r["x"], r["y"], r["x"] + r["width"], r["y"] + r["height"]),
                  f"{where}: {p['name']}'s screen rectangle is not profile show's")
            check(piece["mirrored"] == p["mirrored"], f"{where}: {p['name']} mirrored is not profile show's")

        # Mirroring: every right piece is its left twin flipped, on the twin's rectangle.
        mirror = shown["mirror"] == "left"
        for piece_name, piece in pieces.items():
            right = piece["offset"] > 0
            check(piece["mirrored"] == (mirror and right), f"{where}: {piece_name} mirrored {piece['mirrored']}")
            if not piece["mirrored"]:
                continue
            twin = pieces.get(piece.get("mirrorOf"), {})
            check((twin.get("kind"), twin.get("depth"), twin.get("offset")) ==
                  (piece["kind"], piece["depth"], -piece["offset"]), f"{where}: {piece_name} mirrors {twin}")
            check(twin.get("rect") == piece["rect"], f"{where}: {piece_name} is not on its twin's rectangle")
        sides = [p for p in pieces.values() if p["kind"] == "side"]
        if mirror:
            check(2 * sum(not p["mirrored"] for p in sides) == len(sides), f"{where}: sides not halved")

        # TexturePacker's frames are the same rectangles, and its run baked the same sheet.
        frames = json.loads((packer / f"{stem}.json").read_text())
        check(list(frames["frames"]) == list(pieces), f"{where}: TexturePacker frames are not the pieces")
        for piece_name, piece in pieces.items():
            frame = frames["frames"].get(piece_name, {})
            left, top, right, bottom = edges(piece["rect"])
            check(frame.get("frame") == {"x": left, "y": top, "w": right - left, "h": bottom - top},
                  f"{where}: {piece_name}'s frame {frame.get('frame')} is not its rect")
            left, top, right, bottom = edges(piece["screen"])
            check(frame.get("spriteSourceSize") == {"x": left, "y": top, "w": right - left, "h": bottom - top},
                  f"{where}: {piece_name}'s source rectangle is not its screen rectangle")
            check(frame.get("sourceSize") == {"w": layout["view"]["width"], "h": layout["view"]["height"]},
                  f"{where}: {piece_name}'s source is not the view")
        check(frames["meta"]["size"] == {"w": layout["sheet"]["width"], "h": layout["sheet"]["height"]},
              f"{where}: TexturePacker's sheet size")
        check(frames["meta"]["image"] == layout["image"]["file"] == f"{stem}.png", f"{where}: the image's name")
        check((own / f"{stem}.png").read_bytes() == (packer / f"{stem}.png").read_bytes(),
              f"{where}: the sheets of the two runs differ")

        # The saved sheet.
        width, height, channels, rows = read_png(own / f"{stem}.png")
        check((width, height) == (layout["sheet"]["width"], layout["sheet"]["height"]), f"{where}: sheet size")
        baked = baked_pieces(layout)
        if shown["layout"] == "view":
            check((width, height) == (res["view"]["width"], res["view"]["height"]), f"{where}: a view sheet's size")
            for piece_name, piece in pieces.items():
                check(piece["rect"] == piece["screen"], f"{where}: {piece_name} is not at its screen place")
            continue
        items = list(baked.items())
        for i, (a_name, a) in enumerate(items):
            for b_name, b in items[i + 1:]:
                check(not overlap(grown(a, gutter, width, height), grown(b, gutter, width, height)),
                      f"{where}: {a_name} and {b_name} overlap, gutters included")

        def pixel(x, y):
            return rows[y][x * channels:(x + 1) * channels]

        check_gutters(where, pixel, width, height, baked, gutter)
        covered = covered_mask(width, height, [grown(r, gutter, width, height) for r in baked.values()])
        stray = sum(1 for y in range(height) for x in range(width) if not covered[y][x] and any(pixel(x, y)))
        check(stray == 0, f"{where}: {stray} pixels drawn outside every piece")
        for piece_name, (left, top, right, bottom) in baked.items():
            check(any(any(rows[y][left * channels:right * channels]) for y in range(top, bottom)),
                  f"{where}: {piece_name} is blank")
            # A front wall covers its whole rectangle (the wall picture has no black): a piece drawn off
            # its place leaves background in it.
            if pieces[piece_name]["kind"] == "front":
                unfilled = sum(1 for y in range(top, bottom) for x in range(left, right) if not any(pixel(x, y)))
                check(unfilled == 0, f"{where}: {unfilled} pixels of {piece_name} are background")

check(camera_profiles >= 2, f"only {camera_profiles} camera profiles")

# Without their pictures, floors, ceilings and doors take no room, and the run says so once for
# all its pictures and jobs.
walls = work / "walls-only"
second = walls / "second.bmp"
walls.mkdir(parents=True)
shutil.copy(wall, second)
done = run("render", "--profile", "classic-4x5", "-r", "176x120", "-j", "2", "--metadata", "--json", "-o", walls,
           wall, second)
said = [line for line in done.stderr.splitlines() if "not baked" in line]
check(len(said) == 1 and all(k in said[0] for k in ("floor", "ceiling", "door")), f"said {said}")
summary = json.loads(done.stdout)
check(summary["settings"]["kindsNotBaked"] == ["floor", "ceiling", "door"], f"summary {summary['settings']}")
layout = json.loads((walls / "wall2_classic-4x5_176x120.json").read_text())
full = json.loads((work / "classic-4x5" / "own" / "wall2_classic-4x5_176x120.json").read_text())
check({p["kind"] for p in layout["pieces"].values()} == {"front", "side"}, "walls-only kinds")
check([n for n, p in full["pieces"].items() if p["kind"] in ("front", "side")] == list(layout["pieces"]),
      "walls-only pieces")
check(layout["sheet"]["width"] * layout["sheet"]["height"] < full["sheet"]["width"] * full["sheet"]["height"],
      f"walls-only sheet {layout['sheet']} is not smaller than {full['sheet']}")

# A palette and a transparent background: indexed, clear outside the pieces and their gutters.
indexed = work / "palette"
run("render", "--profile", "classic-4x5", wall, *pictures, "--palette", palette_file, "--dither", "ordered",
    "--background", "transparent", "--metadata", "-q", "-o", indexed)
entries = [tuple(map(int, line.split())) for line in palette_file.read_text().splitlines()[3:] if line.strip()]
for res in ("176x120", "224x136", "320x200"):
    where = f"classic-4x5 {res} in a palette"
    layout = json.loads((indexed / f"wall2_classic-4x5_{res}.json").read_text())
    width, height, rows, palette = read_indexed_png(indexed / f"wall2_classic-4x5_{res}.png")
    check(all(c[3] in (0, 255) for c in palette), f"{where}: partly clear entries {palette}")
    check({c[:3] for c in palette if c[3] == 255} <= set(entries), f"{where}: colours not in the palette")
    check(all(i < len(palette) for row in rows for i in row), f"{where}: an index past the palette")
    baked = baked_pieces(layout)
    gutter = layout["gutter"]
    check_gutters(where, lambda x, y: rows[y][x], width, height, baked, gutter)
    covered = covered_mask(width, height, [grown(r, gutter, width, height) for r in baked.values()])
    opaque_outside = sum(1 for y in range(height) for x in range(width)
                         if not covered[y][x] and palette[rows[y][x]][3] != 0)
    check(opaque_outside == 0, f"{where}: {opaque_outside} opaque pixels outside the pieces")
    # A front wall fills its rectangle: opaque through and through.
    front = max((p["rect"] for p in layout["pieces"].values() if p["kind"] == "front" and not p["mirrored"]),
                key=lambda r: (r["right"] - r["left"]) * (r["bottom"] - r["top"]))
    check(all(palette[rows[y][x]][3] == 255 for y in range(front["top"], front["bottom"])
              for x in range(front["left"], front["right"])), f"{where}: a front wall is not opaque")

# The guides outline every baked piece at its sheet rectangle, over a clear layer of the sheet's size.
guides = work / "guides"
run("render", "--profile", "classic-4x5", "-r", "176x120", wall, *pictures, "--metadata", "--guides", "-q", "-o",
    guides)
layout = json.loads((guides / "wall2_classic-4x5_176x120.json").read_text())
width, height, channels, rows = read_png(guides / "wall2_classic-4x5_176x120_guides.png")
check((width, height, channels) == (layout["sheet"]["width"], layout["sheet"]["height"], 4), "the guides' size")
for piece_name, (left, top, right, bottom) in baked_pieces(layout).items():
    corners = [(left, top), (right - 1, top), (left, bottom - 1), (right - 1, bottom - 1)]
    check(all(rows[y][x * 4 + 3] != 0 for x, y in corners), f"the guides do not outline {piece_name}")
clear = sum(1 for row in rows for x in range(width) if row[x * 4 + 3] == 0)
check(clear > width * height // 4, f"the guides cover {width * height - clear} of {width * height} pixels")

# The render settings reach every piece: each one changes the sheet; the number of jobs changes
# nothing; a layer goes on the wall picture, so it changes the walls and doors and leaves the floor
# and ceiling tiles as they were.
settings = work / "settings"
common = ["--profile", "classic-4x5", "-r", "176x120", *pictures, "--metadata", "-q"]


def baked(folder, *options, stem="wall2"):
    run("render", *common, *options, "-o", settings / folder, wall)
    return (settings / folder / f"{stem}_classic-4x5_176x120.png").read_bytes()


plain = baked("plain")
for folder, options in (("filter", ["--filter", "3"]), ("light", ["--light", "red"]),
                        ("fog", ["--fog", "0.5,3"]),
                        ("background", ["--background", "dark-green"])):
    check(baked(folder, *options) != plain, f"{' '.join(options)} does not change the sheet")
# Unlit, the light's colour is not seen (a white light leaves the pictures' colours as they are).
check(baked("unlit", "--light", "red", "--lighting", "off") == plain, "the light's colour shows unlit")
jobs = settings / "jobs"
jobs.mkdir(parents=True)
copies = [jobs / f"copy{i}.bmp" for i in range(3)]
for copy in copies:
    shutil.copy(wall, copy)
for count in ("1", "3"):
    run("render", *common, "-j", count, "-o", jobs / count, *copies)
    check(all((jobs / count / f"{c.stem}_classic-4x5_176x120.png").read_bytes() == plain for c in copies),
          f"-j {count} changes the sheets")
layer = source / "tests" / "data" / "pngsuite" / "basn6a08.png"
baked("layered", "--layer", f"{layer}@0,0", stem="wall2+basn6a08")
layout = json.loads((settings / "plain" / "wall2_classic-4x5_176x120.json").read_text())
_, _, channels, before = read_png(settings / "plain" / "wall2_classic-4x5_176x120.png")
_, _, _, after = read_png(settings / "layered" / "wall2+basn6a08_classic-4x5_176x120.png")
changed = set()
for piece_name, piece in layout["pieces"].items():
    if piece["mirrored"]:
        continue
    left, top, right, bottom = edges(piece["rect"])
    if any(before[y][left * channels:right * channels] != after[y][left * channels:right * channels]
           for y in range(top, bottom)):
        changed.add(piece["kind"])
# The layer lies in the wall picture's top-left corner, which not every wall piece shows.
check(changed == {"front", "side", "door"}, f"the layer changes {sorted(changed)}")

for failure in failures[:40]:
    print(failure)
print(f"{len(failures)} failures over {camera_profiles} camera profiles")
sys.exit(1 if failures else 0)
