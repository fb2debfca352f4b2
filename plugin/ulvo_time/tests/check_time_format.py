"""The decay-time formatter against a reference written from its rules:
python's % formatting for the three-decimal form and decimal's
ROUND_HALF_UP (half away from zero) for the whole numbers, over seeded
values that crowd the 1, 10 and 45 second edges."""
import random
import subprocess
import sys
from decimal import Decimal, ROUND_HALF_UP

INT_MIN, INT_MAX = -2**31, 2**31 - 1


def whole(x):
    n = int(Decimal(x).quantize(Decimal(1), rounding=ROUND_HALF_UP))
    return max(INT_MIN, min(INT_MAX, n))


def expected(value, unit):
    if value > 45.0:
        return "inf"
    if value < 1.0:
        shown = "ms" if unit.startswith("s") else unit
        return "%d %s" % (whole(value * 1000.0), shown)
    if value < 10.0:
        return "%.3f %s" % (value, unit)
    return "%d %s" % (whole(value), unit)


def values(rng, count):
    edges = [0.0, 0.0005, 0.9995, 1.0, 9.9995, 10.0, 44.5, 45.0]
    out = []
    for _ in range(count):
        pick = rng.random()
        if pick < 0.4:
            out.append(rng.uniform(-1.0, 60.0))
        elif pick < 0.9:
            out.append(rng.choice(edges) + rng.uniform(-1e-3, 1e-3))
        else:
            out.append(rng.uniform(-1e12, 1e12))
    return out


def main():
    probe = sys.argv[1]
    rng = random.Random(20270101)
    units = ["s", "sec", "x", "ms", ""]
    exact = [0.25, 2.5, 12.4, 50.0, 45.0, 45.01, 0.9996, 1.0, 9.9996, 10.0, 0.5, -0.0005, 12.5, -1e12]
    cases = [(v, "s") for v in exact] + [(v, rng.choice(units)) for v in values(rng, 10000)]
    lines = "".join("%s %s\n" % (v.hex(), u or "-") for v, u in cases)
    got = subprocess.run([probe, "format"], input=lines, capture_output=True, text=True, check=True).stdout
    texts = got.split("\n")[:-1]
    assert len(texts) == len(cases), (len(texts), len(cases))
    bad = [(v, u, t, expected(v, u)) for (v, u), t in zip(cases, texts) if t != expected(v, u)]
    for b in bad[:10]:
        print("value %r unit %r: got %r, expected %r" % b)
    if bad:
        sys.exit("%d of %d texts differ" % (len(bad), len(cases)))
    print("%d texts agree" % len(cases))


main()
