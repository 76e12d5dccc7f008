#!/usr/bin/env python3
"""Saves every frame of an animated GIF or WebP as FOLDER/N.png (RGBA), as Pillow composes them, and
prints each frame's duration in milliseconds as the file declares it, one a line."""
import sys

from PIL import Image

picture = Image.open(sys.argv[1])
for index in range(getattr(picture, "n_frames", 1)):
    picture.seek(index)
    picture.convert("RGBA").save(f"{sys.argv[2]}/{index}.png")
    print(picture.info.get("duration", 0))
