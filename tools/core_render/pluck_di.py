#!/usr/bin/python3
"""A guitar-like DI made by sox: plucked strings strummed through a chord
sequence (A minor, F, C, G, over and over), each chord's strings struck 25 ms
apart, a mono 16-bit WAV whose peak is -12 dBFS.

Usage: pluck_di.py OUT SECONDS [RATE]   (RATE 44100 unless given; other rates
than 44.1 and 48 kHz are resampled from 48)
"""

import os
import subprocess
import sys
import tempfile

CHORDS = [
    ["A2", "E3", "A3", "C4", "E4"],
    ["F2", "C3", "F3", "A3", "C4", "F4"],
    ["C3", "E3", "G3", "C4", "E4"],
    ["G2", "B2", "D3", "G3", "B3", "G4"],
]
CHORD_SECONDS = 1.5


def make_pluck_di(out, seconds, rate=44100):
    # sox plucks at 44.1 or 48 kHz only; other rates are resampled from 48.
    synth_rate = rate if rate in (44100, 48000) else 48000
    with tempfile.TemporaryDirectory() as work:
        parts = []
        count = max(1, int(round(seconds / CHORD_SECONDS)))
        for k in range(count):
            notes = CHORDS[k % len(CHORDS)]
            part = os.path.join(work, "chord%d.wav" % k)
            synth = []
            for note in notes:
                synth += ["pluck", note]
            delays = ["%.3f" % (0.025 * i) for i in range(len(notes))]
            subprocess.run(["sox", "-R", "-r", str(synth_rate), "-c", str(len(notes)), "-n", "-c", "1", "-b", "16", part,
                            "synth", str(CHORD_SECONDS)] + synth + ["delay"] + delays +
                           ["remix", "-", "trim", "0", str(CHORD_SECONDS)], check=True)
            parts.append(part)
        resample = ["rate", str(rate)] if rate != synth_rate else []
        subprocess.run(["sox", "-R"] + parts + ["-b", "16", out, "trim", "0", str(seconds)] + resample + ["norm", "-12"],
                       check=True)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    make_pluck_di(sys.argv[1], float(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) == 4 else 44100)
