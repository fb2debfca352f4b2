"""The toolkit's 31 easing curves against the formulas, computed with math.

Usage: check_easing.py PROBE

The probe's "easing" command prints every curve at x = 0, 0.01, ..., 1.
Each value must match the formula below within 1e-12: the rounded
constants (3.14159, 6.28318, 1.70158, 2.5949095) are the curves' own.
"""
import math
import subprocess
import sys

PI = 3.14159
TWO_PI = 6.28318


def bounce(x):
    if x < 4 / 11:
        return 7.5625 * x * x
    if x < 8 / 11:
        return 7.5625 * (x - 6 / 11) ** 2 + 0.75
    if x < 10 / 11:
        return 7.5625 * (x - 9 / 11) ** 2 + 0.9375
    return 7.5625 * (x - 21 / 22) ** 2 + 0.984375


def in_out(first, second):
    def curve(x):
        t = 2 * x
        return first(t) if t < 1 else second(t)
    return curve


def clamped(low, high, formula):
    """0 at or below low, 1 at or above high (None: no such end)."""
    def curve(x):
        if low is not None and x <= low:
            return 0.0
        if high is not None and x >= high:
            return 1.0
        return formula(x)
    return curve


def elastic_in_out(x):
    a = 2 * x - 1
    s = math.sin((a - 0.1125) * TWO_PI / 0.45)
    if 2 * x < 1:
        return -0.5 * s * 2 ** (10 * a)
    return 0.5 * s * 2 ** (-10 * a) + 1


CURVES = [
    lambda x: x,
    lambda x: x * x,
    lambda x: -x * (x - 2),
    in_out(lambda t: 0.5 * t * t, lambda t: -0.5 * ((t - 1) * (t - 3) - 1)),
    lambda x: x ** 3,
    lambda x: (x - 1) ** 3 + 1,
    in_out(lambda t: 0.5 * t ** 3, lambda t: 0.5 * ((t - 2) ** 3 + 2)),
    lambda x: x ** 4,
    lambda x: -((x - 1) ** 4 - 1),
    in_out(lambda t: 0.5 * t ** 4, lambda t: -0.5 * ((t - 2) ** 4 - 2)),
    lambda x: x ** 5,
    lambda x: (x - 1) ** 5 + 1,
    in_out(lambda t: 0.5 * t ** 5, lambda t: 0.5 * ((t - 2) ** 5 + 2)),
    lambda x: 1 - math.cos(x * PI * 0.5),
    lambda x: math.sin(x * PI * 0.5),
    lambda x: -0.5 * (math.cos(x * PI) - 1),
    clamped(0.00001, None, lambda x: 2 ** (10 * (x - 1))),
    clamped(None, 0.99999, lambda x: 1 - 2 ** (-10 * x)),
    clamped(0.00001, 0.99999, in_out(lambda t: 0.5 * 2 ** (10 * (t - 1)), lambda t: 0.5 * (2 - 2 ** (-10 * (t - 1))))),
    clamped(None, 0.99999, lambda x: 1 - math.sqrt(1 - x * x)),
    clamped(None, 0.99999, lambda x: math.sqrt(1 - (x - 1) ** 2)),
    in_out(lambda t: -0.5 * (math.sqrt(1 - t * t) - 1), lambda t: 0.5 * (math.sqrt(1 - (t - 2) ** 2) + 1)),
    clamped(0.00001, 0.99999, lambda x: -(math.sin((x - 1 - 0.075) * TWO_PI / 0.3) * 2 ** (10 * (x - 1)))),
    clamped(0.00001, 0.99999, lambda x: math.sin((x - 0.075) * TWO_PI / 0.3) * 2 ** (-10 * x) + 1),
    clamped(0.00001, 0.99999, elastic_in_out),
    lambda x: (2.70158 * x - 1.70158) * x * x,
    lambda x: (2.70158 * (x - 1) + 1.70158) * (x - 1) ** 2 + 1,
    in_out(lambda t: 0.5 * (3.5949095 * t - 2.5949095) * t * t,
           lambda t: 0.5 * ((3.5949095 * (t - 2) + 2.5949095) * (t - 2) ** 2 + 2)),
    lambda x: 1 - bounce(1 - x),
    bounce,
    lambda x: 0.5 * (1 - bounce(1 - 2 * x)) if x < 0.5 else 0.5 * bounce(2 * x - 1) + 0.5,
]


def main():
    out = subprocess.run([sys.argv[1], 'easing'], check=True, capture_output=True, text=True).stdout
    seen = {}
    worst = 0.0
    for line in out.splitlines():
        curve, x, value = line.split()
        curve, x, value = int(curve), float(x), float(value)
        expected = CURVES[curve](x)
        worst = max(worst, abs(value - expected))
        if abs(value - expected) > 1e-12:
            sys.exit(f'curve {curve} at {x}: {value!r}, the formula gives {expected!r}')
        seen[curve] = seen.get(curve, 0) + 1
    if seen != {curve: 101 for curve in range(31)}:
        sys.exit(f'expected 31 curves of 101 points, got {seen}')
    print(f'31 curves x 101 points; largest difference {worst:.3g}')


if __name__ == '__main__':
    main()
