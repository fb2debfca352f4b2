#!/usr/bin/python3
"""Cross-checks the parameter display formatters against python's own
%-formatting: for each formatter and unit, 10,000 values (random over the
ranges the formatters meet, and the values on either side of every
threshold and rounding boundary) go through the probe, and every text must
equal what python prints for the formatter's rule, with whole numbers
rounded half away from zero (decimal.ROUND_HALF_UP on the exact binary
value).

Usage: check_param_formatters.py PROBE
"""

import decimal
import random
import subprocess
import sys

PROBE = sys.argv[1]
COUNT = 10000


def half_away(x):
    return int(decimal.Decimal(x).to_integral_value(rounding=decimal.ROUND_HALF_UP))


def decibel(x, unit):
    return "0 %s" % unit if abs(x) < 0.05 else "%+.1f %s" % (x, unit)


def frequency(x, unit):
    if x < 1000:
        return "%d %s" % (half_away(x), unit)
    return "%.1f %s" % (x / 1000.0, "k" + unit if unit.startswith("Hz") else unit)


def frequency_or_off(x, unit):
    return "Off" if x < 20 or x > 20000 else frequency(x, unit)


def pan(x, unit):
    if abs(x) < 0.05:
        return "C"
    return "%s %d %s" % ("L" if x < 0 else "R", half_away(abs(x)), unit)


def integer(x, unit):
    return "%d %s" % (half_away(x), unit)


def integer_or_off(x, unit):
    return "Off" if half_away(x) == 0 else integer(x, unit)


# formatter name, python rule, units, where its thresholds and boundaries lie
FORMATTERS = [
    ("decibel", decibel, ["dB", ""], [0.05, -0.05, 0.0, 0.25, -6.05, 12.35]),
    ("frequency", frequency, ["Hz", "ms"], [1000.0, 999.5, 110.5, 2050.0, 20000.0]),
    ("frequencyOrOff", frequency_or_off, ["Hz"], [20.0, 20000.0, 19.9, 1000.0, 999.5, 5250.0]),
    ("pan", pan, ["%", ""], [0.05, -0.05, 37.5, -37.5, 0.5, -0.5, 100.0]),
    ("integer", integer, ["ms", ""], [0.5, -0.5, 2.5, 1499.5, -80.5]),
    ("integerOrOff", integer_or_off, ["ms"], [0.5, -0.5, 0.49999999999999994, 1.5]),
]


def values(rng, edges):
    out = []
    for e in edges:
        out += [e, float.fromhex(e.hex()), e + e * 2 ** -52 if e else 2 ** -1074, e - e * 2 ** -52 if e else -2 ** -1074]
        out += [e + 1e-9, e - 1e-9]
    while len(out) < COUNT:
        pick = rng.random()
        if pick < 0.3:
            out.append(rng.uniform(-150.0, 150.0))
        elif pick < 0.6:
            out.append(rng.uniform(0.0, 25000.0))
        elif pick < 0.8:
            out.append(round(rng.uniform(-2000.0, 2000.0) * 20) / 20.0)  # steps of 0.05
        else:
            out.append(round(rng.uniform(-30000.0, 30000.0) * 2) / 2.0)  # halves
    return out[:COUNT]


def main():
    rng = random.Random(3105)
    failures = 0
    checks = 0
    for name, rule, units, edges in FORMATTERS:
        xs = values(rng, edges)
        text = "".join(x.hex() + "\n" for x in xs)
        for unit in units:
            result = subprocess.run([PROBE, "format", name, unit or "-"], input=text, capture_output=True, text=True,
                                    check=True)
            got = result.stdout.split("\n")[:-1]
            if len(got) != len(xs):
                print("FAIL: %s %r: %d texts for %d values" % (name, unit, len(got), len(xs)))
                failures += 1
                continue
            for x, ours in zip(xs, got):
                checks += 1
                want = rule(x, unit)
                if ours != want:
                    failures += 1
                    if failures < 20:
                        print("FAIL: %s(%r, %r): ours %r, python %r" % (name, x, unit, ours, want))
    print("%d texts compared, %d differ" % (checks, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
