"""Renders a sine through the engine's gain graph and compares it with sox.

argv[1]: the probe program. sox makes a 1 kHz sine at 48000 Hz; the engine
renders it through a 0.5 gain; sox's own "vol 0.5 delay 16s" of the same
sine must match sample for sample within 1e-6 (the engine adds exactly one
16-sample block of latency).
"""

import array
import os
import subprocess
import sys
import tempfile

TOLERANCE = 1e-6


def read_f32(path):
    data = array.array("f")
    with open(path, "rb") as f:
        data.frombytes(f.read())
    return data


def main():
    probe = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="iw_gain_sox_") as tmp:
        src = os.path.join(tmp, "in.f32")
        ours = os.path.join(tmp, "ours.f32")
        theirs = os.path.join(tmp, "out.f32")
        subprocess.run(["sox", "-n", "-t", "f32", "-r", "48000", "-c", "1", src, "synth", "1", "sine", "1000"],
                       check=True)
        subprocess.run(["sox", "-t", "f32", "-r", "48000", "-c", "1", src, "-t", "f32", theirs, "vol", "0.5",
                        "delay", "16s"], check=True)
        run = subprocess.run([probe, "gain", src, ours, "0.5"], capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stderr, file=sys.stderr)
            return 1
        x, a, b = read_f32(src), read_f32(ours), read_f32(theirs)
    if len(x) != 48000 or len(a) != len(x) or len(b) < len(a):
        print(f"lengths: input {len(x)}, engine {len(a)}, sox {len(b)}", file=sys.stderr)
        return 1
    worst = max(abs(a[i] - b[i]) for i in range(len(a)))
    peak = max(abs(v) for v in a)
    if worst > TOLERANCE or peak < 0.49:
        print(f"largest difference {worst}, engine peak {peak}", file=sys.stderr)
        return 1
    print(f"{len(a)} samples match sox within {worst:.3g}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
