#!/usr/bin/python3
"""QvDigest against md5sum, sha1sum and sha256sum.

Usage: check_digest.py PROBE
"""
import os
import random
import subprocess
import sys
import tempfile

SIZES = [0, 1, 55, 56, 64, 511, 512, 513, 1000, 100000]
TOOLS = {"md5": "md5sum", "sha1": "sha1sum", "sha256": "sha256sum"}


def main():
    probe = sys.argv[1]
    rng = random.Random(0xD16E57)
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "data.bin")
        for size in SIZES:
            with open(path, "wb") as f:
                f.write(rng.randbytes(size))
            for name, tool in TOOLS.items():
                want = subprocess.run([tool, path], check=True, capture_output=True, text=True).stdout.split()[0]
                got = subprocess.run([probe, "digest", name, path], check=True, capture_output=True,
                                     text=True).stdout.strip()
                if got != want:
                    print(f"FAIL: {name} of {size} bytes: probe {got}, {tool} {want}")
                    failures += 1
    if not failures:
        print(f"ok: {len(SIZES)} sizes agree with {', '.join(TOOLS.values())}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
