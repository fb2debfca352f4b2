#!/usr/bin/python3
"""Writes small asset containers into the folder given, as seeds for the
container fuzz target: plain and compressed, with and without meta, a
market preset of a short image, and an impulse-response container.

Usage: asset_container_seeds.py FOLDER
"""

import base64
import hashlib
import json
import os
import struct
import sys
import zlib


def container(schema, version, meta, payload, compress):
    doc = {"schema": schema, "version": version, "md5": hashlib.md5(payload).hexdigest(), "size": len(payload),
           "encoding": "Base64"}
    stored = payload
    if compress:
        stored = zlib.compress(payload, 9)
        doc["compression"] = {"type": "zlib", "decompressed_size": len(payload), "crc32": zlib.crc32(payload)}
    doc["encoded_data"] = base64.b64encode(stored).decode("ascii")
    if meta is not None:
        doc["meta"] = meta
    return json.dumps(doc, indent=1).encode()


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    image = struct.pack("<IIBIII", 11530, 1, 3, 64000, 1, 1) + bytes(range(64))
    seeds = {
        "plain.json": container("Ironwake:Kesh", 2, {"name": "a"}, b"hello, container", False),
        "zlib.json": container("Ironwake:Ulvo", 1, None, b"abc" * 40, True),
        "market.json": container("Ironwake:Vorn", 1, {"pbn": 64000, "premium": 1, "original": 1}, image, True),
        "ir.json": container("QvImpulseResponse", 1, {"uuid": "x"}, bytes(48), False),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
