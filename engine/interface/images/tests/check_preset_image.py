#!/usr/bin/python3
"""Decodes a preset image written by the engine's image writer with python's
struct module, from the layout tables alone, and checks its records, the
models they name and the tempo against the example preset the probe writes
(example_preset.h; its values are stated again here).

Usage: check_preset_image.py PROBE
"""

import os
import struct
import subprocess
import sys
import tempfile

RECORD, DSP, PRESET = 458, 9164, 18332
# catalog index -> model id, from the model table
MODEL_IDS = {2: 629, 5: 676, 9: 660, 34: 65, 45: 494, 63: 347, 71: 604, 72: 606}


def i32(b, at):
    return struct.unpack_from("<i", b, at)[0]


def param_list(b, at):
    count, params = b[at], b[at + 1]
    entries = []
    for k in range(count):
        kind = i32(b, at + 2 + 8 * k)
        raw = b[at + 6 + 8 * k:at + 10 + 8 * k]
        value = raw[0] if kind == 1 else struct.unpack("<i", raw)[0] if kind == 2 else struct.unpack("<f", raw)[0]
        entries.append((kind, value))
    assert not any(b[at + 2 + 8 * count:at + 218]), "bytes past the last entry"
    return params, entries


def branch(b, at):
    return {"catalog": i32(b, at), "position": i32(b, at + 4), "list": param_list(b, at + 8), "enabled": b[at + 226]}


def record(b, at):
    kind, favourite = i32(b, at), i32(b, at + 4)
    r = {"kind": kind, "favourite": favourite}
    if kind == 6:
        r.update(dual=b[at + 8], primary=i32(b, at + 9), secondary=i32(b, at + 13), catalog_kind=i32(b, at + 17),
                 enabled=b[at + 21], list=param_list(b, at + 22))
        if 19 <= r["catalog_kind"] <= 21:
            r["name"] = b[at + 240:at + 458].split(b"\0")[0].decode("ascii")
        else:
            r["list2"] = param_list(b, at + 240)
    elif kind == 7:
        r.update(primary=i32(b, at + 8), catalog_kind=i32(b, at + 12), enabled=b[at + 16], list=param_list(b, at + 17))
    elif kind in (0, 1, 2, 3):
        r["io"] = i32(b, at + 8)
        if r["io"] != 0:
            r["list"] = param_list(b, at + 12)
        else:
            assert not any(b[at + 12:at + 230]), "a list written without source or sink"
        if kind in (2, 3):
            r.update(branch=branch(b, at + 230), present=b[at + 457])
    elif kind in (4, 5):
        r["branch"] = branch(b, at + 8)
    elif kind == 8:
        assert not any(b[at + 8:at + RECORD]), "an empty record with content"
    return r


def example_list(count, params, seed):
    entries = []
    for k in range(count):
        kind = 1 + (k + seed) % 3
        entries.append((kind, (k + seed) % 2 if kind == 1 else -(seed * 100 + k) if kind == 2 else 0.25 * (seed + k)))
    return params, entries


def slot_record(primary, catalog_kind, favourite, seed, **more):
    r = {"kind": 6, "favourite": favourite, "dual": 0, "primary": primary, "secondary": -1,
         "catalog_kind": catalog_kind, "enabled": 1, "list": example_list(6, 5, seed)}
    if not 19 <= catalog_kind <= 21:
        r["list2"] = (0, [])
    r.update(more)
    return r


def empty():
    return {"kind": 8, "favourite": -1}


def expected():
    d0 = {i: empty() for i in range(20)}
    d0[0] = {"kind": 0, "favourite": -1, "io": 1, "list": example_list(3, 3, 1)}
    d0[9] = {"kind": 1, "favourite": -1, "io": 2, "list": example_list(3, 3, 2)}
    d0[10] = {"kind": 2, "favourite": -1, "io": 0, "present": 1,
              "branch": {"catalog": 5, "position": 3, "list": example_list(4, 2, 3), "enabled": 1}}
    d0[19] = {"kind": 3, "favourite": -1, "io": 4, "list": example_list(3, 3, 4), "present": 1,
              "branch": {"catalog": 2, "position": 7, "list": example_list(4, 2, 5), "enabled": 1}}
    d0[1] = slot_record(34, 8, 3, 6)                      # slot 0
    d0[12] = slot_record(71, 18, -1, 7, dual=1, secondary=72, list2=example_list(5, 5, 8))  # slot 9
    d0[18] = slot_record(45, 19, -1, 9, name="room_a.wav")  # slot 15
    d1 = {i: empty() for i in range(20)}
    d1[0] = {"kind": 0, "favourite": -1, "io": 16, "list": example_list(3, 3, 10)}
    d1[9] = {"kind": 1, "favourite": -1, "io": 12, "list": example_list(3, 3, 11)}
    d1[10] = {"kind": 2, "favourite": -1, "io": 0, "present": 0,
              "branch": {"catalog": -1, "position": 0, "list": (0, []), "enabled": 1}}
    d1[19] = {"kind": 3, "favourite": -1, "io": 0, "present": 0,
              "branch": {"catalog": -1, "position": 0, "list": (0, []), "enabled": 1}}
    d1[1] = slot_record(63, 9, 12, 14)                    # slot 16
    d1[5] = {"kind": 7, "favourite": 2, "primary": 9, "catalog_kind": 22, "enabled": 0,
             "list": example_list(7, 7, 15)}                # slot 20, the looper
    return [(2, d0), (0, d1)]


def main():
    probe = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "preset.bin")
        subprocess.run([probe, "preset", path], check=True)
        with open(path, "rb") as f:
            image = f.read()
    ok = len(image) == PRESET
    if not ok:
        print(f"image of {len(image)} bytes")
        return 1
    tempo = struct.unpack_from("<f", image, 18328)[0]
    if tempo != 97.5:
        print(f"tempo {tempo}")
        ok = False
    models = []
    for d, (topology, records) in enumerate(expected()):
        base = DSP * d
        if i32(image, base) != topology:
            print(f"DSP {d}: topology {i32(image, base)}")
            ok = False
        for i in range(20):
            got = record(image, base + 4 + RECORD * i)
            if got != records[i]:
                print(f"DSP {d} record {i}:\n  got  {got}\n  want {records[i]}")
                ok = False
            for field in ("primary", "secondary"):
                if got.get(field, -1) != -1:
                    models.append(MODEL_IDS[got[field]])
            if "branch" in got and got["branch"]["catalog"] != -1:
                models.append(MODEL_IDS[got["branch"]["catalog"]])
    if sorted(models) != sorted([676, 629, 65, 604, 606, 494, 347, 660]):
        print(f"models {sorted(models)}")
        ok = False
    print(f"preset image: tempo {tempo}, models {sorted(models)}: {'ok' if ok else 'MISMATCH'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
