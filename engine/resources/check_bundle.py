"""Decodes a built resource bundle with Python's struct and zlib alone and
checks every record against the JSON description it was built from.

Usage: check_bundle.py DESCRIPTION.json BUNDLE_DIR
"""

import json
import os
import struct
import sys
import zlib

FLOAT_KIND = 3


class Checker:
    def __init__(self):
        self.failures = []

    def eq(self, what, got, want):
        if got != want:
            self.failures.append(f"{what}: file has {got!r}, description says {want!r}")


def word(value, kind):
    """The 32-bit word a description value stands for."""
    if value is None:
        return 0
    if kind == FLOAT_KIND:
        return struct.unpack("<I", struct.pack("<f", float(value)))[0]
    return value & 0xFFFFFFFF


def words(data, offset, count):
    return list(struct.unpack_from(f"<{count}I", data, offset))


def check_attributes(c, what, data, count, table, want):
    c.eq(f"{what} attribute count", count, len(want))
    for i, a in enumerate(want[:count]):
        aid, kind, value = struct.unpack_from("<iII", data, table + 12 * i)
        c.eq(f"{what} attribute {i}", (aid, kind, value),
             (a.get("id", 0), a.get("kind", 0) & 0xFFFFFFFF, word(a.get("value"), a.get("kind", 0))))


def check_pack(c, desc, pack):
    magic, _, count, index_words, _, _ = struct.unpack_from("<6I", pack, 0)
    c.eq("pack magic", magic, 0x28267E5E)
    images = desc.get("images", [])
    c.eq("pack entry count", count, len(images))
    for n, image in enumerate(images[:count]):
        size, offset = struct.unpack_from("<2I", pack, (index_words + 2 * n) * 4)
        if (offset + size) * 4 > len(pack):
            c.failures.append(f"pack entry {n} reaches past the file")
            continue
        if "words" in image:
            c.eq(f"pack entry {n} words", words(pack, offset * 4, size), image["words"])
        elif size == 0:
            c.failures.append(f"pack entry {n}: an empty image")
        elif "program" in image:
            c.eq(f"pack entry {n} program image version", words(pack, offset * 4, 1)[0], 3)


def check_node(c, what, data, at, node, index):
    count, table, type_id, idx, port, choices, choice_list, single = struct.unpack_from("<IIiiIIIi", data, at)
    want_choices = node.get("choices", [])
    c.eq(f"{what} type", type_id, node.get("type", 0))
    c.eq(f"{what} index", idx, index)
    c.eq(f"{what} port", port, node.get("port", 0))
    c.eq(f"{what} choice count", choices, len(want_choices))
    if choices == len(want_choices) and choices:
        c.eq(f"{what} choices", words(data, choice_list, choices), want_choices)
    c.eq(f"{what} single model", single, want_choices[0] if len(want_choices) == 1 else -1)
    check_attributes(c, what, data, count, table, node.get("attributes", []))


def check_database(c, desc, db):
    (magic, _, _, index_at, pair_at, _, models_at, model_count, nodes_at,
     node_count) = struct.unpack_from("<10I", db, 0)
    c.eq("database magic", magic, 0x4023245E)
    c.eq("header pair", words(db, pair_at, 2), desc.get("headerPair", [0, 0]))
    nodes = desc.get("nodes", [])
    c.eq("node count", node_count, len(nodes))
    for n, node in enumerate(nodes[:node_count]):
        check_node(c, f"node {n}", db, nodes_at + 32 * n, node, n)
    models = desc.get("models", [])
    c.eq("model count", model_count, len(models))
    for m, model in enumerate(models[:model_count]):
        what = f"model {m}"
        (acount, atable, mid, idx, not_loadable, child_count, _, param_count, output_count, child_table, _,
         param_table, output_table, image) = struct.unpack_from("<IIiIIIIIIIIIII", db, models_at + 56 * m)
        c.eq(f"{what} id", mid, model.get("id", 0))
        c.eq(f"{what} index", idx, m)
        c.eq(f"{what} not loadable", not_loadable, 0 if model.get("loadable", True) else 1)
        c.eq(f"{what} image", image, model.get("image", 0))
        check_attributes(c, what, db, acount, atable, model.get("attributes", []))
        children = model.get("children", [])
        c.eq(f"{what} child count", child_count, len(children))
        for k, node_index in enumerate(children[:child_count]):
            check_node(c, f"{what} child {k}", db, child_table + 32 * k, nodes[node_index], node_index)
        params = model.get("parameters", [])
        c.eq(f"{what} parameter count", param_count, len(params))
        for k, p in enumerate(params[:param_count]):
            at = param_table + 32 * k
            pcount, ptable, pid, kind, inlet, lo, hi, default = struct.unpack_from("<IIiiiIII", db, at)
            c.eq(f"{what} parameter {k}", (pid, kind, inlet, lo, hi, default),
                 (p.get("id", 0), p.get("kind", 0), p.get("inlet", 0), word(p.get("minimum"), p.get("kind")),
                  word(p.get("maximum"), p.get("kind")), word(p.get("default"), p.get("kind"))))
            check_attributes(c, f"{what} parameter {k}", db, pcount, ptable, p.get("attributes", []))
        outputs = model.get("outputs", [])
        c.eq(f"{what} output count", output_count, len(outputs))
        for k, o in enumerate(outputs[:output_count]):
            at = output_table + 28 * k
            ocount, otable, oid, kind, value_index, lo, hi = struct.unpack_from("<IIiiiII", db, at)
            c.eq(f"{what} output {k}", (oid, kind, value_index, lo, hi),
                 (o.get("id", 0), o.get("kind", 0), o.get("valueIndex", 0), word(o.get("minimum"), o.get("kind")),
                  word(o.get("maximum"), o.get("kind"))))
            check_attributes(c, f"{what} output {k}", db, ocount, otable, o.get("attributes", []))
    return index_at


def check_index(c, desc, data, start, where):
    count, _ = struct.unpack_from("<2I", data, start)
    names = desc.get("names", [])
    c.eq(f"{where} entry count", count, len(names))
    names_at = start + 8 + 12 * count
    for n, name in enumerate(names[:count]):
        offset, crc, length = struct.unpack_from("<3I", data, start + 8 + 12 * n)
        raw = name.encode("utf-8")
        c.eq(f"{where} entry {n} CRC (zlib.crc32)", crc, zlib.crc32(raw))
        c.eq(f"{where} entry {n} length", length, len(raw))
        at = names_at + offset
        c.eq(f"{where} entry {n} name", data[at:at + length + 1], raw + b"\0")


def main():
    desc_path, bundle = sys.argv[1], sys.argv[2]
    with open(desc_path, encoding="utf-8") as f:
        desc = json.load(f)

    def read(name):
        with open(os.path.join(bundle, name), "rb") as f:
            return f.read()

    pack, db, index = read("image_pack.bin"), read("model_database.bin"), read("entry_index.bin")
    c = Checker()
    check_pack(c, desc, pack)
    index_at = check_database(c, desc, db)
    # Both stream layouts: the index inside the database, and its own file at
    # the same offset.
    check_index(c, desc, db, index_at, "database index")
    check_index(c, desc, index, index_at, "index file")
    for line in c.failures:
        print(line)
    print(f"{len(c.failures)} mismatches" if c.failures else "bundle matches its description")
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
