#!/usr/bin/python3
"""QvCrc32 against python's zlib.crc32 on random files of awkward sizes.

Usage: check_crc32.py PROBE
"""
import os
import random
import subprocess
import sys
import tempfile
import zlib

SIZES = [0, 1, 2, 3, 9, 4095, 65537, 1 << 20]


def main():
    probe = sys.argv[1]
    rng = random.Random(0x5EED0C)
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for size in SIZES:
            data = b"123456789" if size == 9 else rng.randbytes(size)
            path = os.path.join(folder, f"data-{size}.bin")
            with open(path, "wb") as out:
                out.write(data)
            got = subprocess.run([probe, "crc32", path], check=True, capture_output=True, text=True).stdout.strip()
            want = f"{zlib.crc32(data):08x}"
            if got != want:
                print(f"FAIL: size {size}: probe {got}, zlib {want}")
                failures += 1
    if not failures:
        print(f"ok: {len(SIZES)} sizes agree with zlib.crc32")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
