#!/usr/bin/python3
"""Decodes the engine preset image the builder makes of the Vorn default
dictionary with python's struct module, from the image layout alone, and
checks it against the variant's own data (defaults.json, variant.json) and
the model interfaces the model compiler wrote (models.json):

- 18,332 bytes: two DSP images of 9,164 bytes (int32 topology, then 20
  position records of 458 bytes) and the float32 tempo at byte 18,328;
- the record kinds of every position, the models placed in the slots with
  their catalogue kinds and enabled bytes, the split and the join;
- the value of every parameter a default reaches, at the engine index the
  model's interface gives it (linked rows through the conversions the
  mapping rules name), the solo rule's mutes and the post effects' extra
  switch;
- in mono output the mono mixer at the join and the ADT pans centred.

Usage: check_engine_preset.py PROBE MODELS_JSON VARIANT_DIR
"""

import json
import os
import struct
import subprocess
import sys
import tempfile

PROBE, MODELS_JSON, VARIANT_DIR = sys.argv[1:4]
FAILURES = []
CHECKS = [0]

PRESET_BYTES = 18332
DSP_BYTES = 9164
RECORD_BYTES = 458
TEMPO_AT = 18328
KIND_INPUT, KIND_OUTPUT, KIND_INPUT_B, KIND_OUTPUT_B, KIND_SLOT, KIND_EMPTY = 0, 1, 2, 3, 6, 8


def check(ok, what):
    CHECKS[0] += 1
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def value_list(data, at):
    """A list: uint8 count, uint8 parameter count, 27 entries of {int32
    type, 4-byte value}."""
    count, params = struct.unpack_from("<BB", data, at)
    entries = []
    for k in range(count):
        kind, = struct.unpack_from("<i", data, at + 2 + 8 * k)
        raw = data[at + 6 + 8 * k:at + 10 + 8 * k]
        if kind == 1:
            entries.append((1, raw[0] != 0))
        elif kind == 2:
            entries.append((2, struct.unpack("<i", raw)[0]))
        elif kind == 3:
            entries.append((3, struct.unpack("<f", raw)[0]))
        else:
            entries.append((kind, raw))
    return {"count": count, "params": params, "entries": entries}


def branch(data, at):
    catalog, position = struct.unpack_from("<ii", data, at)
    return {"model": catalog, "position": position, "list": value_list(data, at + 8), "enabled": data[at + 226]}


def record(data, at):
    kind, favourite = struct.unpack_from("<ii", data, at)
    r = {"kind": kind, "favourite": favourite}
    if kind == KIND_SLOT:
        r["dual"] = data[at + 8]
        r["model"], r["second"], r["category"] = struct.unpack_from("<iii", data, at + 9)
        r["enabled"] = data[at + 21]
        r["list"] = value_list(data, at + 22)
    elif kind in (KIND_INPUT, KIND_OUTPUT, KIND_INPUT_B, KIND_OUTPUT_B):
        r["io"], = struct.unpack_from("<i", data, at + 8)
        r["list"] = value_list(data, at + 12) if r["io"] != 0 else None
        if kind in (KIND_INPUT_B, KIND_OUTPUT_B):
            r["branch"] = branch(data, at + 230)
            r["present"] = data[at + 457]
    return r


def decode(data):
    check(len(data) == PRESET_BYTES, "the image is %d bytes" % len(data))
    dsps = []
    for d in range(2):
        base = DSP_BYTES * d
        topology, = struct.unpack_from("<i", data, base)
        records = [record(data, base + 4 + RECORD_BYTES * i) for i in range(20)]
        dsps.append({"topology": topology, "records": records})
    tempo, = struct.unpack_from("<f", data, TEMPO_AT)
    return dsps, tempo


def build(mono):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "preset.bin")
        out = subprocess.run([PROBE, "build", path] + (["mono"] if mono else []), check=True, capture_output=True,
                             text=True).stdout.strip()
        check(out == "1", "the default dictionary builds (mono %s)" % mono)
        with open(path, "rb") as f:
            return f.read()


def typed(entry):
    for kind, name in ((1, "bool"), (2, "int"), (3, "float")):
        if name in entry:
            return kind, entry[name]
    raise ValueError(entry)


def same(got, want):
    if got[0] != want[0]:
        return False
    if want[0] == 3:
        return struct.pack("<f", got[1]) == struct.pack("<f", want[1])
    return got[1] == want[1]


# The conversions of linked host rows, by host id (the mapping rules).
def converted(host_id, value, defaults):
    kind, v = value
    if host_id == 0x102:
        return (2, 1 if v == 0 else 3)
    if host_id in (0x404, 0x504):
        return (3, 45.0 if v == 1 else 0.0)
    if host_id in (0x601, 0x701):
        return (3, 80.0 if v else 19.9)
    if host_id & 0xff in (0x05, 0x08) and host_id & 0xff00 in (0x3100, 0x3200, 0x3400):
        sync = defaults.get(host_id - 1, (2, 0))[1]
        n = min(max(v, 0), 6)
        if n == 6:
            return (2, {2: 4, 3: 2}.get(sync, 1))
        return (2, {2: 19, 3: 17}.get(sync, 18) - 3 * n)
    return value


def clamp(value, param):
    kind, v = value
    if kind in (2, 3) and "min" in param:
        v = min(max(v, param["min"]), param["max"])
        if kind == 3:
            v = struct.unpack("<f", struct.pack("<f", v))[0]
    return (kind, v)


