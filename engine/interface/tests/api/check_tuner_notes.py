"""The tuner's note mapping against pitches computed here from frequency.

Usage: check_tuner_notes.py PROBE. For a sweep of frequencies the pitch is
12 log2(f / 440) + 69 note numbers; the note must be the pitch rounded half
up and the deviation its distance from that note in thousandths of a
semitone, cut toward zero (a float32 pitch may move it by one).
"""

import math
import struct
import subprocess
import sys


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def main():
    probe = sys.argv[1]
    freqs = [55.0 * 2 ** (k / 97.0) for k in range(0, 97 * 5)]
    freqs += [440.0, 261.6256, 82.40689, 329.6276, 27.5, 4186.009]
    pitches = [f32(12.0 * math.log2(f / 440.0) + 69.0) for f in freqs]
    text = "".join(f"{p!r}\n" for p in pitches)
    result = subprocess.run([probe, "tuner-notes"], input=text, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        print(f"probe failed ({result.returncode}): {result.stderr.strip()}")
        return 1
    lines = result.stdout.split("\n")[: len(pitches)]
    failures = 0
    for f, p, line in zip(freqs, pitches, lines):
        note, deviation = (int(x) for x in line.split())
        want_note = math.floor(p + 0.5)
        want_deviation = math.trunc((p - want_note) * 1000.0)
        ok = note == want_note and abs(deviation - want_deviation) <= 1
        if not ok:
            failures += 1
            print(f"{f:10.4f} Hz pitch {p:.6f}: engine {note} {deviation}, want {want_note} {want_deviation}")
    if len(lines) != len(pitches):
        print(f"{len(lines)} answers for {len(pitches)} pitches")
        return 1
    print(f"{len(pitches)} frequencies, {failures} mismatches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
