#!/usr/bin/python3
"""Cross-checks our impulse-response loading against sox and python: a
44.1 kHz IR made by sox (noise under a fade envelope) converted by us
correlates above 0.999 with sox's own very-high-quality conversion to
48 kHz, outside the faded last 120 samples, once sox's output is moved by
the half input sample by which our converter's outputs lag (its first
output sits at input time 575.5 / 1152); an IR asset container written
by python (json, base64 of a sox WAV, hashlib.md5) loads with its store
fields and gives the samples its WAV gives; a wrong digest is refused.

Usage: check_impulse_responses.py PROBE
"""

import base64
import hashlib
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

PROBE = sys.argv[1]
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


# -R: the same noise on every run.
def sox(*args):
    subprocess.run(["sox"] + list(args), check=True, capture_output=True)


def load(path, out):
    done = subprocess.run([PROBE, "load", path, out], check=True, capture_output=True, text=True)
    return json.loads(done.stdout), np.fromfile(out, "<f4")


def container(payload, meta, md5=None):
    doc = {"schema": "QvImpulseResponse", "version": 1, "meta": meta,
           "md5": md5 if md5 is not None else hashlib.md5(payload).hexdigest(), "size": len(payload),
           "encoding": "Base64", "encoded_data": base64.b64encode(payload).decode("ascii")}
    return json.dumps(doc, indent=2).encode("utf-8")


with tempfile.TemporaryDirectory() as tmp:
    def path(name):
        return os.path.join(tmp, name)

    # Resampling against sox: 60 ms of noise fading out, at 44.1 kHz.
    sox("-R", "-D", "-n", "-r", "44100", "-c", "1", "-b", "16", path("ir.wav"),
        "synth", "0.06", "whitenoise", "fade", "q", "0.002", "0.06", "0.055", "vol", "0.7")
    sox(path("ir.wav"), "-t", "f32", "-r", "48000", path("ref.f32"), "rate", "-v")
    fields, ours = load(path("ir.wav"), path("ours.f32"))
    ref = np.fromfile(path("ref.f32"), "<f4")
    check(fields["wav"] == 0 and fields["convert"] == 0, "44.1 kHz IR loads and converts: %s" % fields)
    check(len(ours) == 2048, "2048 samples, not %d" % len(ours))
    check(ours[-1] == 0.0, "the faded tail ends at 0")
    head = 2048 - 120
    lag = 575.5 / 1152 * 48000 / 44100
    size = 8192
    spectrum = np.fft.rfft(ref.astype(np.float64), size)
    omega = 2 * np.pi * np.fft.rfftfreq(size)
    ref = np.fft.irfft(spectrum * np.exp(1j * omega * lag), size)
    r = np.corrcoef(ours[:head], ref[:head])[0, 1]
    print("correlation with sox rate -v over %d samples: %.6f" % (head, r))
    check(r > 0.999, "correlation %.6f with sox" % r)
    gain = np.dot(ours[:head], ref[:head]) / np.dot(ref[:head], ref[:head])
    check(abs(gain - 1.0) < 0.01, "gain %.4f against sox" % gain)

    # An asset container of a 48 kHz sox WAV, written here.
    sox("-R", "-D", "-n", "-r", "48000", "-c", "1", "-b", "16", path("ir48.wav"),
        "synth", "0.03", "pinknoise", "fade", "q", "0.001", "0.03", "0.025")
    payload = open(path("ir48.wav"), "rb").read()
    direct, want = load(path("ir48.wav"), path("direct.f32"))
    check(direct["convert"] == 0, "48 kHz WAV converts: %s" % direct)

    meta = {"pbn": 64123, "premium": 1, "original": 1}
    with open(path("ir.yqir"), "wb") as f:
        f.write(container(payload, meta))
    fields, got = load(path("ir.yqir"), path("asset.f32"))
    check(fields["wav"] != 0 and fields["load"] == 0 and fields["convert"] == 0,
          "the container is no WAV and loads as an asset: %s" % fields)
    check((fields["premium"], fields["original"], fields["pbn"]) == (1, 1, 64123),
          "store fields of the asset: %s" % fields)
    check(np.array_equal(got, want), "the asset gives the samples of its WAV")

    meta = {"pbn": 80000, "premium": 1, "original": 1}
    with open(path("other.yqir"), "wb") as f:
        f.write(container(payload, meta))
    fields, _ = load(path("other.yqir"), path("other.f32"))
    check(fields["load"] == 0 and (fields["premium"], fields["original"], fields["pbn"]) == (0, 0, 0),
          "a product number out of the store's range clears the fields: %s" % fields)

    with open(path("bad.yqir"), "wb") as f:
        f.write(container(payload, {"pbn": 64123, "premium": 1, "original": 1}, md5="0" * 32))
    fields, _ = load(path("bad.yqir"), path("bad.f32"))
    check(fields["load"] == -8304 and fields["pbn"] == 0, "a wrong digest is refused: %s" % fields)

if FAILURES:
    print("%d failure(s)" % len(FAILURES))
    sys.exit(1)
print("impulse responses agree with sox and python")
