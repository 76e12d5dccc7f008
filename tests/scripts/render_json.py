#!/usr/bin/env python3
"""`quillane render --json`: one JSON object on standard output, parsed by Python's json.

    render_json.py QUILLANE PICTURE WORK_FOLDER

Every sheet written is listed with its path, size, bytes and SHA-256, which match the files; a
picture that does not load is a failure with its reason; the settings are those asked for; the
messages stay on standard error."""

import hashlib
import json
import os
import shutil
import subprocess
import sys


TEST_DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def with_orientation(jpeg, orientation):
    """The JPEG with an APP1 segment right after its start marker: a big-endian EXIF block whose
    first folder holds the Orientation tag."""
    exif = (b"Exif\0\0" + b"MM\0\x2a\0\0\0\x08" + b"\0\x01" +
            b"\x01\x12\0\x03\0\0\0\x01" + bytes([0, orientation, 0, 0]) + b"\0\0\0\0")
    return jpeg[:2] + b"\xff\xe1" + (len(exif) + 2).to_bytes(2, "big") + exif + jpeg[2:]


def main():
    quillane, picture, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    # A name that is not UTF-8 must still give valid UTF-8 JSON.
    odd = os.path.join(work.encode(), b"caf\xe9.bmp")
    shutil.copy(picture, odd)
    broken = os.path.join(work, "broken.png")
    with open(broken, "wb") as f:
        f.write(b"not a picture")
    # A photo stored a quarter turn round, with the EXIF tag that says so.
    turned = os.path.join(work, "turned.jpg")
    with open(turned, "wb") as f:
        f.write(with_orientation(open(os.path.join(TEST_DATA, "jpeg", "jpg-size-33x33.jpg"), "rb").read(), 6))
    out = os.path.join(work, "sheets")
    run = subprocess.run([quillane, "render", "--json", "-v", "-r", "640,800", "--background", "transparent",
                          "--filter", "2", "-o", out, picture, broken, odd, turned], capture_output=True,
                         timeout=300)
    assert run.returncode == 1, run
    summary = json.loads(run.stdout.decode("utf-8"))
    assert b"wrote" in run.stderr and b"{" not in run.stderr, run.stderr

    settings = summary["settings"]
    assert settings["background"] == "transparent" and settings["filter"] == 2, settings
    assert settings["resolutions"] == [640, 800] and settings["format"] == "png", settings
    assert settings["palette"] is None and settings["dither"] == "none", settings

    sheets = summary["sheets"]
    assert [(os.path.basename(s["picture"]), s["resolution"]) for s in sheets] == [
        ("wall2.bmp", 640), ("wall2.bmp", 800), ("caf\u00e9.bmp", 640), ("caf\u00e9.bmp", 800),
        ("turned.jpg", 640), ("turned.jpg", 800)], sheets
    assert [(s["exifOrientation"], s["orientationApplied"]) for s in sheets] == [(1, False)] * 4 + [(6, True)] * 2
    for sheet in sheets[:2]:
        data = open(sheet["path"], "rb").read()
        assert sheet["bytes"] == len(data), sheet
        assert sheet["sha256"] == hashlib.sha256(data).hexdigest(), sheet
        assert data[16:24] == sheet["width"].to_bytes(4, "big") + sheet["height"].to_bytes(4, "big"), sheet

    failures = summary["failures"]
    assert len(failures) == 1 and failures[0]["picture"] == broken, failures
    assert failures[0]["reason"] == "not a BMP, JPEG, PNG, GIF, WebP or TGA picture", failures
    assert summary["totals"]["sheets"] == 6 and summary["totals"]["failedPictures"] == 1, summary["totals"]

    # With a palette the settings name its file and the dithering.
    palette = os.path.join(work, "grey.hex")
    with open(palette, "w") as f:
        f.write("000000\n808080\nffffff\n")
    run = subprocess.run([quillane, "render", "--json", "-q", "-r", "640", "--palette", palette, "--dither",
                          "ordered", "-o", out, picture], capture_output=True, timeout=300)
    assert run.returncode == 0, run
    settings = json.loads(run.stdout.decode("utf-8"))["settings"]
    assert settings["palette"] == palette and settings["dither"] == "ordered", settings
    print(f"{len(sheets)} sheets and {len(failures)} failure summed up")


if __name__ == "__main__":
    main()
