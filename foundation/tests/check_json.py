#!/usr/bin/python3
"""The JSON bridge against Python's json module.

Usage: check_json.py PROBE

Random documents written by json.dumps (compact, indented, ASCII-escaped or
raw UTF-8) go through the probe, which reads them into variants and writes
them styled. Python's json must load every written text, and the values must
be what the variant mapping gives: integers that fit 32 bits unchanged, every
other number narrowed to a 32-bit float and printed with six digits.
"""
import json
import os
import random
import struct
import subprocess
import sys
import tempfile


def expected(value):
    """The value as it comes back through a variant."""
    if isinstance(value, bool) or value is None or isinstance(value, str):
        return value
    if isinstance(value, int) and -2**31 <= value < 2**32:
        return value
    if isinstance(value, (int, float)):
        narrowed = struct.unpack("<f", struct.pack("<f", float(value)))[0]
        return float(f"{narrowed:.6g}")
    if isinstance(value, list):
        return [expected(v) for v in value]
    return {k: expected(v) for k, v in value.items()}


def same(a, b):
    """Equal values of equal JSON kinds: 1 and 1.0 differ here."""
    if type(a) is not type(b):
        return False
    if isinstance(a, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    return a == b


def random_text(rng):
    alphabet = "abcXYZ 019_-/\\\"\n\t\x01\x1f\u00e9\u20ac\U0001F3B8"
    return "".join(rng.choice(alphabet) for _ in range(rng.randint(0, 12)))


def random_number(rng):
    kind = rng.randint(0, 5)
    if kind == 0:
        return rng.randint(-2**31, 2**31 - 1)
    if kind == 1:
        return rng.randint(2**31, 2**32 - 1)
    if kind == 2:
        return rng.choice([2**32, -2**31 - 1, 2**40, -2**40])
    if kind == 3:
        return rng.uniform(-1e6, 1e6)
    if kind == 4:
        return rng.choice([0.0, 1.0, 440.0, 0.1, 1e-7, 123456.0, 1.5, -2.25, 3e38])
    return rng.uniform(-1, 1) * 10 ** rng.randint(-20, 20)


def random_value(rng, depth):
    kind = rng.randint(0, 9 if depth < 4 else 5)
    if kind == 0:
        return None
    if kind == 1:
        return rng.random() < 0.5
    if kind in (2, 3):
        return random_number(rng)
    if kind in (4, 5):
        return random_text(rng)
    if kind in (6, 7):
        return [random_value(rng, depth + 1) for _ in range(rng.randint(0, 30))]
    return {random_text(rng): random_value(rng, depth + 1) for _ in range(rng.randint(0, 8))}


def main():
    probe = sys.argv[1]
    rng = random.Random(0x150)
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        in_path = os.path.join(folder, "in.json")
        out_path = os.path.join(folder, "out.json")
        for n in range(300):
            doc = {random_text(rng): random_value(rng, 0) for _ in range(rng.randint(0, 10))}
            if n % 10 == 0:
                doc = random_value(rng, 0)
            style = n % 4
            if style == 0:
                text = json.dumps(doc)
            elif style == 1:
                text = json.dumps(doc, indent=2, ensure_ascii=False)
            elif style == 2:
                text = json.dumps(doc, separators=(",", ":"), ensure_ascii=False)
            else:
                text = json.dumps(doc, indent="\t", sort_keys=True)
            with open(in_path, "w", encoding="utf-8") as f:
                f.write(text)
            result = subprocess.run([probe, "json", "restyle", in_path, out_path])
            if result.returncode != 0:
                print(f"FAIL: document {n}: probe exit {result.returncode} for {text[:200]!r}")
                failures += 1
                continue
            with open(out_path, "rb") as f:
                written = f.read()
            try:
                back = json.loads(written.decode("utf-8"))
            except ValueError as error:
                print(f"FAIL: document {n}: python cannot load our text ({error}): {written[:200]!r}")
                failures += 1
                continue
            if not same(back, expected(doc)):
                print(f"FAIL: document {n}: values differ\n  in:  {text[:300]!r}\n  out: {written[:300]!r}")
                failures += 1
            if not written.endswith(b"\n"):
                print(f"FAIL: document {n}: no final newline")
                failures += 1
    if failures:
        print(f"{failures} failures")
        return 1
    print("json: 300 documents round-trip through python")
    return 0


if __name__ == "__main__":
    sys.exit(main())
