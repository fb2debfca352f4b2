"""Runs make_art.py on faulty manifests: each run must fail, name the entry
and the field at fault, and leave no index behind.

Usage: check_manifest_errors.py MAKE_ART
"""

import json
import os
import subprocess
import sys
import tempfile

GOOD = {"id": 7, "name": "lamp", "kind": "led", "frame_size": [8, 8]}


def entry(**changes):
    e = dict(GOOD)
    for k, v in changes.items():
        if v is None:
            e.pop(k, None)
        else:
            e[k] = v
    return e


# (case, manifest entries, words the message must hold)
CASES = [
    ("no kind", [entry(kind=None)], ['"lamp"', '"kind"', "missing"]),
    ("unknown kind", [entry(kind="lava_lamp")], ['"lamp"', '"kind"', "lava_lamp"]),
    ("no frame size", [entry(frame_size=None)], ['"lamp"', '"frame_size"', "missing"]),
    ("no name", [entry(name=None)], ["entry 0", '"name"', "missing"]),
    ("bad colour", [entry(colours={"on": "GG0000"})], ['"lamp"', '"colours.on"', "GG0000"]),
    ("unknown colour role", [entry(colours={"glow": "FF0000"})], ['"lamp"', '"colours.glow"']),
    ("toggle of 5 frames", [entry(kind="toggle", frames=5)], ['"lamp"', '"frames"', "2, 3, 4, 6, 8"]),
    ("knob without frames", [entry(kind="knob")], ['"lamp"', '"frames"', "missing"]),
    ("grid not holding the frames", [entry(kind="knob", frames=64, rows=8, columns=7)],
     ['"lamp"', '"rows"', "64"]),
    ("id with bit 31", [entry(id=0x80000001)], ['"lamp"', '"id"']),
    ("name leaving the folder", [entry(name="../lamp")], ['"name"', "../lamp"]),
    ("arrow without direction", [entry(kind="scroll_arrow")], ['"lamp"', '"variant"', "missing"]),
    ("duplicate id", [GOOD, entry(name="other")], ['"other"', '"id"', '"lamp"']),
    ("unknown field", [entry(colour="FF0000")], ['"lamp"', '"colour"', "unknown"]),
]


def main():
    make_art = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for case, entries, words in CASES:
            manifest = os.path.join(tmp, "art.json")
            with open(manifest, "w") as f:
                json.dump({"entries": entries}, f)
            out = os.path.join(tmp, "out")
            os.makedirs(out, exist_ok=True)
            # A stale index from an earlier good run must not survive.
            with open(os.path.join(out, "index.json"), "w") as f:
                f.write('{"entries": []}')
            r = subprocess.run([sys.executable, make_art, manifest, out], capture_output=True, text=True)
            problems = []
            if r.returncode == 0:
                problems.append("exit status 0")
            problems += [f"message lacks {w}" for w in words if w not in r.stderr]
            if os.path.exists(os.path.join(out, "index.json")):
                problems.append("an index was left")
            if "Traceback" in r.stderr:
                problems.append("a traceback instead of a message")
            if problems:
                failures += 1
                print(f"FAIL {case}: {'; '.join(problems)}\n  stderr: {r.stderr.strip()}")
    print(f"{len(CASES)} faulty manifests, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
