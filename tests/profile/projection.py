#!/usr/bin/env python3
"""Checks the pieces `quillane profile show --json` gives for every built-in camera profile against
a projection of its own, from the camera parameters alone and the cell conventions of
docs/profiles.md: each piece's screen rectangle lies within half a pixel of its cell's quad cut at
the near plane and the view's edges, no cell that shows a pixel is missing, the drawing order runs
from far to near, a mirrored piece is its twin flipped (and only the left side and centre are
baked), and the pieces of a packed sheet never overlap, gutters included.

Usage: projection.py QUILLANE"""
import json
import math
import re
import subprocess
import sys

quillane = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def cell_quad(camera, kind, depth, offset):
    floor, ceiling = -camera["eyeHeight"], 1 - camera["eyeHeight"]
    near = -(camera["setback"] + depth - 1)
    far = near - 1
    left, right = offset - 0.5, offset + 0.5
    if kind in ("front", "door"):
        return [(left, ceiling, near), (right, ceiling, near), (right, floor, near), (left, floor, near)]
    if kind == "side":
        x = right if offset < 0 else left
        return [(x, ceiling, near), (x, ceiling, far), (x, floor, far), (x, floor, near)]
    y = floor if kind == "floor" else ceiling
    return [(left, y, far), (right, y, far), (right, y, near), (left, y, near)]


def clip(points, inside, cut):
    kept = []
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        if inside(a):
            kept.append(a)
        if inside(a) != inside(b):
            kept.append(cut(a, b))
    return kept


def projected_bounds(camera, view, quad):
    """The bounds of the quad's visible part in view pixels, or None."""
    width, height = view["width"], view["height"]
    focal = width / 2 / math.tan(math.radians(camera["fov"]) / 2)
    cx, cy = width / 2, height / 2 - camera["horizon"] * height
    z0 = -camera["near"]
    solid = clip(quad, lambda p: p[2] <= z0,
                 lambda a, b: tuple(a[k] + (z0 - a[2]) / (b[2] - a[2]) * (b[k] - a[k]) for k in range(3)))
    flat = [(cx + focal * x / -z, cy - focal * y / -z) for x, y, z in solid]
    for axis, limit, below in ((0, 0, False), (0, width, True), (1, 0, False), (1, height, True)):
        if not flat:
            break
        flat = clip(flat, lambda p: p[axis] <= limit if below else p[axis] >= limit,
                    lambda a, b: tuple(a[k] + (limit - a[axis]) / (b[axis] - a[axis]) * (b[k] - a[k])
                                       for k in range(2)))
    if not flat:
        return None
    xs, ys = [p[0] for p in flat], [p[1] for p in flat]
    return min(xs), min(ys), max(xs), max(ys)


def shows_a_pixel(bounds):
    """Whether a pixel's centre lies in the bounds (the rectangle of pixel centres is not empty)."""
    left, top, right, bottom = bounds
    return math.ceil(right - 0.5) > math.ceil(left - 0.5) and math.ceil(bottom - 0.5) > math.ceil(top - 0.5)


def grid_cells(profile):
    for depth, width in enumerate(profile["rowWidths"]):
        reach = (width - 1) // 2
        for kind in profile["kinds"]:
            for offset in range(-reach, reach + 1):
                if kind == "side" and offset == 0:
                    continue
                if kind == "front" and depth == 0 and offset == 0:
                    continue
                if kind == "door" and (depth == 0 or offset != 0):
                    continue
                yield kind, depth, offset


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


