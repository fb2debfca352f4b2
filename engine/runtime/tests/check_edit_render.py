"""Renders a sine through DSP 0 of the starter flow while blocks are edited.

argv[1]: the edit probe; argv[2]: the built resource bundle folder. A 1 kHz
sine at half scale goes in; the probe places a pass block, moves it along
path A, swaps it with a second one, takes it to path B and back and removes
both, rendering all the while (each settling wait after a mute plays 11 ms
of audio). What comes out must be finite, within full scale and continuous:
no step between two samples larger than the sine's own steepest one. The
starter program's mute holds no ramp and its pass blocks are exact, so the
output must also be the input one 16-sample block late throughout. sox's
statistics of the output are printed when sox is there.
"""

import array
import math
import os
import shutil
import subprocess
import sys
import tempfile

RATE = 48000
SECONDS = 1
LATENCY = 16
TOLERANCE = 1e-5


def main():
    probe, bundle = sys.argv[1], sys.argv[2]
    n = RATE * SECONDS
    x = array.array("f", (0.5 * math.sin(2 * math.pi * 1000 * i / RATE) for i in range(n)))
    with tempfile.TemporaryDirectory(prefix="iw_edit_render_") as tmp:
        src = os.path.join(tmp, "in.f32")
        out = os.path.join(tmp, "out.f32")
        with open(src, "wb") as f:
            x.tofile(f)
        run = subprocess.run([probe, "edits", bundle, src, out], capture_output=True, text=True)
        print(run.stdout, end="")
        if run.returncode != 0:
            print(run.stderr, file=sys.stderr)
            return 1
        y = array.array("f")
        with open(out, "rb") as f:
            y.frombytes(f.read())
        if shutil.which("sox"):
            stat = subprocess.run(["sox", "-t", "f32", "-r", str(RATE), "-c", "1", out, "-n", "stat"],
                                  capture_output=True, text=True)
            print(stat.stderr, end="")
    if len(y) != n:
        print(f"{len(y)} samples out for {n} in", file=sys.stderr)
        return 1
    bad = [i for i, v in enumerate(y) if not math.isfinite(v) or abs(v) > 1.0]
    if bad:
        print(f"{len(bad)} samples not finite or above full scale, first at {bad[0]}: {y[bad[0]]}", file=sys.stderr)
        return 1
    steepest = max(abs(x[i] - x[i - 1]) for i in range(1, n))
    jump = max(range(1, n), key=lambda i: abs(y[i] - y[i - 1]))
    if abs(y[jump] - y[jump - 1]) > steepest * 1.01 + 1e-6:
        print(f"a step of {abs(y[jump] - y[jump - 1])} at sample {jump}, the sine's steepest is {steepest}",
              file=sys.stderr)
        return 1
    worst = max(range(n), key=lambda i: abs(y[i] - (x[i - LATENCY] if i >= LATENCY else 0.0)))
    expected = x[worst - LATENCY] if worst >= LATENCY else 0.0
    if abs(y[worst] - expected) > TOLERANCE:
        print(f"sample {worst} is {y[worst]}, the input {LATENCY} samples earlier was {expected}", file=sys.stderr)
        return 1
    peak = max(abs(v) for v in y)
    if peak < 0.49:
        print(f"peak {peak}: the sine did not come through", file=sys.stderr)
        return 1
    print(f"{n} samples continuous through the edits, peak {peak:.4f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
