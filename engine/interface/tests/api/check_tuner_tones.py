"""Tones rendered through an instance, named by its tuner, against pitches
computed here from frequency.

Usage: check_tuner_tones.py PROBE BUNDLE_DIR. The probe renders each
frequency as a sine through an instance of the bundle with its tuner on and
prints the tuner's note and deviation (thousandths of a semitone). The
pitch is 12 log2(f / 440) + 69; the note must be the pitch rounded, the
deviation within 50 of its distance from that note. Frequencies whose pitch
lies within 0.06 of a half semitone are left out: either note is right.
"""

import math
import os
import subprocess
import sys


def main():
    probe, bundle = sys.argv[1], sys.argv[2]
    freqs = []
    for k in range(0, 48 * 4 + 1, 5):  # E1 to E5 in steps of 5/4 semitone
        f = 41.2034 * 2 ** (k / 48.0)
        pitch = 12.0 * math.log2(f / 440.0) + 69.0
        if abs(pitch - math.floor(pitch) - 0.5) > 0.06:
            freqs.append(f)
    args = [probe, "tuner-tones", os.path.join(bundle, "model_database.bin"), os.path.join(bundle, "image_pack.bin")]
    text = "".join(f"{f!r}\n" for f in freqs)
    result = subprocess.run(args, input=text, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        print(f"probe failed ({result.returncode}): {result.stderr.strip()}")
        return 1
    lines = [line for line in result.stdout.split("\n") if line.strip()]
    if len(lines) != len(freqs):
        print(f"{len(lines)} answers for {len(freqs)} tones")
        return 1
    failures = 0
    for f, line in zip(freqs, lines):
        note, deviation = (int(x) for x in line.split())
        pitch = 12.0 * math.log2(f / 440.0) + 69.0
        want_note = math.floor(pitch + 0.5)
        want_deviation = (pitch - want_note) * 1000.0
        if note != want_note or abs(deviation - want_deviation) > 50:
            failures += 1
            print(f"{f:9.3f} Hz pitch {pitch:.3f}: tuner {note} {deviation}, want {want_note} {want_deviation:.0f}")
    print(f"{len(freqs)} tones, {failures} mismatches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
