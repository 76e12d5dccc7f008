#!/usr/bin/env python3
"""Measures the README's seam table: how many pictures nobody here drew `quillane check-picture`
judges right, per set, at its default limit.

    python3 scripts/seam-table.py [QUILLANE] [WORK_FOLDER]
        (defaults: build/test/quillane and a new temporary folder)

The textures come from three Debian game data packages, fetched with `apt-get download` and
unpacked with `dpkg-deb -x` into the work folder; the crops are cut with Pillow (Debian:
python3-pil) and written there as PNG. Sets:

- tileable: every terrain texture of extremetuxracer-data, eleven wall and ground textures of
  bzflag-data, the distinct texture0 to texture4 of scorched3d-data's landscapes, and the bundled
  Data/wall2.bmp, floor.bmp and ceiling.bmp: judged right when no seam is visible;
- crops: 256 x 256 crops of tests/data/jpeg/mjpeg.jpg (a photograph), crops of the sky and of the
  mountains of extremetuxracer-data's sky boxes, and the 160 x 160 crops of its terrain textures
  whose seam a person sees when the crop is tiled 2 x 2: judged right when a seam is visible;
- ramps: grey ramps 24 and 256 columns wide that step back 60 levels at their seam, each with
  and without a black line down the middle: judged right when a seam is visible;
- crops without a visible seam (the other terrain crops): counted only, not judged.
"""
import glob
import hashlib
import json
import os
import subprocess
import sys
import tempfile

from PIL import Image

PACKAGES = ["extremetuxracer-data", "bzflag-data", "scorched3d-data"]
TERRAINS = "extremetuxracer-data/usr/share/games/etr/terrains"
SKIES = "extremetuxracer-data/usr/share/games/etr/env/etr"
BZFLAG = "bzflag-data/usr/share/games/bzflag"
BZFLAG_TEXTURES = ["boxwall", "pyrwall", "wall", "std_ground", "zone_ground", "roof", "mesh", "red_basewall",
                   "caution", "telelink", "blue_basetop"]
LANDSCAPES = "scorched3d-data/usr/share/games/scorched3d/data/globalmods/none/data/textures/landscape"
# Where the photograph's crops start (left, top).
PHOTO_CROPS = [(360, 219), (669, 350), (101, 16), (667, 381), (219, 115), (298, 403), (582, 126), (288, 119)]
# The terrain textures whose crop at (30, 40), 160 x 160, shows its seam when tiled 2 x 2, as seen by eye.
SEAM_SHOWS = ("ice ice01 ice03 icy_floor01 icy_grass03 icy_grass04 icy_pave01 icy_pave04 icy_pave05 icy_rock06 "
              "pave01 pave02 rock01 rock02 rock05 rock06 snowy_grass03 snowy_ice snowy_ice02 snowy_ice03 "
              "snowy_rock02 snowy_rock06 mud01 snow02").split()


def unpack(work):
    for package in PACKAGES:
        if not os.path.isdir(os.path.join(work, package)):
            subprocess.run(["apt-get", "download", package], cwd=work, check=True, stdout=subprocess.DEVNULL)
            deb = glob.glob(os.path.join(work, package + "_*.deb"))[0]
            subprocess.run(["dpkg-deb", "-x", deb, os.path.join(work, package)], check=True)


def distinct(files):
    seen, kept = set(), []
    for file in files:
        digest = hashlib.sha256(open(file, "rb").read()).hexdigest()
        if digest not in seen:
            seen.add(digest)
            kept.append(file)
    return kept


def save_crop(source, box, path):
    """Saves the piece (left, top, right, bottom) of `source` as an RGB PNG at `path`."""
    Image.open(source).convert("RGB").crop(box).save(path)
    return path


def ramp(path, width, line):
    """A grey ramp `width` columns wide up 60 levels, with a black line down its middle if `line`."""
    picture = Image.new("RGB", (width, 24))
    for x in range(width):
        shade = 0 if line and x == width // 2 else 100 + x * 60 // (width - 1)
        for y in range(24):
            picture.putpixel((x, y), (shade, shade, shade))
    picture.save(path)
    return path


def sets(work, source):
    crops = os.path.join(work, "crops")
    os.makedirs(crops, exist_ok=True)
    terrains = sorted(glob.glob(os.path.join(work, TERRAINS, "*.png")))
    tileable = terrains + [os.path.join(work, BZFLAG, name + ".png") for name in BZFLAG_TEXTURES]
    tileable += distinct(sorted(glob.glob(os.path.join(work, LANDSCAPES, "*", "texture[0-4].jpg"))))
    tileable += [os.path.join(source, "Data", name) for name in ("wall2.bmp", "floor.bmp", "ceiling.bmp")]

    photo = os.path.join(source, "tests/data/jpeg/mjpeg.jpg")
    seamed = [save_crop(photo, (x, y, x + 256, y + 256), os.path.join(crops, "photo-%d-%d.png" % (x, y)))
              for x, y in PHOTO_CROPS]
    for sky in sorted(glob.glob(os.path.join(work, SKIES, "*", "front.png"))):
        weather = os.path.basename(os.path.dirname(sky))
        seamed.append(save_crop(sky, (100, 40, 356, 200), os.path.join(crops, "sky-%s.png" % weather)))
        seamed.append(save_crop(sky, (100, 300, 356, 500), os.path.join(crops, "mountains-%s.png" % weather)))
    unseen = []
    for terrain in terrains:
        name = os.path.basename(terrain)[:-4]
        crop = save_crop(terrain, (30, 40, 190, 200), os.path.join(crops, "terrain-%s.png" % name))
        (seamed if name in SEAM_SHOWS else unseen).append(crop)
    ramps = [ramp(os.path.join(crops, "ramp-%d%s.png" % (width, "-line" * line)), width, line)
             for width in (24, 256) for line in (False, True)]
    return [("tileable textures", tileable, False), ("crops whose seam shows", seamed, True),
            ("ramps", ramps, True), ("crops whose seam does not show (not judged)", unseen, None)]


def main():
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    quillane = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(source, "build/test/quillane")
    work = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="seam-table-")
    os.makedirs(work, exist_ok=True)
    unpack(work)
    for name, files, visible in sets(work, source):
        run = subprocess.run([quillane, "check-picture", "--json"] + files, capture_output=True, text=True)
        results = [json.loads(line) for line in run.stdout.splitlines()]
        seen = [result for result in results if result.get("visibleSeams")]
        if visible is None:
            print("%s: %d pictures, %d with a visible seam" % (name, len(results), len(seen)))
            continue
        wrong = [result for result in results if bool(result.get("visibleSeams")) != visible]
        print("%s: %d of %d judged right" % (name, len(results) - len(wrong), len(results)))
        for result in wrong:
            scores = result.get("seams", {})
            print("  wrong: %s %s" % (os.path.relpath(result["file"], work) if result["file"].startswith(work)
                                      else result["file"], scores))
    print("(work folder: %s)" % work)


if __name__ == "__main__":
    main()
