#!/usr/bin/python3
"""A scene loaded from a skin draws exactly (RGB, no tolerance) what the
code-built scene it describes draws, both rendered headless.

Usage: check_skin_scenes.py GALLERY OUT_DIR"""
import os
import subprocess
import sys

from PIL import Image, ImageChops

PAIRS = [("skin-buttons", "buttons")]

gallery, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
faults = []
for skinned, built in PAIRS:
    pictures = []
    for scene in (skinned, built):
        path = os.path.join(out, scene + ".png")
        subprocess.run([gallery, "render", scene, path], check=True, capture_output=True)
        pictures.append(Image.open(path).convert("RGB"))
    if pictures[0].size != pictures[1].size:
        faults.append("%s is %s, %s %s" % (skinned, pictures[0].size, built, pictures[1].size))
        continue
    diff = ImageChops.difference(pictures[0], pictures[1])
    box = diff.getbbox()
    if box:
        diff.point(lambda v: 255 if v else 0).save(os.path.join(out, skinned + "-diff.png"))
        count = sum(1 for p in diff.getdata() if p != (0, 0, 0))
        faults.append("%s differs from %s in %d pixels within %s" % (skinned, built, count, box))
if faults:
    sys.exit("\n".join(faults))
print("%d skin scenes draw as their code-built ones" % len(PAIRS))
