"""Checks the engine's CRC-32 against zlib's on random files of awkward sizes.

Usage: check_crc32.py PROBE, where PROBE is the torsacore_runtime_probe
executable.
"""

import os
import random
import subprocess
import sys
import tempfile
import zlib

SIZES = [0, 1, 4095, 65537, 1 << 20]


def main() -> int:
    probe = sys.argv[1]
    rng = random.Random(0x1F2E3D4C)
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for size in SIZES:
            data = rng.randbytes(size)
            path = os.path.join(folder, f"data-{size}.bin")
            with open(path, "wb") as out:
                out.write(data)
            result = subprocess.run([probe, "crc32", path], capture_output=True, text=True, check=False)
            if result.returncode != 0:
                print(f"size {size}: probe failed ({result.returncode}): {result.stderr.strip()}")
                failures += 1
                continue
            got = result.stdout.strip()
            want = f"{zlib.crc32(data):08x}"
            status = "ok" if got == want else "MISMATCH"
            print(f"size {size}: probe {got}, zlib {want}: {status}")
            failures += got != want
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
