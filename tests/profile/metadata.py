#!/usr/bin/env python3
"""Reads the sheet layouts of every built-in camera profile at every resolution with Python's own
JSON parser, as an engine's build script would, and checks them against `profile show --json`:
Quillane's own layout lists every piece with its kind, cell, order, sheet and screen rectangles
and what it mirrors, in drawing order; TexturePacker's frames are the same rectangles (the frame
on the sheet, the trimmed source rectangle on the view).

Usage: metadata.py QUILLANE"""
import json
import subprocess
import sys

quillane = sys.argv[1]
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
for profile in profiles:
    shown = json.loads(run("profile", "show", profile, "--json"))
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
