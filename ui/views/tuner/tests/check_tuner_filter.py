"""The tuner's reading filter against a numpy float32 reference.

Usage: check_tuner_filter.py PROBE

A seeded reading sequence as a tuner gives one while strings are played:
each note held for a while with a drifting deviation, jitter and single
spikes, no-note readings (128) between notes, negative result codes when
the processor has no reading, and note offsets of either sign. The probe's
"smooth" answers each reading with the note, the shown deviation and the
smoothed value, which must equal the reference bit for bit: the note
((n mod 12) + offset) wrapped into 0..11, the median of the last three raw
readings (all three the raw reading after a note change), the smoother
m * 0.2636 - s * -0.7364 in float32, shown rounded half away from zero.
"""
import random
import subprocess
import sys

import numpy as np


def readings(rng):
    out = []
    for _ in range(400):
        note = rng.choice([40, 45, 50, 55, 59, 64, 61, 70, 128])
        offset = rng.choice([0, 0, 0, 2, -1, -5, 11, -13])
        centre = rng.randint(-480, 480)
        for _ in range(rng.randint(1, 60)):
            result = -1 if rng.random() < 0.03 else 0
            centre += rng.randint(-6, 6)
            dev = centre + rng.randint(-15, 15)
            if rng.random() < 0.05:
                dev += rng.choice([-1, 1]) * rng.randint(100, 900)
            out.append((result, note, dev, offset))
    return out


def reference(seq):
    last_note, s, p, q = 0, np.float32(-1.0), 0, 0
    out = []
    for result, note, dev, offset in seq:
        if result < 0:
            out.append((-1, 0, float(s)))
            continue
        n = -1 if note == 128 else (((note % 12) + offset) % 12 + 12) % 12
        r = dev
        if n != last_note:
            p = q = r
            s = np.float32(r)
            last_note = n
        m = sorted([r, p, q])[1]
        q, p = p, r
        s = np.float32(np.float32(m) * np.float32(0.2636)) - np.float32(s * np.float32(-0.7364))
        d = int(np.floor(abs(float(s)) + 0.5)) * (1 if s >= 0 else -1)
        out.append((n, d, float(s)))
    return out


def main():
    probe = sys.argv[1]
    seq = readings(random.Random(95))
    text = "".join("%d %d %d %d\n" % r for r in seq)
    got = subprocess.run([probe, "smooth"], input=text, capture_output=True, text=True, check=True).stdout.split("\n")
    want = reference(seq)
    failures = 0
    for i, (line, (n, d, s)) in enumerate(zip(got, want)):
        gn, gd, gs = line.split()
        if int(gn) != n or int(gd) != d or np.float32(gs) != np.float32(s):
            failures += 1
            if failures <= 10:
                print("reading %d %r: got %s, want %d %d %.9g" % (i, seq[i], line, n, d, s))
    if len([g for g in got if g]) != len(want):
        print("got %d answers for %d readings" % (len([g for g in got if g]), len(want)))
        failures += 1
    print("%d readings, %d failures" % (len(want), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
