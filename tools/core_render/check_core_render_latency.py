#!/usr/bin/python3
"""Checks the latency core_render prints for a host at 44.1 kHz in 512-frame
blocks (and at 96 kHz in 256-frame ones) against the rate converters'
formula over the engine's latency L at 48 kHz, which core_render prints
for a 48 kHz host (no converters there): with r = rate / 48000 in single
precision, trunc(r L + 0.5) + 25 + trunc(r 18 + 0.5). Each variant's default
preset; the output file must be the input's length plus that latency, at the
host rate, every sample finite.

Usage: check_core_render_latency.py CORE_RENDER BUNDLE_BUILDER BUNDLE_DIR
"""

import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from scipy.io import wavfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import install_root  # noqa: E402
import pluck_di  # noqa: E402

RENDER, BUILDER, BUNDLE = sys.argv[1], sys.argv[2], sys.argv[3]
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def render(root, variant, source, target, block):
    done = subprocess.run([RENDER, "--variant", variant, "--in", source, "--out", target, "--block", str(block),
                           "--root", root], capture_output=True, text=True)
    check(done.returncode == 0, "%s on %s: %s" % (variant, source, done.stderr))
    m = re.search(r"^  latency: (-?\d+) frames at (\d+) Hz$", done.stdout, re.M)
    check(m is not None, "no latency line: %r" % done.stdout)
    return int(m.group(1)) if m else None


def formula(rate, engine_latency):
    r = np.float32(rate) / np.float32(48000)
    return (int(r * np.float32(engine_latency) + np.float32(0.5)) + 25 +
            int(r * np.float32(18) + np.float32(0.5)))


def main():
    with tempfile.TemporaryDirectory() as root:
        install_root.lay_out(root, BUILDER, BUNDLE)
        di = {}
        for rate in (48000, 44100, 96000):
            di[rate] = os.path.join(root, "di_%d.wav" % rate)
            pluck_di.make_pluck_di(di[rate], 0.5, rate)
        for variant in install_root.VARIANTS:
            engine = render(root, variant, di[48000], os.path.join(root, "out_48000.wav"), 512)
            check(engine is not None and engine > 0, "%s: the engine's latency at 48 kHz is %s" % (variant, engine))
            if not engine:
                continue
            for rate, block in ((44100, 512), (96000, 256)):
                target = os.path.join(root, "out_%d.wav" % rate)
                got = render(root, variant, di[rate], target, block)
                want = formula(rate, engine)
                print("%s: %d Hz in blocks of %d: latency %s, the formula over %d gives %d" %
                      (variant, rate, block, got, engine, want))
                check(got == want, "%s at %d Hz: latency %s, the formula %d" % (variant, rate, got, want))
                out_rate, out = wavfile.read(target)
                in_frames = wavfile.read(di[rate])[1].shape[0]
                check(out_rate == rate and out.shape == (in_frames + want, 2),
                      "%s at %d Hz: %d Hz, shape %s for %d input frames" % (variant, rate, out_rate, out.shape,
                                                                            in_frames))
                check(np.all(np.isfinite(out)), "%s at %d Hz: a sample is not finite" % (variant, rate))
    if FAILURES:
        sys.exit("%d failure(s)" % len(FAILURES))
    print("ok")


main()
