"""A manifest's own kind, from a python module beside it: drawn like the
built-in kinds (finely, then reduced; a hires copy; its colour roles), and
refused, naming the kind, when the module has no draw(entry).

Usage: check_module_kinds.py MAKE_ART
"""

import json
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw

MODULE = '''
from PIL import Image, ImageDraw
FRAMES = [2, 3]
COLOURS = {"face": "FF0000"}

def draw(entry):
    s = entry["scale"]
    w, h = entry["frame_size"][0] * s, entry["frame_size"][1] * s
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    # Frame k fills k + 1 quarters of the width.
    ImageDraw.Draw(img).rectangle((0, 0, w * (entry["frame"] + 1) // 4 - 1, h - 1), fill=entry["colours"]["face"])
    return img
'''


def run(make_art, tmp, modules, entries):
    manifest = os.path.join(tmp, "art.json")
    with open(manifest, "w") as f:
        json.dump({"modules": modules, "entries": entries}, f)
    out = os.path.join(tmp, "out")
    r = subprocess.run([sys.executable, make_art, manifest, out], capture_output=True, text=True)
    return r, out


def main():
    make_art = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "face.py"), "w") as f:
            f.write(MODULE)
        entry = {"id": 5, "name": "faces", "kind": "face", "frame_size": [16, 8], "frames": 3,
                 "colours": {"face": "0000FF"}, "hires": True}
        r, out = run(make_art, tmp, {"face": "face.py"}, [entry])
        if r.returncode != 0:
            problems.append(f"a module kind failed: {r.stderr.strip()}")
        else:
            strip = np.asarray(Image.open(os.path.join(out, "faces.png")).convert("RGBA"))
            copy = Image.open(os.path.join(out, "faces@2x.png"))
            if strip.shape[:2] != (8, 48) or copy.size != (96, 16):
                problems.append(f"sizes {strip.shape[:2]} and {copy.size}")
            else:
                seen = strip[..., 2].astype(float) * strip[..., 3] / 255.0  # blue over black
                blue = [int((seen[:, 16 * k:16 * (k + 1)] > 128).sum()) for k in range(3)]
                if blue != [8 * 4, 8 * 8, 8 * 12] or strip[..., 0].max() > 0:
                    problems.append(f"frames drawn wrong: blue pixels {blue}, red max {strip[..., 0].max()}")
        bad = dict(entry, frames=4)
        r, _ = run(make_art, tmp, {"face": "face.py"}, [bad])
        if r.returncode == 0 or '"frames"' not in r.stderr or "2, 3" not in r.stderr:
            problems.append(f"4 frames of a 2-or-3 kind: {r.returncode} {r.stderr.strip()}")
        with open(os.path.join(tmp, "empty.py"), "w") as f:
            f.write("X = 1\n")
        r, _ = run(make_art, tmp, {"blank": "empty.py"}, [dict(entry, kind="blank")])
        if r.returncode == 0 or '"blank"' not in r.stderr or "draw" not in r.stderr:
            problems.append(f"a module without draw: {r.returncode} {r.stderr.strip()}")
    for p in problems:
        print("FAIL:", p)
    print(f"module kinds: {len(problems)} failures")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