listing = subprocess.run([quillane, "profile", "list"], check=True, capture_output=True, text=True).stdout
names = re.findall(r"^(\S+) ", listing, re.M)
checked = 0
for name in names:
    profile = json.loads(subprocess.run([quillane, "profile", "show", "--json", name], check=True,
                                        capture_output=True, text=True).stdout)
    if profile["geometry"] != "camera":
        continue
    camera = profile["camera"]
    for res in profile["resolutions"]:
        where = f"{name} {res['name']}"
        view, sheet, pieces = res["view"], res["sheet"], res["pieces"]
        by_cell = {(p["kind"], p["depth"], p["offset"]): p for p in pieces}
        by_name = {p["name"]: p for p in pieces}
        check(len(by_name) == len(pieces), f"{where}: two pieces share a name")
        for kind, depth, offset in grid_cells(profile):
            bounds = projected_bounds(camera, view, cell_quad(camera, kind, depth, offset))
            piece = by_cell.get((kind, depth, offset))
            visible = bounds is not None and shows_a_pixel(bounds)
            check(visible == (piece is not None),
                  f"{where}: {kind} {depth} {offset} {'missing' if visible else 'listed but shows no pixel'}")
            if not piece or not visible:
                continue
            checked += 1
            s = piece["screen"]
            edges = (s["x"], s["y"], s["x"] + s["width"], s["y"] + s["height"])
            worst = max(abs(e - b) for e, b in zip(edges, bounds))
            check(worst <= 0.5 + 1e-9, f"{where}: {piece['name']} screen {edges} is {worst:.3f} px off {bounds}")
        orders = [p["order"] for p in pieces]
        check(orders == list(range(len(pieces))), f"{where}: drawing orders {orders}")
        depths = [p["depth"] for p in pieces]
        check(depths == sorted(depths, reverse=True), f"{where}: not drawn from far to near")

        mirror = profile["mirror"] == "left"
        baked = [p for p in pieces if not p["mirrored"]]
        for p in pieces:
            if not p["mirrored"]:
                check(not mirror or p["offset"] <= 0, f"{where}: {p['name']} on the right is baked")
                continue
            check(mirror and p["offset"] > 0, f"{where}: {p['name']} is mirrored")
            twin = by_name[p["mirrorOf"]]
            check((twin["kind"], twin["depth"], twin["offset"]) == (p["kind"], p["depth"], -p["offset"]),
                  f"{where}: {p['name']} mirrors {twin['name']}")
            t = twin["screen"]
            check(p["screen"] == dict(t, x=view["width"] - t["x"] - t["width"]),
                  f"{where}: {p['name']} is not its twin flipped")
            check(p["sheet"] == twin["sheet"], f"{where}: {p['name']} does not use its twin's sheet rectangle")
        sides = [p for p in pieces if p["kind"] == "side"]
        if mirror:
            check(2 * len([p for p in sides if not p["mirrored"]]) == len(sides),
                  f"{where}: mirroring does not halve the side pieces")

        if profile["layout"] == "view":
            check(sheet == view, f"{where}: a view sheet of {sheet}")
            for p in baked:
                check(p["sheet"] == p["screen"], f"{where}: {p['name']} is not at its screen place")
            continue
        gutter = profile["gutter"]
        grown = []
        for p in baked:
            r = p["sheet"]
            check((r["width"], r["height"]) == (p["screen"]["width"], p["screen"]["height"]),
                  f"{where}: {p['name']} changes size on the sheet")
            g = (r["x"] - gutter, r["y"] - gutter, r["x"] + r["width"] + gutter, r["y"] + r["height"] + gutter)
            check(g[0] >= 0 and g[1] >= 0 and g[2] <= sheet["width"] and g[3] <= sheet["height"],
                  f"{where}: {p['name']} with its gutter leaves the sheet")
            for other_name, other in grown:
                check(not overlap(g, other), f"{where}: {p['name']} overlaps {other_name}")
            grown.append((p["name"], g))
        if profile["powerOfTwo"]:
            for side in (sheet["width"], sheet["height"]):
                check(side & (side - 1) == 0, f"{where}: sheet side {side} is not a power of two")

check(checked > 300, f"only {checked} pieces checked")
for failure in failures[:40]:
    print(failure)
print(f"{checked} pieces checked, {len(failures)} failures")
sys.exit(1 if failures else 0)
