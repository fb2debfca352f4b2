#!/usr/bin/python3
"""The tap-tempo estimator against an exact reference.

Usage: check_tap_tempo.py PROBE

Python makes 200 seeded series of tap times: steady tempi with jitter,
outlying taps, pauses around four seconds, taps in the same millisecond and
series across the 32-bit clock's wrap. It works out, with exact fractions,
what the estimator must answer for every tap: the first tap only takes the
time; an interval of 0, above 4000 ms, or (with intervals held) whose own
tempo lies 20 BPM or more from the current one answers 0 and drops the held
intervals; otherwise the last three intervals are averaged, held to 20..240
and kept as a 32-bit float. The probe's answers must be those floats.
"""
import random
import struct
import subprocess
import sys
from fractions import Fraction

MINIMUM, MAXIMUM, CAPACITY, LONGEST = 20, 240, 3, 4000


def f32(value):
    """value (a Fraction) rounded to the nearest double, then float."""
    return struct.unpack("<f", struct.pack("<f", float(value)))[0]


def reference(times):
    tempo, held, last, answers = 0.0, [], None, []
    for t in times:
        previous, last = last, t
        if previous is None:
            answers.append(0.0)
            continue
        interval = (t - previous) % 2**32
        if interval == 0 or interval > LONGEST or (held and abs(Fraction(tempo) - Fraction(60000, interval)) >= 20):
            held = []
            answers.append(0.0)
            continue
        held = (held + [interval])[-CAPACITY:]
        average = Fraction(len(held) * 60000, sum(held))
        tempo = f32(min(Fraction(MAXIMUM), max(Fraction(MINIMUM), average)))
        answers.append(tempo)
    return answers


def series(rng):
    start = rng.choice([rng.randrange(1, 10**6), 2**32 - rng.randrange(1, 20000)])
    base = rng.choice([rng.randrange(100, 4100), rng.randrange(240, 1000)])
    times, t = [start], start
    for _ in range(rng.randrange(2, 40)):
        roll = rng.random()
        if roll < 0.06:
            step = 0
        elif roll < 0.12:
            step = rng.choice([3999, 4000, 4001, 4002, rng.randrange(4001, 20000)])
        elif roll < 0.25:
            step = max(1, int(base * rng.uniform(0.5, 1.6)))
        elif roll < 0.3:
            base = rng.randrange(100, 4100)
            step = base
        else:
            step = max(1, base + rng.randrange(-base // 12 - 1, base // 12 + 2))
        t = (t + step) % 2**32
        times.append(t)
    return times


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    rng = random.Random(9512)
    all_series = [series(rng) for _ in range(200)]
    text = "".join(" ".join(str(t) for t in s) + "\n" for s in all_series)
    run = subprocess.run([sys.argv[1], "series"], input=text, capture_output=True, text=True, check=True)
    lines = run.stdout.splitlines()
    if len(lines) != len(all_series):
        print(f"FAIL: {len(lines)} answers for {len(all_series)} series")
        return 1
    failures, taps, measured = [], 0, 0
    for number, (times, line) in enumerate(zip(all_series, lines)):
        got = [struct.unpack("<f", bytes.fromhex(word)[::-1])[0] for word in line.split()]
        want = reference(times)
        taps += len(want)
        measured += sum(1 for w in want if w > 0)
        if got != want:
            first = next((i for i, (g, w) in enumerate(zip(got, want)) if g != w), min(len(got), len(want)))
            failures.append(f"series {number} tap {first}: got {got[first:first + 3]}, want {want[first:first + 3]}")
    for failure in failures[:20]:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"tap tempi match the exact reference: {len(all_series)} series, {taps} taps, {measured} measured")
    return 0


if __name__ == "__main__":
    sys.exit(main())
