#!/usr/bin/python3
"""Cross-checks our asset containers and market presets against python's
json, base64, zlib and hashlib: containers python writes (compressed and
not) read with their payload, schema, version and meta; containers we write
decode in python with the same payload, MD5, size and CRC-32; a market
preset python makes of an 11,530-byte preset image loads with its store
fields written into the image, and one we save decodes in python.

Usage: check_asset_containers.py PROBE
"""

import base64
import hashlib
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

import numpy as np

PROBE = sys.argv[1]
FAILURES = []
CHECKS = [0]
IMAGE_SIZE = 11530


def check(ok, what):
    CHECKS[0] += 1
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def run(*args):
    return json.loads(subprocess.run([PROBE] + list(args), check=True, capture_output=True, text=True).stdout)


def python_container(schema, version, meta, payload, compress, line_length=None, crc=True):
    doc = {"schema": schema, "version": version, "md5": hashlib.md5(payload).hexdigest(), "size": len(payload),
           "encoding": "Base64"}
    stored = payload
    if compress:
        stored = zlib.compress(payload, 9)
        doc["compression"] = {"type": "zlib", "decompressed_size": len(payload),
                              "crc32": zlib.crc32(payload) if crc else 0}
    text = base64.b64encode(stored).decode("ascii")
    if line_length:
        text = "\n".join(text[i:i + line_length] for i in range(0, len(text), line_length))
    doc["encoded_data"] = text
    if meta is not None:
        doc["meta"] = meta
    return json.dumps(doc, indent=2).encode("utf-8")


def decode_ours(text):
    doc = json.loads(text)
    stored = base64.b64decode(doc["encoded_data"], validate=True)
    compression = doc.get("compression")
    plain = zlib.decompress(stored) if compression else stored
    return doc, stored, plain


def preset_image(rng, product, pbn, premium, original):
    image = bytearray(rng.integers(0, 256, IMAGE_SIZE, dtype=np.uint8).tobytes())
    struct.pack_into("<IIBIII", image, 0, IMAGE_SIZE, 1, product, pbn, premium, original)
    return bytes(image)


def main():
    rng = np.random.default_rng(38)
    with tempfile.TemporaryDirectory() as tmp:
        def at(name):
            return os.path.join(tmp, name)

        def put(name, data):
            with open(at(name), "wb") as f:
                f.write(data)
            return at(name)

        def get(name):
            with open(at(name), "rb") as f:
                return f.read()

        # Containers python writes, read by us.
        payloads = {"empty": b"", "three": b"abc", "noise": rng.integers(0, 256, 5000, dtype=np.uint8).tobytes(),
                    "zeros": bytes(200000)}
        meta = {"name": "Spring hall", "pbn": 65000, "flags": {"a": 1}}
        for label, payload in payloads.items():
            for compress in (False, True):
                for line_length in (None, 76):
                    what = f"python {label} {'zlib' if compress else 'plain'}{' wrapped' if line_length else ''}"
                    path = put("in.json", python_container("Ironwake:Vorn", 7, meta, payload, compress, line_length))
                    info = run("read", path, at("payload.bin"), at("meta.json"))
                    check(info == {"result": 0, "schema": "Ironwake:Vorn", "version": 7}, f"{what}: {info}")
                    check(get("payload.bin") == payload, f"{what}: payload differs")
                    check(json.loads(get("meta.json")) == meta, f"{what}: meta {get('meta.json')!r}")
        no_crc = put("nocrc.json", python_container("s", 1, None, b"payload", True, crc=False))
        info = run("read", no_crc, at("payload.bin"), at("meta.json"))
        check(info["result"] == 0 and get("payload.bin") == b"payload" and get("meta.json") == b"null",
              f"python crc32 0: {info}")

        # Containers we write, decoded by python.
        for label, payload in payloads.items():
            for compress in (False, True):
                what = f"ours {label} {'zlib' if compress else 'plain'}"
                put("payload.bin", payload)
                put("meta.json", json.dumps(meta).encode())
                subprocess.run([PROBE, "write", "Ironwake:Kesh", "3", at("meta.json"), at("payload.bin"), at("out.json"),
                                "compress" if compress else "plain"], check=True)
                doc, stored, plain = decode_ours(get("out.json"))
                check(plain == payload, f"{what}: python's payload differs")
                check(doc["md5"] == hashlib.md5(payload).hexdigest(), f"{what}: md5 {doc['md5']}")
                check(doc["size"] == len(payload), f"{what}: size {doc['size']}")
                check(doc["encoding"] == "Base64" and doc["schema"] == "Ironwake:Kesh" and doc["version"] == 3,
                      f"{what}: header {doc['schema']} {doc['version']}")
                check(doc.get("meta") == meta, f"{what}: meta {doc.get('meta')}")
                if compress:
                    c = doc["compression"]
                    check(c["type"] == "zlib" and c["decompressed_size"] == len(payload) and
                          c["crc32"] == zlib.crc32(payload), f"{what}: compression {c}")
                else:
                    check("compression" not in doc, f"{what}: compression written")

        # A market preset python makes, loaded by us.
        image = preset_image(rng, 3, 0, 0, 0)
        for store, expected in (((65000, 1, 1), (1, 65000, 1)), ((80000, 1, 1), (0, 0, 0)),
                                ((70000, 1, 3), (1, 70000, 0))):
            what = f"python market preset {store}"
            meta = {"pbn": store[0], "premium": store[1], "original": store[2]}
            path = put("preset.iwv", python_container("Ironwake:Vorn", 1, meta, image, True))
            info = run("market-load", path, at("image.bin"))
            check(info == {"result": 0, "schema": "Ironwake:Vorn", "premium": expected[0], "pbn": expected[1],
                           "original": expected[2]}, f"{what}: {info}")
            loaded = get("image.bin")
            pbn, premium, original = struct.unpack_from("<III", loaded, 9)
            check((premium, pbn, original) == expected, f"{what}: image fields {(premium, pbn, original)}")
            check(len(loaded) == IMAGE_SIZE and loaded[:9] == image[:9] and loaded[21:] == image[21:],
                  f"{what}: image changed beyond its fields")
            info = run("market-info", path)
            check((info["result"], info["premium"], info["pbn"]) == (0, expected[0], expected[1]), f"{what}: info {info}")

        # A market preset we save, decoded by python.
        image = preset_image(rng, 2, 64123, 1, 1)
        result = run("market-save", put("image.bin", image), at("saved.iwu"))
        check(result == {"result": 0}, f"market save: {result}")
        doc, _, plain = decode_ours(get("saved.iwu"))
        check(doc["schema"] == "Ironwake:Ulvo" and doc["version"] == 1, f"market save: header {doc['schema']}")
        check(doc["meta"] == {"pbn": 64123, "premium": 1, "original": 1}, f"market save: meta {doc['meta']}")
        check("compression" in doc and plain == image, "market save: payload differs from the image")
        result = run("market-save", put("plain.bin", preset_image(rng, 3, 0, 0, 0)), at("never.iwv"))
        check(result == {"result": -3} and not os.path.exists(at("never.iwv")), f"market save of no store preset: {result}")

    if FAILURES:
        print(f"{len(FAILURES)} failure(s)")
        return 1
    print(f"all {CHECKS[0]} asset container checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
