"""Copies files through the engine's streams and compares them with cmp.

argv[1]: the probe program. Each source file is copied with the stdio reader
and with the page-buffered reader, both writing through a page-buffered
stream; cmp must find the copies equal to their sources.
"""

import os
import subprocess
import sys
import tempfile

PAGE = 4096


def random_file(path, size):
    with open("/dev/urandom", "rb") as src, open(path, "wb") as dst:
        left = size
        while left:
            chunk = src.read(min(left, 1 << 20))
            dst.write(chunk)
            left -= len(chunk)


def main():
    probe = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory(prefix="iw_stream_copy_") as tmp:
        sources = {
            "big": 3 * 1024 * 1024 + 1237,
            "empty": 0,
            "one_page": PAGE,
            "page_and_a_byte": PAGE + 1,
        }
        for name, size in sources.items():
            src = os.path.join(tmp, name)
            random_file(src, size)
            for mode in ("stdio", "page"):
                dst = os.path.join(tmp, f"{name}.{mode}.copy")
                run = subprocess.run([probe, "copy", src, dst, mode], capture_output=True, text=True)
                if run.returncode != 0:
                    failures.append(f"{name} {mode}: probe exited {run.returncode}: {run.stderr.strip()}")
                    continue
                same = subprocess.run(["cmp", src, dst], capture_output=True, text=True)
                if same.returncode != 0:
                    failures.append(f"{name} {mode}: cmp: {same.stdout.strip()} {same.stderr.strip()}")
                else:
                    print(f"ok {name} ({size} bytes) via {mode}")

        # cmp must be able to tell: a copy with one byte changed differs.
        changed = os.path.join(tmp, "big.stdio.copy")
        with open(changed, "r+b") as f:
            f.seek(PAGE + 3)
            byte = f.read(1)
            f.seek(PAGE + 3)
            f.write(bytes([byte[0] ^ 0xFF]))
        if subprocess.run(["cmp", "-s", os.path.join(tmp, "big"), changed]).returncode == 0:
            failures.append("cmp did not notice a changed byte")

        missing = subprocess.run([probe, "copy", os.path.join(tmp, "missing"), os.path.join(tmp, "out")],
                                 capture_output=True, text=True)
        if missing.returncode == 0:
            failures.append("copying a missing file reported success")

    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
