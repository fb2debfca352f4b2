#!/usr/bin/python3
"""Cross-checks the processor's host state and preset files with a reader of
our own written in python's struct from the formats' tables: the state a
started Vorn processor writes (five chunks "RHCP", "VGCP", "AMCP", "ADCP",
"BDCP" with 16-byte headers, 29,340 bytes) and the plain ".vorn" preset it
saves are decoded field by field; a store preset ".iwv" that python makes
(json, zlib level 9, base64, hashlib.md5) around an image loads with its
store fields, and so does the same container under ".vorn".

Usage: check_processor_state.py PROBE ADAPTER_PROBE RESOURCES_BIN
"""

import base64
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

PROBE, ADAPTER_PROBE, RESOURCES = sys.argv[1], sys.argv[2], sys.argv[3]
FAILURES = []

IMAGE_BYTES = 11530
KINDS = {1: "bool", 2: "int", 3: "float"}


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def text(raw):
    return raw.split(b"\0", 1)[0].decode("utf-8")


def value(raw):
    kind, = struct.unpack_from("<I", raw, 0)
    if kind == 1:
        return ("bool", raw[4] != 0)
    if kind == 2:
        return ("int", struct.unpack_from("<i", raw, 4)[0])
    if kind == 3:
        return ("float", struct.unpack_from("<f", raw, 4)[0])
    return (kind, raw[4:8])


def image(raw):
    assert len(raw) == IMAGE_BYTES, len(raw)
    size, version, product, pbn, premium, original, category = struct.unpack_from("<IIBIIIB", raw, 0)
    name = text(raw[22:150])
    count, = struct.unpack_from("<I", raw, 150)
    values = {}
    order = []
    for k in range(count):
        pid, = struct.unpack_from("<I", raw, 154 + 12 * k)
        values.setdefault(pid, value(raw[158 + 12 * k:166 + 12 * k]))
        order.append(pid)
    records = []
    for at in (3226, 7378):
        rpbn, rpremium, roriginal = struct.unpack_from("<iii", raw, at)
        records.append({"pbn": rpbn, "premium": rpremium, "original": roriginal, "uuid": text(raw[at + 12:at + 52]),
                        "path": text(raw[at + 52:at + 4148]),
                        "load": struct.unpack_from("<i", raw, at + 4148)[0]})
    return {"size": size, "version": version, "product": product, "pbn": pbn, "premium": premium,
            "original": original, "category": category, "name": name, "count": count, "values": values,
            "order": order, "ir": records}


def chunks(raw):
    out = []
    at = 0
    while at + 16 <= len(raw):
        tag, version, size = struct.unpack_from("<4sIQ", raw, at)
        out.append((tag.decode("ascii"), version, raw[at + 16:at + 16 + size]))
        at += 16 + size
    check(at == len(raw), "the chunks end with the state (%d of %d)" % (at, len(raw)))
    return out


def container(payload, meta):
    stored = zlib.compress(payload, 9)
    doc = {"schema": "Ironwake:Vorn", "version": 1, "md5": hashlib.md5(payload).hexdigest(), "size": len(payload),
           "encoding": "Base64",
           "compression": {"type": "zlib", "decompressed_size": len(payload), "crc32": zlib.crc32(payload)},
           "encoded_data": base64.b64encode(stored).decode("ascii"), "meta": meta}
    return json.dumps(doc, indent=2).encode("utf-8")


def run(env, *args):
    done = subprocess.run([PROBE, *args], check=True, capture_output=True, text=True, env=env)
    return json.loads(done.stdout)


