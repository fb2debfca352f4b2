#!/usr/bin/python3
"""Runs sox-made signals (a plucked string and a fading tone) through the
compressor blocks with the dynamics probe, and computes the same outputs and
gain reports with a model of the compressors written here from their
formulas, in double precision. The block and the model must agree sample by
sample and on every report."""

import math
import os
import struct
import subprocess
import sys
import tempfile

FS = 48000.0
B = 16
RAMP = 0.9976
RAMP_IN = 1.0 - 0.9976
TOLERANCE = 2e-4
# A gain in single precision that creeps back towards 1 stalls a few ulps
# short of it, once each step is smaller than half an ulp: the block's reports
# may sit that far (0.004 dB) under the model's.
GAIN_TOLERANCE = 5e-4

SIGNALS = {
    "pluck": ["synth", "2", "pluck", "220"],
    "fading": ["synth", "2", "sine", "330", "fade", "l", "0", "2", "1.9"],
}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def db(v):
    return 0.0 if v <= -119.0 else 10.0 ** (v / 20.0)


def cms(ms):
    return 1.0 if ms <= 0.0 else math.exp(-500.0 / (ms * FS))


def cs(s):
    return 1.0 if s <= 0.0 else math.exp(-2.0 * math.pi / (s * FS))


def feedforward(x1, x2, p):
    """The feed-forward family, soft knee; the detector is x2."""
    t2 = p[1] * 0.1660964
    slope = 1.0 / p[2] - 1.0
    attack, release = cs(p[3]), cs(p[4])
    gs = math.exp(-2.0 * math.pi * 600.0 / FS)
    out_gain, in_gain = db(p[5]), db(p[6])
    interval = min(max(int(FS / B * p[7] * 0.001), 15), 1500)
    w2 = p[8] * 0.5 * 0.1660964
    k2 = 1.0 / (2.0 * p[8] * 0.1660964) if p[8] != 0 else 0.0
    e, s, o, i = 0.0, 1.0, 0.0, 0.0
    y, reports = [], []
    for n in range(len(x1) // B * B):
        i_next = in_gain * RAMP_IN + i * RAMP
        d = abs(x2[n] * i)
        i = i_next
        a = attack if d > e else release
        e = (1.0 - a) * d + a * e
        level = math.log2(max(e, 0.0000001)) - t2
        if w2 + level <= 0.0:
            exponent = 0.0
        elif level - w2 < 0.0:
            exponent = (w2 + level) ** 2 * slope * k2
        else:
            exponent = slope * level
        s = 2.0 ** exponent * (1.0 - gs) + gs * s
        y.append(x1[n] * i * s * o)
        o = o * RAMP + out_gain * RAMP_IN
        if n % B == B - 1 and (n // B + 1) % interval == 0:
            reports.append((n // B + 1, s))
    return y, reports


def feedback(x1, x2, p, two_stage_block):
    """The feedback family; the detector sees the peak of x2 after the gain."""
    t = p.get(1, -18.0)
    attack1, release1 = cms(p.get(2, 5.0)), cms(p.get(3, 1000.0))
    floor = max(db(p.get(4, -60.0)), 0.001)
    clip = db(p[5])
    out_gain = db(p.get(6, 0.0))
    smooth = cms(p.get(7, 10.0))
    slope = 1.0 - p.get(8, 1.0)
    knee = p.get(9, 0.0)
    w, k = knee / 2.0, (1.0 / (2.0 * knee) if knee != 0 else 0.0)
    q = p if two_stage_block else {}
    two_stage = q.get(10, 0.0) != 0.0
    release2, attack2 = cms(q.get(11, 1000.0)), cms(q.get(12, 5.0))
    attack_blend = q.get(13, 1.0)
    release_blend = 1.0 / max(q[14], 0.001) if 14 in q else 1.0
    peak_release = cms(20.0)
    interval = min(max(int(FS / B * 0.1), 15), 1500)
    g, s, pk = 1.0, 1.0, 0.0
    y, reports = [], []
    for n in range(len(x1) // B * B):
        pk = max(abs(x2[n]), peak_release * pk)
        d = abs(g * pk)
        if d > abs(clip):
            d = clip
        level = 6.0206 * math.log2(d) - t if d > 0.0 else -math.inf
        if w + level <= 0.0:
            target_db = 0.0
        elif level - w >= 0.0:
            target_db = level * slope
        else:
            target_db = (w + level) ** 2 * k * slope
        o = max(min(db(target_db), 1.0), floor)
        y.append(max(min(x1[n] * s, abs(clip)), -abs(clip)) * out_gain)
        falling = o < g
        a1 = attack1 if falling else release1
        if two_stage:
            a2 = attack2 if falling else release2
            mix = min(g * (attack_blend if falling else release_blend), 1.0)
            g = ((1.0 - a1) * o + a1 * g) * (1.0 - mix) + ((1.0 - a2) * o + a2 * g) * mix
        else:
            g = (1.0 - a1) * o + a1 * g
        s = (1.0 - smooth) * g + smooth * s
        if n % B == B - 1 and (n // B + 1) % interval == 0:
            reports.append((n // B + 1, s))
    return y, reports


CASES = [
    # name, block type, parameters, detector on input 2, model
    ("feed-forward soft knee", 10010,
     {1: -30.0, 2: 4.0, 3: 0.002, 4: 0.08, 5: 3.0, 6: 0.0, 7: 20.0, 8: 6.0}, True,
     lambda x1, x2, p: feedforward(x1, x2, p)),
    ("feed-forward hard knee, input gain", 1110,
     {1: -24.0, 2: 3.0, 3: 0.005, 4: 0.2, 5: 0.0, 6: 4.0, 7: 50.0, 8: 0.0}, True,
     lambda x1, x2, p: feedforward(x1, x2, p)),
    ("feedback one stage", 10000,
     {1: -24.0, 2: 3.0, 3: 80.0, 4: -30.0, 5: 0.0, 6: 2.0, 7: 5.0, 8: 4.0, 9: 6.0}, True,
     lambda x1, x2, p: feedback(x1, x2, p, False)),
    ("feedback two stage", 10009,
     {1: -24.0, 2: 3.0, 3: 80.0, 4: -30.0, 5: 0.0, 6: 0.0, 7: 5.0, 8: 4.0, 9: 6.0,
      10: 1.0, 11: 400.0, 12: 30.0, 13: 0.7, 14: 0.5}, True,
     lambda x1, x2, p: feedback(x1, x2, p, True)),
]


def make_signal(folder, name):
    path = os.path.join(folder, name + ".f32")
    with open(path, "wb") as f:
        run = subprocess.run(["sox", "-n", "-t", "f32", "-r", "48000", "-c", "1", "-"] + SIGNALS[name],
                             stdout=f, stderr=subprocess.PIPE)
    if run.returncode != 0:
        fail("sox failed: " + run.stderr.decode(errors="replace"))
    with open(path, "rb") as f:
        data = f.read()
    return path, list(struct.unpack("<%df" % (len(data) // 4), data))


def main():
    probe = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        for signal in SIGNALS:
            path, x = make_signal(folder, signal)
            if max(abs(v) for v in x) < 0.1:
                fail("%s: sox made no signal" % signal)
            for name, block_type, params, side_chain, model in CASES:
                out = os.path.join(folder, "out.f32")
                args = [probe, "run", str(block_type), path, path if side_chain else "-", out]
                args += ["%d=%r" % (k, v) for k, v in params.items()]
                run = subprocess.run(args, capture_output=True, text=True, timeout=120)
                if run.returncode != 0:
                    fail("probe failed: " + run.stdout + run.stderr)
                with open(out, "rb") as f:
                    data = f.read()
                got = struct.unpack("<%df" % (len(data) // 4), data)
                posted = [(int(b), float(v)) for b, v in (line.split() for line in run.stdout.splitlines())]
                want, reports = model(x, x, params)
                if len(got) != len(want):
                    fail("%s, %s: %d samples, expected %d" % (signal, name, len(got), len(want)))
                worst = max(range(len(want)), key=lambda n: abs(got[n] - want[n]))
                error = abs(got[worst] - want[worst])
                if error > TOLERANCE:
                    fail("%s, %s: sample %d is %.7f, the model gives %.7f" % (
                        signal, name, worst, got[worst], want[worst]))
                if [b for b, _ in posted] != [b for b, _ in reports]:
                    fail("%s, %s: reports after blocks %s, expected %s" % (
                        signal, name, [b for b, _ in posted][:5], [b for b, _ in reports][:5]))
                gain_error = max((abs(a[1] - b[1]) for a, b in zip(posted, reports)), default=0.0)
                if gain_error > GAIN_TOLERANCE:
                    fail("%s, %s: a gain report is %.3g off the model" % (signal, name, gain_error))
                lowest = min(v for _, v in reports)
                # The curve must actually compress somewhere, or the check proves little.
                if lowest > 0.9:
                    fail("%s, %s: the gain never fell (lowest report %.3f)" % (signal, name, lowest))
                print("%s, %s: %d samples, largest difference %.2g, %d reports, lowest gain %.1f dB" % (
                    signal, name, len(got), error, len(posted), 20.0 * math.log10(lowest)))
    print("OK")


if __name__ == "__main__":
    main()
