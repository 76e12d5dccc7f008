#!/usr/bin/env python3
"""Reads what an engine's build script reads of every built-in profile, at every resolution, with
Python's own parsers, and checks it against `profile show --json`:
- the sheet layouts (JSON): Quillane's own lists every piece with its kind, cell, order, sheet
  and screen rectangles and what it mirrors, in drawing order; TexturePacker's frames are the same
  rectangles (the frame on the sheet, the trimmed source rectangle on the view);
- `coords --profile`: its NAME = left,top,right,bottom lines under their two headers, and its CSV.

Usage: metadata.py QUILLANE SOURCE_DIR"""
import csv
import io
import json
import pathlib
import re
import subprocess
import sys

quillane, config = sys.argv[1], str(pathlib.Path(sys.argv[2]) / "data" / "config.txt")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*args):
    return subprocess.run([quillane, *args], check=True, capture_output=True, text=True).stdout


def edges(rect):
    return {"left": rect["x"], "top": rect["y"], "right": rect["x"] + rect["width"],
            "bottom": rect["y"] + rect["height"]}


listing = run("profile", "list")
profiles = [line.split()[0] for line in listing.splitlines() if line and not line.startswith(" ")]
check("classic-4x5" in profiles and "deep-6x7" in profiles, f"profile list: {profiles}")
mirrored_seen = 0


def coords_lines(text, header):
    """The NAME = l,t,r,b lines under the header line that holds `header`, up to the next header."""
    block = re.split(r"^//.*$", text.split(header, 1)[1], maxsplit=1, flags=re.M)[0]
    return [(name, tuple(map(int, values.split(","))))
            for name, values in re.findall(r"^([\w.-]+) = (-?\d+,-?\d+,-?\d+,-?\d+)$", block, re.M)]


def as_edges(rect):
    return (rect["x"], rect["y"], rect["x"] + rect["width"], rect["y"] + rect["height"])


for profile in profiles:
    shown = json.loads(run("profile", "show", profile, "--json", "-c", config))
    table = list(csv.DictReader(io.StringIO(run("coords", "--profile", profile, "--csv", "-c", config))))
    rows = iter(table)
    check(len(table) == sum(len(r["pieces"]) for r in shown["resolutions"]), f"{profile}: {len(table)} CSV rows")
    for resolution in shown["resolutions"]:
        where = f"{profile} {resolution['name']}"
        text = run("coords", "--profile", profile, "-r", resolution["name"], "-c", config)
        pieces = resolution["pieces"]
        sheet_lines = coords_lines(text, f"{where} sheet rectangles")
        screen_lines = coords_lines(text, f"{where} screen rectangles")
        check(sheet_lines == [(p["name"], as_edges(p["sheet"])) for p in pieces], f"{where}: coords sheet lines")
        check(screen_lines == [(p["name"], as_edges(p["screen"])) for p in pieces], f"{where}: coords screen lines")
        for piece in pieces:
            row = next(rows, {})
            expected = {"profile": profile, "resolution": resolution["name"], "name": piece["name"],
                        "kind": piece["kind"], "depth": str(piece["depth"]), "offset": str(piece["offset"]),
                        "side": piece["side"], "order": str(piece["order"]),
                        "mirror_of": piece.get("mirrorOf", "")}
            for prefix, rect in (("sheet", piece["sheet"]), ("screen", piece["screen"])):
                for key, value in zip(("left", "top", "right", "bottom"), as_edges(rect)):
                    expected[f"{prefix}_{key}"] = str(value)
            check(row == expected, f"{where}: CSV row {row} instead of {expected}")
    if shown["geometry"] != "camera":
        continue
    for resolution in shown["resolutions"]:
        res = resolution["name"]
        where = f"{profile} {res}"
        own = json.loads(run("profile", "show", profile, "-r", res, "--metadata-format", "quillane"))
        packer = json.loads(run("profile", "show", profile, "-r", res, "--metadata-format", "texturepacker"))
        view = resolution["view"]
        check(own["profile"] == profile and own["resolution"] == res, f"{where}: {own['profile']} {own['resolution']}")
        check(own["view"] == view, f"{where}: view {own['view']}")
        check(own["sheet"] == resolution["sheet"], f"{where}: sheet {own['sheet']}")
        check(own["layout"] == shown["layout"] and own["gutter"] == shown["gutter"], f"{where}: layout")
        pieces = resolution["pieces"]
        # The object keeps the pieces in drawing order, far to near, as Python's parser reads them.
        check(list(own["pieces"]) == [p["name"] for p in pieces], f"{where}: piece names or their order")
        check([p["order"] for p in own["pieces"].values()] == list(range(len(pieces))), f"{where}: orders")
        for piece in pieces:
            name = piece["name"]
            listed = own["pieces"].get(name, {})
            expected = {"kind": piece["kind"], "depth": piece["depth"], "offset": piece["offset"],
                        "side": piece["side"], "order": piece["order"], "rect": edges(piece["sheet"]),
                        "screen": edges(piece["screen"]), "mirrored": piece["mirrored"]}
            if piece["mirrored"]:
                expected["mirrorOf"] = piece["mirrorOf"]
                mirrored_seen += 1
                twin = own["pieces"].get(piece["mirrorOf"], {})
                check(listed.get("rect") == twin.get("rect") and not twin.get("mirrored"),
                      f"{where} {name}: not on its twin's place")
            check(listed == expected, f"{where} {name}: {listed} instead of {expected}")
        # TexturePacker: the same pieces, each frame the own layout's sheet rectangle, trimmed out of
        # a view-sized source at its screen rectangle.
        frames = packer["frames"]
        check(list(frames) == list(own["pieces"]), f"{where}: TexturePacker frames {list(frames)}")
        for name, listed in own["pieces"].items():
            frame = frames.get(name, {})
            rect, screen = listed["rect"], listed["screen"]
            check(frame.get("frame") == {"x": rect["left"], "y": rect["top"], "w": rect["right"] - rect["left"],
                                         "h": rect["bottom"] - rect["top"]}, f"{where} {name}: frame {frame}")
            check(frame.get("spriteSourceSize") == {"x": screen["left"], "y": screen["top"],
                                                    "w": screen["right"] - screen["left"],
                                                    "h": screen["bottom"] - screen["top"]},
                  f"{where} {name}: spriteSourceSize {frame}")
            check(frame.get("sourceSize") == {"w": view["width"], "h": view["height"]},
                  f"{where} {name}: sourceSize {frame}")
            check(frame.get("rotated") is False and frame.get("trimmed") is True, f"{where} {name}: {frame}")
        meta = packer["meta"]
        check(meta["image"] == f"{profile}_{res}.png" and meta["image"] == own["image"]["file"], f"{where}: {meta}")
        check(meta["size"] == {"w": own["image"]["width"], "h": own["image"]["height"]}, f"{where}: {meta}")
        check(meta["app"] == "Quillane" and meta["version"] == "1.0" and meta["scale"] == "1", f"{where}: {meta}")
check(mirrored_seen > 0, "no mirrored piece was checked")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
