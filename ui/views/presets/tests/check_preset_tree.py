"""The preset browser's tree against the files python finds.

Usage: check_preset_tree.py PROBE

Builds a factory and a user library in a temporary folder (nested and
empty folders, plain presets, store presets marked premium or not, names
with several dots, files of other kinds and names that only end like a
preset), has the probe fill the browser from them, and checks that its
items are exactly the folders and the .vorn and .iwv files os.walk finds,
each at its depth, named without its extension, and that exactly the
premium store presets carry the market icon.
"""
import json
import os
import random
import subprocess
import sys
import tempfile


def store_preset(premium):
    return json.dumps({"schema": "Ironwake:Vorn", "version": 1,
                       "meta": {"pbn": 64000 + premium, "premium": premium, "original": 0},
                       "encoded_data": ""})


def build(root, rng):
    market = set()
    for top in ("factory", "user"):
        base = os.path.join(root, top)
        os.makedirs(base)
        for f in range(rng.randint(2, 5)):
            folder = os.path.join(base, "Folder %d" % f)
            os.makedirs(folder)
            if rng.random() < 0.3:
                os.makedirs(os.path.join(folder, "Deeper"))
                folder = os.path.join(folder, "Deeper")
            for p in range(rng.randint(0, 8)):
                kind = rng.choice(["vorn", "vorn", "iwv", "iwv", "wav", "txt"])
                name = rng.choice(["Clean", "Lead", "a.b", "Crunch.v2", "Ambient"]) + " %d.%s" % (p, kind)
                path = os.path.join(folder, name)
                with open(path, "w") as out:
                    if kind == "iwv":
                        premium = rng.choice([0, 1])
                        out.write(store_preset(premium))
                        if premium:
                            market.add(path)
                    else:
                        out.write("x")
        for name in ("Loose.vorn", "Loose.vorn.bak", "iwv"):
            with open(os.path.join(base, name), "w") as out:
                out.write("x")
    return market


def listed(root):
    want = {}
    for top in ("factory", "user"):
        base = os.path.join(root, top)
        for folder, dirs, files in os.walk(base):
            depth = os.path.relpath(folder, base).count(os.sep) + (0 if folder == base else 1)
            for d in dirs:
                want[os.path.join(folder, d)] = ("folder", depth, d)
            for f in files:
                stem, dot, ext = f.rpartition(".")
                if dot and ext in ("vorn", "iwv"):
                    want[os.path.join(folder, f)] = ("preset", depth, stem)
    return want


def main():
    probe = sys.argv[1]
    failures = 0
    for seed in range(5):
        with tempfile.TemporaryDirectory() as root:
            market = build(root, random.Random(seed))
            want = listed(root)
            for path in market:
                want[path] = ("market",) + want[path][1:]
            out = subprocess.run([probe, "tree", os.path.join(root, "factory"), os.path.join(root, "user")],
                                 capture_output=True, text=True, check=True).stdout
            got = {}
            for line in out.splitlines():
                kind, depth, text, path = line.split("\t")
                got[path] = (kind, int(depth), text)
            if got != want:
                failures += 1
                for path in sorted(set(got) | set(want)):
                    if got.get(path) != want.get(path):
                        print("seed %d %s: got %s, want %s" % (seed, path, got.get(path), want.get(path)))
            print("seed %d: %d items, %d market presets" % (seed, len(want), len(market)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
