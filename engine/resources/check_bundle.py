"""Decodes the built bundle with Python's struct and zlib alone and checks it
against the model descriptions it was built from and the engine's catalogue.

- Resources.bin holds exactly the three resource files, each under its kind
  with its length and its CRC-32.
- There is one description per catalogue model, and models.json lists every
  model, the placeholders marked pending.
- Every model record of the model database carries the parameters
  models.json gives the model: ids, kinds, ranges and defaults, in order.

Usage: check_bundle.py MODELS_DIR BUNDLE_DIR CATALOG_SOURCE
"""

import json
import os
import re
import struct
import sys
import zlib

KINDS = {"bool": 1, "int": 2, "float": 3, "array": 6}


class Checker:
    def __init__(self):
        self.failures = []

    def eq(self, what, got, want):
        if got != want:
            self.failures.append(f"{what}: {got!r}, expected {want!r}")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def word(value, kind):
    if kind == "float":
        return struct.unpack("<I", struct.pack("<f", float(value)))[0]
    if kind == "bool":
        return 1 if value else 0
    return int(value) & 0xFFFFFFFF


def check_container(c, bundle):
    data = read(os.path.join(bundle, "Resources.bin"))
    c.eq("container magic", data[:8], b"IWBUNDLE")
    version, count = struct.unpack_from("<2I", data, 8)
    c.eq("container version", version, 1)
    c.eq("container entries", count, 3)
    files = {0: "image_pack.bin", 1: "model_database.bin", 2: "entry_index.bin"}
    seen = set()
    for e in range(count):
        kind, offset, length, crc = struct.unpack_from("<4I", data, 16 + 16 * e)
        seen.add(kind)
        if kind not in files:
            c.failures.append(f"container entry {e} of kind {kind}")
            continue
        body = data[offset:offset + length]
        c.eq(f"container entry {e} length", len(body), length)
        c.eq(f"container entry {e} CRC-32", zlib.crc32(body) & 0xFFFFFFFF, crc)
        c.eq(f"container entry {e} bytes equal {files[kind]}", body == read(os.path.join(bundle, files[kind])), True)
    c.eq("container kinds", seen, {0, 1, 2})


def merged(models_dir, name):
    with open(os.path.join(models_dir, name)) as f:
        d = json.load(f)
    base = d.pop("extends", None)
    if base is None:
        return d
    m = merged(models_dir, os.path.join("templates", base + ".json"))
    m.update(d)
    return m


def catalogue_ids(source):
    """The model ids of the catalogue rows in the catalog's source."""
    text = read(source).decode()
    body = text[text.index("g_catalogue[]"):]
    body = body[:body.index("};")]
    return sorted(int(m) for m in re.findall(r'\{(\d+), "', body))


def check_models(c, models_dir, bundle, source):
    files = [f for f in os.listdir(models_dir) if f.endswith(".json") and f != "frame.json"]
    described = {}
    for f in files:
        d = merged(models_dir, f)
        if d["id"] in described:
            c.failures.append(f"model {d['id']} described twice")
        described[d["id"]] = d
    ids = catalogue_ids(source)
    c.eq("described models", sorted(described), ids)
    with open(os.path.join(bundle, "models.json")) as f:
        listed = json.load(f)["models"]
    c.eq("models.json ids", [m["id"] for m in listed], ids)
    for m in listed:
        want = bool(described.get(m["id"], {}).get("pending", False))
        c.eq(f"model {m['id']} pending", m.get("pending", False), want)
        if "pending" in m and m["pending"] is not True:
            c.failures.append(f"model {m['id']}: pending must be true when present")
    return listed


def check_records(c, bundle, listed):
    db = read(os.path.join(bundle, "model_database.bin"))
    magic = struct.unpack_from("<I", db, 0)[0]
    c.eq("database magic", magic, 0x4023245E)
    models_at, model_count = struct.unpack_from("<2I", db, 24)
    records = {}
    for r in range(model_count):
        at = models_at + 56 * r
        model_id = struct.unpack_from("<i", db, at + 8)[0]
        param_count = struct.unpack_from("<I", db, at + 28)[0]
        table = struct.unpack_from("<I", db, at + 44)[0]
        records.setdefault(model_id, (param_count, table))
    for m in listed:
        if m["id"] not in records:
            c.failures.append(f"model {m['id']} has no model record")
            continue
        count, table = records[m["id"]]
        params = m["interface"]["parameters"]
        c.eq(f"model {m['id']} parameter count", count, len(params))
        for i, p in enumerate(params[:count]):
            pid, kind, inlet, lo, hi, default = struct.unpack_from("<iiiIII", db, table + 32 * i + 8)
            what = f"model {m['id']} parameter {i}"
            c.eq(f"{what} id", pid, p["id"])
            c.eq(f"{what} kind", kind, KINDS[p["kind"]])
            c.eq(f"{what} inlet", inlet, i + 1)
            if p["kind"] != "array":
                c.eq(f"{what} range", (lo, hi, default),
                     tuple(word(p[k], p["kind"]) for k in ("min", "max", "default")))


def main():
    models_dir, bundle, source = sys.argv[1], sys.argv[2], sys.argv[3]
    c = Checker()
    check_container(c, bundle)
    listed = check_models(c, models_dir, bundle, source)
    check_records(c, bundle, listed)
    for f in c.failures:
        print(f)
    pending = sum(1 for m in listed if m.get("pending"))
    print(f"{len(listed)} models, {pending} pending; Resources.bin holds the three files: "
          f"{'MISMATCH' if c.failures else 'ok'}")
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
