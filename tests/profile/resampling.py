#!/usr/bin/env python3
"""`check-picture --profile` against scales worked out here: a front wall faces the eye, so a
picture on it is resampled alike over the whole piece, by the picture's side over the wall's side
on the view (focal / distance for a camera profile, the engine's rectangle for format 3). A tall
picture (32 x 64) makes the steps down the longer ones, a door the door picture's inset frame.

Usage: resampling.py QUILLANE SOURCE_DIR"""
import json
import pathlib
import struct
import subprocess
import sys
import tempfile
import zlib

quillane, config = sys.argv[1], str(pathlib.Path(sys.argv[2]) / "data" / "config.txt")
failures = []
WIDTH, HEIGHT = 32, 64


def check(condition, what):
    if not condition:
        failures.append(what)


def write_png(path, width, height):
    rows = b"".join(b"\x00" + b"".join(bytes(((x * 7) % 256, (y * 3) % 256, 90)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def run(*args):
    return subprocess.run([quillane, *args], capture_output=True, text=True).stdout


def near(got, expected, tolerance):
    return abs(got - expected) <= tolerance * expected


with tempfile.TemporaryDirectory() as folder:
    picture = pathlib.Path(folder) / "tall.png"
    write_png(picture, WIDTH, HEIGHT)
    listing = run("profile", "list")
    profiles = [line.split()[0] for line in listing.splitlines() if line and not line.startswith(" ")]
    for profile in profiles:
        shown = json.loads(run("profile", "show", profile, "--json", "-c", config))
        lines = [json.loads(line) for line in
                 run("check-picture", "--json", "--profile", profile, "-c", config, str(picture), "--door",
                     str(picture)).splitlines()]
        check(len(lines) == 2, f"{profile}: {len(lines)} lines")
        wall, door = lines[0], lines[1]
        check(wall.get("picture") == "wall" and door.get("picture") == "door", f"{profile}: pictures")
        for resolution in shown["resolutions"]:
            res = resolution["name"]
            fronts = [p for p in resolution["pieces"] if p["kind"] == "front" and not p["mirrored"]]
            doors = [p for p in resolution["pieces"] if p["kind"] == "door" and not p["mirrored"]]
            if shown["geometry"] == "camera":
                focal = resolution["projection"]["focal"]
                setback, frame = shown["camera"]["setback"], shown["doorFrame"]

                def scale(piece, across, down):
                    distance = setback + piece["depth"] - 1
                    return max(WIDTH * distance / (focal * across), HEIGHT * distance / (focal * down))

                expected = {"front": [scale(p, 1, 1) for p in fronts],
                            "door": [scale(p, 1 - 2 * frame, 1 - frame) for p in doors]}
                tolerance = 1e-4
            else:
                # Format 3's flat walls fill their engine rectangles (E3's quad, H3's and J3's): the
                # strips beside them (C3, D3, L3, M3) and P3 lie on the same quads.
                sheet = {p["name"]: p["sheet"] for p in fronts}
                expected = {"front": [max(WIDTH / sheet[n]["width"], HEIGHT / sheet[n]["height"])
                                      for n in ("E3", "H3", "J3")], "door": []}
                # The rectangles are whole pixels around the drawn quads.
                tolerance = 0.03
            for kind, picture_line in (("front", wall), ("door", door)):
                got = [s for s in picture_line.get("scales", []) if s["resolution"] == res and s["kind"] == kind]
                where = f"{profile} {res} {kind}"
                if not expected[kind]:
                    check(got == [], f"{where}: {got} for no piece")
                    continue
                check(len(got) == 1, f"{where}: {got}")
                if got:
                    check(near(got[0]["least"], min(expected[kind]), tolerance) and
                          near(got[0]["most"], max(expected[kind]), tolerance),
                          f"{where}: {got[0]['least']} to {got[0]['most']} instead of "
                          f"{min(expected[kind]):.6g} to {max(expected[kind]):.6g}")
        # Every kind the wall picture shows is reported at every resolution, its least under its most.
        for scale_line in wall.get("scales", []):
            check(0 < scale_line["least"] <= scale_line["most"], f"{profile}: {scale_line}")
        kinds = {p["kind"] for r in shown["resolutions"] for p in r["pieces"] if p["kind"] in ("front", "side")}
        reported = {s["kind"] for s in wall.get("scales", [])}
        check(kinds <= reported, f"{profile}: wall picture scales only for {reported}")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
