#!/usr/bin/python3
"""Seeds for the state and preset-image harnesses, written with struct: a
Vorn preset image (a few values, the tempo last, an IR path), the same image
with an old int delay and no tempo, and host states of the five chunks, in
order, reordered with an unknown chunk, and cut short.

Usage: processor_state_seeds.py CORPUS_FOLDER
"""

import os
import struct
import sys


def image(values, path=b"", name=b"Seed", product=3):
    out = bytearray(11530)
    struct.pack_into("<IIBIIIB", out, 0, 11530, 1, product, 0, 0, 0, 0)
    out[22:22 + len(name)] = name
    struct.pack_into("<I", out, 150, len(values))
    for k, (pid, kind, raw) in enumerate(values):
        struct.pack_into("<II4s", out, 154 + 12 * k, pid, kind, raw)
    for at in (3226, 7378):
        struct.pack_into("<i", out, at + 4148, 1)
    out[3226 + 52:3226 + 52 + len(path)] = path
    return bytes(out)


def chunk(tag, payload, version=1):
    return struct.pack("<4sIQ", tag, version, len(payload)) + payload


def f(x):
    return struct.pack("<f", x)


def i(x):
    return struct.pack("<i", x)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    new = image([(0x201, 3, f(-6.0)), (0x3001, 3, f(0.02)), (0xD00, 3, f(120.0))], b"Cabs/tone.wav")
    old = image([(0x201, 3, f(-6.0)), (0x3001, 2, i(2))], b"C:\\x.wav")
    globals_ = bytearray(4144)
    for k, (kind, raw) in enumerate([(1, i(0)), (2, i(1)), (2, i(1)), (2, i(0)), (1, i(1)), (1, i(0))]):
        struct.pack_into("<I4s", globals_, 8 * k, kind, raw)
    globals_[48:52] = b"a.iwv"[:4]
    midi = struct.pack("<I", 1) + struct.pack("<IB3x", 0x201, 7) + bytes(8 * 255)
    parts = [chunk(b"RHCP", i(0x01000000)), chunk(b"VGCP", bytes(globals_)), chunk(b"AMCP", midi),
             chunk(b"ADCP", new), chunk(b"BDCP", old)]
    seeds = {
        "image": new,
        "image-old": old,
        "state": b"".join(parts),
        "state-reordered": parts[4] + chunk(b"ZZZZ", b"\xee" * 7) + parts[1] + parts[0] + parts[3],
        "state-short": b"".join(parts)[:4200],
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


main()