def main():
    with open(MODELS_JSON) as f:
        models = {m["catalogIndex"]: m for m in json.load(f)["models"]}
    with open(os.path.join(VARIANT_DIR, "defaults.json")) as f:
        defaults = {int(e["id"], 16): typed(e) for e in json.load(f)}
    with open(os.path.join(VARIANT_DIR, "variant.json")) as f:
        variant = json.load(f)

    dsps, tempo = decode(build(False))
    check(tempo == 120.0, "tempo %r at byte 18,328" % tempo)
    check(len(dsps[0]["records"]) == 20 and len(dsps[1]["records"]) == 20, "20 records per DSP")
    r0 = dsps[0]["records"]

    # Models of the default preset: amplifier type 8 with sub-model 2 is
    # model 42; cabinet type 10 is cabinet 69 with its room 70.
    placed = {f["position"]: (f["model"], f["enabled"]) for f in variant["fixedModels"] if f["placed"]}
    placed[11] = (42, 1)
    placed[12] = (69, 1)
    placed[13] = (69, 1)
    placed[14] = (70, 1)
    categories = {42: 17, 69: 1, 70: 1, 34: 8, 35: 8}
    # Enabled bytes after the switches: capo, pedals and post effects off,
    # the EQ on (0xa00), the amplifier and cabinets on (their bypasses off).
    enabled = {1: 0, 2: 0, 3: 0, 4: 0, 5: 0, 6: 1, 7: 0, 8: 0, 11: 1, 12: 1, 13: 1, 14: 1}
    for p in range(20):
        r = r0[p]
        if p in placed:
            model = placed[p][0]
            check(r["kind"] == KIND_SLOT, "position %d holds a block" % p)
            check(r.get("model") == model, "position %d holds model %s, not %s" % (p, r.get("model"), model))
            check(r.get("category") == categories.get(model, 1), "position %d category %s" % (p, r.get("category")))
            check(r.get("enabled") == enabled[p], "position %d enabled %s" % (p, r.get("enabled")))
            check(r.get("dual") == 0 and r.get("second") == -1 and r["favourite"] == -1, "position %d single" % p)
        elif p in (0, 9, 10, 19):
            check(r["kind"] == {0: KIND_INPUT, 9: KIND_OUTPUT, 10: KIND_INPUT_B, 19: KIND_OUTPUT_B}[p],
                  "position %d kind %d" % (p, r["kind"]))
        else:
            check(r["kind"] == KIND_EMPTY, "position %d empty, not kind %d" % (p, r["kind"]))
    check(r0[0]["io"] == 1 and r0[9]["io"] == 1, "path A takes the input and feeds the output")
    split, join = r0[10]["branch"], r0[19]["branch"]
    check(split["model"] == 4 and split["position"] == variant["splitPosition"] and r0[10]["present"] == 1,
          "the split: %r" % ({k: split[k] for k in ("model", "position")},))
    check(join["model"] == 2 and join["position"] == variant["joinPosition"] and r0[19]["present"] == 1,
          "the join: %r" % ({k: join[k] for k in ("model", "position")},))
    r1 = dsps[1]["records"]
    check(all(r1[p]["kind"] == KIND_EMPTY for p in list(range(1, 9)) + list(range(11, 19))), "DSP 1 holds no block")
    check(r1[10]["present"] == 0 and r1[19]["present"] == 0, "DSP 1 has no path B")

    # The solo rule without solos leaves the mutes as they are: off.
    expected = dict(defaults)
    lists = {p: r0[p]["list"] for p in placed}
    lists[0] = r0[0]["list"]
    lists[9] = r0[9]["list"]
    lists[19] = join["list"]
    models_at = {p: m for p, (m, _) in placed.items()}
    models_at.update({0: 8, 9: 9, 19: 2})
    for position, model in sorted(models_at.items()):
        values = lists[position]["entries"]
        for param in models[model]["interface"]["parameters"]:
            hosts = [int(h, 16) for h in param["host"]]
            if position == 12:
                hosts = [h for h in hosts if h & 0xff00 != 0x500]
            if position == 13:
                hosts = [h for h in hosts if h & 0xff00 != 0x400]
            hosts = [h for h in hosts if h in expected]
            if not hosts:
                continue
            index = param["index"]
            want = clamp(converted(hosts[0], expected[hosts[0]], defaults), param)
            got = values[index] if index < len(values) else None
            check(got is not None and same(got, want),
                  "model %d at %d, %s (index %d): %r, wanted %r" % (model, position, hex(hosts[0]), index, got, want))
    # Noise reduction also reaches the input; the room mode its reflections.
    check(same(r0[0]["list"]["entries"][0], defaults[0x0]), "noise reduction at the input")
    check(same(lists[14]["entries"][7], (2, 9 if defaults[0x900][1] == 1 else 4)), "room reflections")
    # Post effects: one more switch, on while the post effects run.
    for p in (7, 8):
        entries = lists[p]["entries"]
        check(entries[-1] == (1, True), "post effect at %d carries its extra switch on" % p)

    dsps, _ = decode(build(True))
    r0 = dsps[0]["records"]
    check(r0[19]["branch"]["model"] == 3, "mono output joins with the mono mixer")
    adt = r0[7]["list"]["entries"]
    pans = [p["index"] for p in models[34]["interface"]["parameters"] if {"0x3007", "0x3008"} & set(p["host"])]
    check(len(pans) == 2 and all(adt[i] == (3, 0.5) for i in pans), "mono output centres the ADT pans")

    print("%d checks, %d failed" % (CHECKS[0], len(FAILURES)))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
