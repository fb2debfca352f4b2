#!/usr/bin/python3
"""A 997 Hz sine made by sox at 44.1 kHz (16-bit stereo WAV) goes through the
rate converter to 48 kHz (floats) and back to 44.1 kHz (16-bit). sox's stat
must find the round trip's rough frequency within 1 % of 997 Hz and its RMS
within 0.05 dB of the input's; the 48 kHz stage must correlate above 0.999
with sox's own very-high-quality conversion once the converter's timing is
taken out, and the one-channel path must give the same stage."""

import math
import os
import re
import subprocess
import sys
import tempfile

import numpy as np

HZ = 997.0
IN_RATE = 44100
MID_RATE = 48000
# The converter's first output frame is the input at this many input frames
# past its first frame: phase 18 of 36 in a window whose filter centre sits
# 647.5 / 36 taps in, one frame after the window's start, and the window
# starts 18 frames before the first input frame.
LEAD = 1.0 + 647.5 / 36.0 - 18.0 / 36.0 - 18.0
EDGE = 200  # frames left out at both ends, where the filters start and stop


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(args, **kwargs):
    done = subprocess.run(args, capture_output=True, timeout=120, **kwargs)
    if done.returncode != 0:
        fail("%s failed: %s%s" % (args[0], done.stdout.decode(errors="replace"),
                                  done.stderr.decode(errors="replace")))
    return done


def stat(path):
    """sox's rough frequency and RMS amplitude of the left channel."""
    text = run(["sox", path, "-n", "remix", "1", "stat"]).stderr.decode()
    values = {}
    for key in ("RMS     amplitude", "Rough   frequency"):
        match = re.search(re.escape(key) + r":\s*([-+0-9.eE]+)", text)
        if match is None:
            fail("sox stat printed no %s:\n%s" % (key, text))
        values[key] = float(match.group(1))
    return values["Rough   frequency"], values["RMS     amplitude"]


def main():
    probe = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        def at(name):
            return os.path.join(folder, name)

        run(["sox", "-D", "-n", "-r", str(IN_RATE), "-b", "16", "-c", "2", at("in.wav"),
             "synth", "2", "sine", "%g" % HZ, "vol", "0.5"])
        run(["sox", at("in.wav"), "-t", "s16", at("in.s16")])
        run([probe, "stereo", "16", "32", str(IN_RATE), str(MID_RATE), at("in.s16"), at("mid.f32"), "512"])
        run([probe, "stereo", "32", "16", str(MID_RATE), str(IN_RATE), at("mid.f32"), at("back.s16"), "480"])
        run(["sox", "-t", "s16", "-r", str(IN_RATE), "-c", "2", at("back.s16"), at("out.wav")])

        in_hz, in_rms = stat(at("in.wav"))
        out_hz, out_rms = stat(at("out.wav"))
        print("input: %.2f Hz, RMS %.6f; round trip: %.2f Hz, RMS %.6f" % (in_hz, in_rms, out_hz, out_rms))
        if abs(out_hz - HZ) > 0.01 * HZ:
            fail("round trip rough frequency %.2f Hz, expected %g Hz within 1 %%" % (out_hz, HZ))
        level = 20.0 * math.log10(out_rms / in_rms)
        if abs(level) > 0.05:
            fail("round trip RMS %.4f dB off the input's" % level)

        pcm = np.fromfile(at("in.s16"), "<i2").reshape(-1, 2)
        mid = np.fromfile(at("mid.f32"), "<f4").reshape(-1, 2)
        frames = len(pcm)
        expected = (frames + 18 - 18.5) * MID_RATE / IN_RATE
        if abs(len(mid) - expected) > 2:
            fail("48 kHz stage has %d frames, expected about %.1f" % (len(mid), expected))
        if not np.array_equal(mid[:, 0], mid[:, 1]):
            fail("the two channels of one input differ at 48 kHz")
        back = np.fromfile(at("back.s16"), "<i2").reshape(-1, 2)
        if abs(len(back) - frames) > 3:
            fail("round trip has %d frames, the input %d" % (len(back), frames))

        # sox's conversion has no delay: sample the reference where the
        # converter's frames fall.
        run(["sox", at("in.wav"), "-r", str(MID_RATE), at("ref.wav"), "rate", "-v"])
        run(["sox", at("ref.wav"), "-t", "f32", at("ref.f32")])
        ref = np.fromfile(at("ref.f32"), "<f4").reshape(-1, 2)[:, 0].astype(np.float64)
        ours = mid[:, 0].astype(np.float64)
        lead = LEAD * MID_RATE / IN_RATE
        k = np.arange(EDGE, min(len(ours), len(ref)) - EDGE)
        ours = ours[k]

        def correlation(shift):
            aligned = np.interp(k + shift, np.arange(len(ref)), ref)
            return float(np.dot(ours, aligned) / math.sqrt(np.dot(ours, ours) * np.dot(aligned, aligned)))

        corr = correlation(lead)
        plain = correlation(0.0)
        # The timing itself: the best shift on a fine grid lies at the lead.
        shifts = np.arange(-1.0, 2.0, 0.01)
        best = float(shifts[int(np.argmax([correlation(s) for s in shifts]))])
        print("48 kHz stage against sox rate -v: correlation %.8f shifted by %.3f frames, %.6f frame for frame;"
              " best shift %.2f" % (corr, lead, plain, best))
        if corr <= 0.999:
            fail("48 kHz stage correlates %.6f with sox's conversion" % corr)
        if abs(best - lead) > 0.05:
            fail("48 kHz stage is best aligned %.2f frames on, expected %.3f" % (best, lead))

        # The one-channel path over the same samples.
        (pcm[:, 0].astype(np.float32) / np.float32(32767.0)).astype("<f4").tofile(at("left.f32"))
        run([probe, "mono", str(IN_RATE), str(MID_RATE), at("left.f32"), at("mono.f32"), "512"])
        mono = np.fromfile(at("mono.f32"), "<f4")
        if len(mono) != len(mid):
            fail("one channel gives %d frames, two give %d" % (len(mono), len(mid)))
        apart = float(np.max(np.abs(mono - mid[:, 0])))
        if apart > 1e-6:
            fail("one channel differs from two by up to %g" % apart)
    print("OK")


if __name__ == "__main__":
    main()
