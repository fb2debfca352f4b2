"""The display types' curves and texts against python's math and decimal.

Usage: check_display_sweep.py PROBE

The probe's "sweep" prints, for every float display type over an engine
range, int positions v in lo..hi with the position curve's engine value,
the display curve's value (a float, as widgets hold it) and the texts with
and without units. Each engine value must be the curve's formula computed
with math within 1e-6; each display value the float of the same formula
over the display range; each text python's % formatting of the display
value after decimal's ROUND_HALF_UP to the printed places.
"""
import math
import subprocess
import sys
from decimal import ROUND_HALF_UP, Decimal

import numpy as np

F = {0: 1, 1: 1, 2: 1, 3: 1, 4: 1, 5: 1, 6: 1, 7: 1, 8: 1, 9: 1000, 10: 1000, 11: 1000, 12: 10, 13: 1,
     14: 100, 15: 200, 16: 1, 17: 1000}
CURVE = {3: 'db50', 4: 'db30', 5: 'power', 6: 'db20', 7: 'oct30'}


def f32(x):
    return float(np.float32(x))


def curve(kind, v, lo, hi, ymin, ymax):
    frac = 0.0 if hi == lo else (v - lo) / (hi - lo)
    if kind == 'linear':
        return frac * (ymax - ymin) + ymin
    if frac <= 0.0:
        return ymin
    y = {'db50': lambda: 50 * math.log10(frac) + 6, 'db30': lambda: 30 * math.log10(frac) + 6,
         'db20': lambda: 20 * math.log10(frac) + 3, 'oct30': lambda: 30 * math.log2(frac) + 18,
         'power': lambda: 45 * frac ** 3.2 + 0.1}[kind]()
    return min(max(y, ymin), ymax)


def rounded(x, places):
    q = Decimal(x).quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)
    return abs(q) if q == 0 else q  # no "-0"


def fixed(x, places):
    q = rounded(x, places)
    return '%d' % q if places == 0 else '%.*f' % (places, q)


def decibels(x, units):
    unit = ' dB' if units else ''
    if abs(x) <= 0.05:
        return '0' + unit
    return '%+.1f' % rounded(x, 1) + unit


def text(kind, x, units):
    def unit(u):
        return u if units else ''
    if kind == 0:
        return ''
    if kind in (1, 3, 4, 6):
        return decibels(x, units)
    if kind in (2, 7):
        return fixed(x, 0) + unit(' dB') if x <= f32(-99.9) else decibels(x, units)
    if kind in (5, 17):
        ms = x * 1000.0
        if ms > 45000:
            return 'inf'
        if ms < 1000:
            return fixed(ms, 0) + unit(' ms')
        return fixed(x, 2 if ms < 10000 else 0) + unit(' s')
    if kind == 8:
        if x < 20 or x > 20000:
            return 'Off'
        if not units:
            return fixed(x, 0)
        return fixed(x, 0) + ' Hz' if x < 1000 else fixed(x / 1000.0, 1) + ' kHz'
    if kind == 9:
        return fixed(x, 0) + unit(' ms')
    if kind == 10:
        return 'Off' if units and rounded(x, 0) == 0 else fixed(x, 0) + unit(' ms')
    if kind == 11:
        return fixed(x, 1) + unit(' ms')
    if kind == 12:
        return fixed(x, 1)
    if kind == 13:
        return fixed(x, 1) + unit(' Hz')
    if kind == 14:
        return fixed(x, 0) + unit(' %')
    if kind == 15:
        off = x - 100.0
        if abs(off) <= 0.05:
            return 'C'
        return ('L ' if off < 0 else 'R ') + fixed(abs(off), 0) + unit(' %')
    if kind == 16:
        return fixed(x, 1) + unit(' "')
    raise ValueError(kind)


def main():
    out = subprocess.run([sys.argv[1], 'sweep', '400'], check=True, capture_output=True, text=True).stdout
    failures = []
    seen = set()
    lines = out.splitlines()
    for line in lines:
        fields = line.split("\t")
        kind, lo, hi = int(fields[0]), int(fields[1]), int(fields[2])
        ymin, ymax = float(fields[3]), float(fields[4])
        e, v, engine, display = int(fields[5]), int(fields[6]), float(fields[7]), f32(float(fields[8]))
        shown, bare = fields[9], fields[10]
        seen.add(kind)
        name = CURVE.get(kind, 'linear')
        want = curve(name, v, lo, hi, ymin, ymax)
        if abs(engine - want) > 1e-6 * max(1.0, abs(want)):
            failures.append(f'{line}: engine {engine!r}, math {want!r}')
        dmin, dmax = f32(np.float32(F[kind]) * np.float32(ymin)), f32(np.float32(F[kind]) * np.float32(ymax))
        want_display = f32(curve(name, v, lo, hi, dmin, dmax))
        if display != want_display:
            failures.append(f'{line}: display {display!r}, math {want_display!r}')
        for units, got in ((True, shown), (False, bare)):
            expected = text(kind, display, units)
            if got != expected:
                failures.append(f'{line}: {"units" if units else "bare"} {got!r}, python {expected!r}')
        if kind == 8 and e != (10 if ymax > 1000 else 100):
            failures.append(f'{line}: fine divisor {e}')
    missing = set(F) - seen
    if missing:
        failures.append(f'types not swept: {sorted(missing)}')
    for f in failures[:30]:
        print(f)
    print(f'{len(lines)} positions, {len(failures)} failures')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
