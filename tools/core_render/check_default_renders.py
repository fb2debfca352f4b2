#!/usr/bin/python3
"""The real check of the three variants' default presets: a plucked-string
DI at 44.1 kHz through core_render in 512-frame blocks, each output measured
by sox's stat, channel by channel: the RMS between -30 and -10 dBFS, the
peak below full scale (nothing clipped).

Usage: check_default_renders.py render CORE_RENDER BUNDLE_BUILDER BUNDLE_DIR SECONDS
         lays out an install root with the default cabinets, makes the DI
         and renders it through each variant, then checks the outputs
       check_default_renders.py files OUT.wav...
         checks outputs already rendered (scripts/run's)
"""

import math
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import install_root  # noqa: E402
import pluck_di  # noqa: E402

RMS_DBFS = (-30.0, -10.0)
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def sox_stat(path, channel):
    done = subprocess.run(["sox", path, "-n", "remix", str(channel), "stat"], check=True, capture_output=True,
                          text=True)
    stat = {}
    for line in done.stderr.splitlines():
        m = re.match(r"^(\w+)\s+(\w+):\s+(\S+)", line)
        if m:
            stat[m.group(1) + " " + m.group(2)] = float(m.group(3))
    return stat


def channels(path):
    done = subprocess.run(["soxi", "-c", path], check=True, capture_output=True, text=True)
    return int(done.stdout)


def check_file(path):
    check(channels(path) == 2, "%s: %d channels, not 2" % (path, channels(path)))
    for channel in (1, 2):
        stat = sox_stat(path, channel)
        rms = stat["RMS amplitude"]
        db = 20 * math.log10(rms) if rms > 0 else -math.inf
        peak = max(stat["Maximum amplitude"], -stat["Minimum amplitude"])
        print("%s channel %d: RMS %.1f dBFS, peak %.3f" % (os.path.basename(path), channel, db, peak))
        check(RMS_DBFS[0] <= db <= RMS_DBFS[1],
              "%s channel %d: RMS %.1f dBFS outside %g..%g" % (path, channel, db, RMS_DBFS[0], RMS_DBFS[1]))
        check(peak < 1.0, "%s channel %d: clipped, peak %.4f" % (path, channel, peak))


def render_all(core_render, builder, bundle, seconds):
    with tempfile.TemporaryDirectory() as root:
        install_root.lay_out(root, builder, bundle)
        di = os.path.join(root, "pluck_di.wav")
        pluck_di.make_pluck_di(di, seconds, 44100)
        for variant in install_root.VARIANTS:
            out = os.path.join(root, variant + ".wav")
            done = subprocess.run([core_render, "--variant", variant, "--in", di, "--out", out, "--rate", "44100",
                                   "--block", "512", "--root", root], capture_output=True, text=True)
            check(done.returncode == 0, "%s: %s" % (variant, done.stderr))
            if done.returncode == 0:
                check_file(out)


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "render":
        render_all(sys.argv[2], sys.argv[3], sys.argv[4], float(sys.argv[5]))
    elif len(sys.argv) >= 3 and sys.argv[1] == "files":
        for path in sys.argv[2:]:
            check_file(path)
    else:
        sys.exit(__doc__)
    if FAILURES:
        sys.exit("%d failure(s)" % len(FAILURES))
    print("ok")


main()