with tempfile.TemporaryDirectory() as root:
    data = os.path.join(root, "share", "Vantrel", "Vorn", "data")
    os.makedirs(data)
    shutil.copyfile(RESOURCES, os.path.join(data, "Resources.bin"))
    subprocess.run([ADAPTER_PROBE, "cupboard", os.path.join(data, "cupboard.bin")], check=True)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(root, "config"),
               XDG_DOCUMENTS_DIR=os.path.join(root, "documents"), HOME=os.path.join(root, "home"))

    state_path = os.path.join(root, "state.bin")
    preset_path = os.path.join(root, "probe.vorn")
    got = run(env, "state", root, state_path, preset_path)
    check(got == {"start": 0, "set": 0, "state": 0, "save": 0, "written": 1}, "the probe's steps: %s" % got)
    raw = open(state_path, "rb").read()
    check(len(raw) == 29340, "the state is %d bytes" % len(raw))
    found = chunks(raw)
    check([(t, v, len(p)) for t, v, p in found] ==
          [("RHCP", 1, 4), ("VGCP", 1, 4144), ("AMCP", 1, 2052), ("ADCP", 1, IMAGE_BYTES), ("BDCP", 1, IMAGE_BYTES)],
          "the chunks: %s" % [(t, v, len(p)) for t, v, p in found])
    payload = {t: p for t, v, p in found}
    check(struct.unpack("<I", payload["RHCP"])[0] == 1, "the module version is the one InitLibrary got")

    g = payload["VGCP"]
    globals_ = [value(g[8 * k:8 * k + 8]) for k in range(6)]
    check(globals_[0] == ("bool", False), "master bypass %s" % (globals_[0],))
    check(globals_[1] == ("int", 1), "B is selected: %s" % (globals_[1],))
    check(globals_[2] == ("int", 1) and globals_[3] == ("int", 0), "layout values %s" % globals_[2:4])
    # In host state the clean values' bytes carry the modified flags: A was
    # edited, B not.
    check(globals_[4] == ("bool", True) and globals_[5] == ("bool", False), "modified flags %s" % globals_[4:6])
    check(text(g[48:]) == preset_path, "the last preset path %r" % text(g[48:]))
    check(g[48 + len(preset_path.encode()):] == bytes(4096 - len(preset_path.encode())), "the path's field ends in 0")

    midi_count, = struct.unpack_from("<I", payload["AMCP"], 0)
    check(midi_count == 0 and payload["AMCP"][4:] == bytes(2048), "no MIDI assignments")

    a = image(payload["ADCP"])
    b = image(payload["BDCP"])
    for label, im in (("A", a), ("B", b)):
        check(im["size"] == IMAGE_BYTES and im["version"] == 1 and im["product"] == 3,
              "%s header %s" % (label, (im["size"], im["version"], im["product"])))
        check(im["count"] == 142 and im["order"][-1] == 0xD00, "%s holds %d values" % (label, im["count"]))
        check([r["load"] for r in im["ir"]] == [1, 1] and [r["path"] for r in im["ir"]] == ["", ""],
              "%s IR records %s" % (label, im["ir"]))
        unused = payload["ADCP" if label == "A" else "BDCP"][154 + 12 * im["count"]:3226]
        check(unused == bytes(len(unused)), "%s: the unused entries are 0" % label)
    check(a["name"] == "Default", "A keeps its name: %r" % a["name"])
    check(a["values"][0x201] == ("float", -6.0), "A's output level %s" % (a["values"][0x201],))
    check(b["values"][0x201] == ("float", 0.0), "B's output level %s" % (b["values"][0x201],))
    check(b["values"][0xD00] == ("float", 120.0), "B's tempo %s" % (b["values"][0xD00],))

    plain = open(preset_path, "rb").read()
    p = image(plain)
    check(p["name"] == "Probe" and p["category"] == 3 and p["premium"] == 0, "the saved preset %s" %
          {k: p[k] for k in ("name", "category", "premium")})
    check(p["values"] == b["values"] and p["order"] == b["order"], "the saved preset holds B's values")
    diff = [k for k in range(min(len(plain), IMAGE_BYTES)) if plain[k] != payload["BDCP"][k]]
    check(plain == payload["BDCP"], "the file is B's image (differs at %s)" % diff[:8])
    check(b["name"] == "Probe" and b["category"] == 3, "B took the saved name and category")

    # A store preset made here: the image with its store fields, wrapped.
    store = bytearray(payload["ADCP"])
    struct.pack_into("<III", store, 9, 64123, 1, 1)
    store[22:150] = b"Market".ljust(128, b"\0")
    meta = {"pbn": 64123, "premium": 1, "original": 1}
    for name in ("market.iwv", "market.vorn"):
        path = os.path.join(root, name)
        with open(path, "wb") as f:
            f.write(container(bytes(store), meta))
        got = run(env, "loadpreset", root, path)
        check(got == {"start": 0, "result": 0, "pbn": 64123, "premium": 1, "original": 1, "name": "Market",
                      "level": -6.0}, "%s loads: %s" % (name, got))

    got = run(env, "loadpreset", root, preset_path)
    check(got["result"] == 0 and got["name"] == "Probe" and got["premium"] == 0, "the plain preset loads: %s" % got)

if FAILURES:
    sys.exit(1)
print("processor state: python's struct reader agrees on the state and the preset file; python's store preset loads")
