#!/usr/bin/python3
"""Checks the spectral pitch shifter and its attack detector against aubio.

A 220 Hz sox tone shifted +12 and -7 semitones must read, by aubiopitch's
yin tracker over its steady middle, 440 Hz and 220 * 2**(-7/12) Hz within 5
cents (yin rather than the default yinfft, which reads pure tones several
cents sharp). A train of sox plucks must give the detector the onsets that
aubioonset finds, each within one 128-sample frame (aubio run at that hop)."""

import math
import os
import shutil
import subprocess
import sys
import tempfile

RATE = 48000
FRAME = 128  # the detector's decision frame, samples
CENTS = 5.0


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(args, **kw):
    done = subprocess.run(args, capture_output=True, text=True, timeout=300, **kw)
    if done.returncode != 0:
        fail("%s failed: %s" % (args[0], done.stderr))
    return done.stdout


def to_wav(raw, wav):
    run(["sox", "-t", "raw", "-r", str(RATE), "-e", "float", "-b", "32", "-c", "1", raw, wav])


def check_shift(probe, folder, semitones):
    tone = os.path.join(folder, "tone.f32")
    run(["sox", "-n", "-t", "f32", "-r", str(RATE), "-c", "1", tone, "synth", "2", "sine", "220", "gain", "-6"])
    out = os.path.join(folder, "shifted_%+d.f32" % semitones)
    run([probe, "shift", tone, out, str(semitones)])
    wav = out + ".wav"
    to_wav(out, wav)
    readings = []
    for line in run(["aubiopitch", "-i", wav, "-p", "yin"]).splitlines():
        t, f = (float(v) for v in line.split())
        if 0.5 <= t <= 1.8:
            readings.append(f)
    if len(readings) < 50:
        fail("aubiopitch gave %d readings for %+d" % (len(readings), semitones))
    readings.sort()
    median = readings[len(readings) // 2]
    expected = 220.0 * 2.0 ** (semitones / 12.0)
    cents = 1200.0 * math.log2(median / expected)
    worst = max(abs(1200.0 * math.log2(f / expected)) for f in readings[len(readings) // 10:-len(readings) // 10])
    print("%+d semitones: %.4f Hz (expected %.4f), %.2f cents, worst of the middle 80%% %.2f" %
          (semitones, median, expected, cents, worst))
    if abs(cents) > CENTS or worst > CENTS:
        fail("%+d semitones read %.4f Hz, %.2f cents off" % (semitones, median, cents))


def check_onsets(probe, folder):
    notes = [110, 147, 196, 165, 220, 131, 98, 247]
    parts = []
    for i, hz in enumerate(notes):
        part = os.path.join(folder, "pluck_%d.wav" % i)
        run(["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "32", "-e", "float", part,
             "synth", "0.45", "pluck", str(hz), "gain", "-8", "pad", "0.05", "0"])
        parts.append(part)
    train = os.path.join(folder, "train.wav")
    run(["sox"] + parts + [train])
    raw = os.path.join(folder, "train.f32")
    run(["sox", train, "-t", "f32", raw])
    theirs = [float(v) for v in run(["aubioonset", "-i", train, "-B", "512", "-H", str(FRAME)]).split()]
    ours = [float(line.split()[0]) for line in run([probe, "onsets", raw]).splitlines()]
    print("aubioonset:", " ".join("%.4f" % t for t in theirs))
    print("detector:  ", " ".join("%.4f" % t for t in ours))
    if len(theirs) != len(notes):
        fail("aubioonset found %d onsets in %d plucks" % (len(theirs), len(notes)))
    if len(ours) != len(theirs):
        fail("the detector found %d onsets, aubioonset %d" % (len(ours), len(theirs)))
    for a, b in zip(theirs, ours):
        if abs(a - b) > FRAME / RATE:
            fail("onset at %.4f s against aubio's %.4f s: more than one frame apart" % (b, a))


def main():
    probe = sys.argv[1]
    for tool in ("sox", "aubiopitch", "aubioonset"):
        if shutil.which(tool) is None:
            fail("%s is not installed (scripts/setup installs it)" % tool)
    with tempfile.TemporaryDirectory() as folder:
        check_shift(probe, folder, 12)
        check_shift(probe, folder, -7)
        check_onsets(probe, folder)
    print("OK")


if __name__ == "__main__":
    main()
