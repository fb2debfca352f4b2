#!/usr/bin/python3
"""Makes steady sines with sox and runs both tuner blocks over them through
the dynamics probe. Each analysis after the first must name the pitch: the
octave tuner 16 + 12 log2(f / E0) with E0 = 440 * 2**(-5/12) / 16, the note
tuner the same note class (16 to 28, E = 16)."""

import math
import os
import subprocess
import sys
import tempfile

TOLERANCE = 0.05  # semitones
CASES = [  # frequency in Hz, reference A4
    (110.0, 440.0),    # A2: 45 and 21
    (82.41, 440.0),    # E2: 40 and 16 (or just under 28)
    (196.0, 440.0),    # G3
    (100.0, 440.0),    # between notes: 43.35
    (112.5, 450.0),    # A2 with A4 tuned to 450 Hz
]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def sine(folder, hz):
    path = os.path.join(folder, "sine_%g.f32" % hz)
    with open(path, "wb") as f:
        run = subprocess.run(["sox", "-n", "-t", "f32", "-r", "48000", "-c", "1", "-",
                              "synth", "2", "sine", "%g" % hz], stdout=f, stderr=subprocess.PIPE)
    if run.returncode != 0:
        fail("sox failed: " + run.stderr.decode(errors="replace"))
    return path


def posts(probe, block_type, path, a4):
    run = subprocess.run([probe, "tuner", str(block_type), path, "%g" % a4],
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        fail("probe failed: " + run.stdout + run.stderr)
    return [(int(b), float(v)) for b, v in (line.split() for line in run.stdout.splitlines())]


def main():
    probe = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        for hz, a4 in CASES:
            path = sine(folder, hz)
            e0 = a4 * 2.0 ** (-5.0 / 12.0) / 16.0
            note = 16.0 + 12.0 * math.log2(hz / e0)
            octave = posts(probe, 10013, path, a4)
            plain = posts(probe, 135, path, a4)
            # 2 s at 200 ms per analysis.
            if [b for b, _ in octave] != [600 * k for k in range(1, 11)] or len(plain) != 10:
                fail("%g Hz: analyses at blocks %s" % (hz, [b for b, _ in octave]))
            for (_, got), (_, got_note) in zip(octave[1:], plain[1:]):
                if abs(got - note) > TOLERANCE:
                    fail("%g Hz: the octave tuner posted %.4f, expected %.4f" % (hz, got, note))
                if not 16.0 <= got_note < 28.0:
                    fail("%g Hz: the note tuner posted %.4f, outside [16, 28)" % (hz, got_note))
                apart = (got_note - note) % 12.0
                if min(apart, 12.0 - apart) > TOLERANCE:
                    fail("%g Hz: the note tuner posted %.4f, expected note class of %.4f" % (hz, got_note, note))
            print("%g Hz (A4 %g): expected %.3f, octave tuner %s, note tuner %s" % (
                hz, a4, note, " ".join("%.3f" % v for _, v in octave[1:4]),
                " ".join("%.3f" % v for _, v in plain[1:4])))
    print("OK")


if __name__ == "__main__":
    main()
