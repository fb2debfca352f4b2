#!/usr/bin/python3
"""The Base64 codec against coreutils' base64 tool.

Usage: check_base64.py PROBE

For random data of every remainder size: the probe's encoding must equal
`base64 -w0`; decoding the tool's text, and cleaning then decoding its
line-wrapped text (76 columns), must give the data back.
"""
import os
import random
import subprocess
import sys
import tempfile

SIZES = [0, 1, 2, 3, 4, 5, 57, 58, 59, 1000, 65536 + 1]


def main():
    probe = sys.argv[1]
    rng = random.Random(0xB64)
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        data_path = os.path.join(folder, "data.bin")
        text_path = os.path.join(folder, "text.txt")
        out_path = os.path.join(folder, "out.bin")
        for size in SIZES:
            data = rng.randbytes(size)
            with open(data_path, "wb") as f:
                f.write(data)
            want = subprocess.run(["base64", "-w0", data_path], check=True, capture_output=True).stdout
            subprocess.run([probe, "base64", "encode", data_path, out_path], check=True)
            with open(out_path, "rb") as f:
                got = f.read()
            if got != want:
                print(f"FAIL: size {size}: encoding differs from base64 -w0")
                failures += 1
            for mode, options in (("decode", ["-w0"]), ("clean-decode", [])):
                text = subprocess.run(["base64", *options, data_path], check=True, capture_output=True).stdout
                with open(text_path, "wb") as f:
                    f.write(text)
                subprocess.run([probe, "base64", mode, text_path, out_path], check=True)
                with open(out_path, "rb") as f:
                    back = f.read()
                if back != data:
                    print(f"FAIL: size {size}: {mode} of the tool's text gives {len(back)} bytes, not the data")
                    failures += 1
    if not failures:
        print(f"ok: {len(SIZES)} sizes agree with the base64 tool")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
