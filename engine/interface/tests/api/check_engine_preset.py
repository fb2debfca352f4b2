#!/usr/bin/python3
"""Decodes a preset image that the engine wrote of a flow with placed models,
with python's struct module and the layout tables alone, and checks its
records, the model ids they name and the preset tempo.

Usage: check_engine_preset.py PROBE BUNDLE_DIR
"""

import os
import struct
import subprocess
import sys
import tempfile

RECORD, DSP, PRESET, LIST = 458, 9164, 18332, 218
# catalog index -> model id, from the model table
MODEL_IDS = {8: 610, 9: 660, 21: 517, 24: 366, 27: 405, 28: 413, 2: 629, 6: 685, 5: 676, 4: 665, 3: 657, 7: 695}


def i32(b, at):
    return struct.unpack_from("<i", b, at)[0]


def values(b, at):
    count, params = b[at], b[at + 1]
    assert count <= 27, f"list count {count}"
    out = []
    for k in range(count):
        kind = i32(b, at + 2 + 8 * k)
        raw = b[at + 6 + 8 * k:at + 10 + 8 * k]
        out.append(raw[0] if kind == 1 else struct.unpack("<i", raw)[0] if kind == 2 else
                   struct.unpack("<f", raw)[0] if kind == 3 else None)
    assert not any(b[at + 2 + 8 * count:at + LIST]), "bytes past the last entry"
    return params, out


def decode(b, at):
    kind, favourite = i32(b, at), i32(b, at + 4)
    r = {"kind": kind, "favourite": favourite}
    if kind == 6:
        r.update(dual=b[at + 8], primary=i32(b, at + 9), secondary=i32(b, at + 13), block_kind=i32(b, at + 17),
                 enabled=b[at + 21], list=values(b, at + 22))
    elif kind in (0, 1, 2, 3):
        r["io"] = i32(b, at + 8)
        r["list"] = values(b, at + 12)
        if kind in (2, 3):
            r.update(branch=i32(b, at + 230), position=i32(b, at + 234), branch_list=values(b, at + 238),
                     branch_enabled=b[at + 456], present=b[at + 457])
    elif kind == 8:
        assert not any(b[at + 8:at + RECORD]), "an empty record with content"
    return r


def slot_record(d, slot):
    """The record index a slot of DSP d goes to."""
    s = slot - 16 * d
    return s + 1 if s < 8 else s + 3


def main():
    probe, bundle = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "preset.bin")
        subprocess.run([probe, "engine-preset", os.path.join(bundle, "model_database.bin"),
                        os.path.join(bundle, "image_pack.bin"), path], check=True)
        with open(path, "rb") as f:
            image = f.read()
    problems = []
    if len(image) != PRESET:
        print(f"image of {len(image)} bytes")
        return 1
    tempo = struct.unpack_from("<f", image, 18328)[0]
    if tempo != 97.0:
        problems.append(f"tempo {tempo}")
    placed = {(0, 0): 413, (0, 3): 517, (0, 9): 405, (1, 16): 366}
    models = {}
    for d in range(2):
        base = DSP * d
        records = [decode(image, base + 4 + RECORD * i) for i in range(20)]
        for i, kind in ((0, 0), (9, 1), (10, 2), (19, 3)):
            if records[i]["kind"] != kind or records[i]["favourite"] != -1:
                problems.append(f"DSP {d} record {i}: {records[i]}")
        for slot in range(16 * d, 16 * d + 16):
            r = records[slot_record(d, slot)]
            if (d, slot) in placed:
                if r["kind"] != 6:
                    problems.append(f"slot {slot}: {r}")
                    continue
                models[(d, slot)] = MODEL_IDS.get(r["primary"])
            elif r["kind"] != 8:
                problems.append(f"slot {slot} should be empty: {r}")
        if d == 0:
            if records[0]["io"] != 3:
                problems.append(f"path A source {records[0]['io']}")
            if i32(image, base) != 1:
                problems.append(f"DSP 0 topology {i32(image, base)}")
            if records[10]["present"] != 1 or records[10]["position"] != 2:
                problems.append(f"split part {records[10]}")
            if MODEL_IDS.get(records[10]["branch"]) not in (665, 676, 685, 695):
                problems.append(f"split model {records[10]['branch']}")
            first = records[slot_record(0, 0)]
            if first["list"][1][1] != 7.5 or first["enabled"] != 1:
                problems.append(f"slot 0 list {first['list']}")
            branch_b = records[slot_record(0, 9)]
            if branch_b["list"][1][0] != -3.25:
                problems.append(f"slot 9 list {branch_b['list']}")
        else:
            if i32(image, base) != 0:
                problems.append(f"DSP 1 topology {i32(image, base)}")
            if records[1]["enabled"] != 0:
                problems.append("slot 16 should be bypassed")
    if models != placed:
        problems.append(f"models {models}")
    for p in problems:
        print(p)
    print(f"engine preset image: tempo {tempo}, models {sorted(models.values())}: {'MISMATCH' if problems else 'ok'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
