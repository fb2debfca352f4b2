#!/usr/bin/python3
"""The tone-stack design tables, run through the engine's own tone-stack
blocks, must match the analogue networks they stand for.

1. The generator in tools/tone_stacks is run again and must reproduce the
   committed tables exactly.
2. For each stack and three knob settings (one for the stacks of the model
   descriptions), the networks are solved here on
   their own (sympy, knob values put in first, node equations solved with
   sympy.solve; the stacks of the model descriptions from the components
   their tables carry), mapped with scipy.signal.bilinear at 48 kHz and evaluated
   with scipy.signal.freqz. The block's impulse response (65536 samples from
   the probe program) is evaluated at the same frequencies. From 20 Hz to
   10 kHz the two magnitude responses must agree within 0.1 dB.

    check_tone_stacks.py PROBE TOOLS_FOLDER
"""

import json
import os
import subprocess
import sys
import tempfile

import numpy as np
import scipy.signal
import sympy as sp

FS = 48000
TOLERANCE_DB = 0.1
IMPULSE = 65536
SETTINGS = [(0.5, 0.5, 0.5), (0.1, 0.8, 0.3), (0.9, 0.2, 0.75)]
# The model descriptions' stacks are the treble/middle/bass network of the
# first two with other components, and the amp checks turn each of their
# knobs from end to end through the whole amp: one setting away from the
# middle covers them here.
MODEL_SETTINGS = [(0.1, 0.8, 0.3)]

s = sp.Symbol("s")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def q(v):
    return sp.nsimplify(v, rational=True)


# Networks as element lists: (kind, node a, node b, value); kinds R and C.
# "in" is the 1 V drive, "0" is ground, "out" the output. Pots appear as
# their two track halves.
def pot(a, wiper, b, total, position, end=0):
    return [("R", a, wiper, (1 - position) * total + end), ("R", wiper, b, position * total + end)]


def tweed(bass, middle, treble):
    return [("C", "in", "t", 250e-12)] + pot("t", "out", "b", 250e3, treble) + [
        ("R", "in", "sl", 56e3), ("C", "sl", "b", 20e-9), ("R", "b", "m", bass * 1e6),
        ("C", "sl", "m", 20e-9), ("R", "m", "0", middle * 25e3)]


def british(bass, middle, treble):
    return [("R", "in", "src", 38e3), ("C", "src", "t", 470e-12)] + pot("t", "out", "b", 220e3, treble) + [
        ("R", "src", "sl", 33e3), ("C", "sl", "b", 22e-9), ("R", "b", "m", bass * 1e6),
        ("C", "sl", "m", 22e-9), ("R", "m", "0", middle * 25e3), ("R", "out", "0", 1e6)]


def two_knob(bass, treble):
    return [("R", "in", "bt", 10e3)] + pot("bt", "bw", "bb", 100e3, bass, end=2e3) + [
        ("C", "bt", "bw", 4.7e-9), ("C", "bw", "bb", 47e-9), ("R", "bb", "0", 4.7e3), ("R", "bw", "out", 10e3),
        ("C", "in", "tt", 1e-9)] + pot("tt", "out", "tb", 100e3, treble, end=2e3) + [
        ("C", "tb", "0", 10e-9), ("R", "out", "0", 1e6)]


def input_network(bass, treble):
    return [("R", "in", "src", 38e3), ("C", "src", "cp", 22e-9), ("C", "cp", "t", 56e-12)] + pot(
        "t", "out", "b", 1e6, treble) + [
        ("R", "cp", "sl", 100e3), ("C", "sl", "b", 22e-9), ("R", "b", "m", bass * 1e6),
        ("C", "sl", "m", 22e-9), ("R", "m", "0", 10e3), ("R", "out", "0", 1e6)]


SUFFIXES = {"p": 1e-12, "n": 1e-9, "u": 1e-6, "k": 1e3, "M": 1e6}


def value(text):
    """"250p", "22n", "56k", "1M" or a plain number."""
    t = str(text)
    return float(t[:-1]) * SUFFIXES[t[-1]] if t and t[-1] in SUFFIXES else float(t)


def fmv(network, bass, middle, treble):
    """The treble/middle/bass stack of a model description's "network", with
    the optional source and load resistors."""
    v = {k: value(x) for k, x in network.items() if k != "topology"}
    feed = "in"
    elements = []
    if "source" in v:
        elements.append(("R", "in", "src", v["source"]))
        feed = "src"
    elements += [("C", feed, "t", v["C1"])] + pot("t", "out", "b", v["treble"], treble) + [
        ("R", feed, "sl", v["slope"]), ("C", "sl", "b", v["C2"]), ("R", "b", "m", bass * v["bass"]),
        ("C", "sl", "m", v["C3"]), ("R", "m", "0", middle * v["middle"])]
    if "load" in v:
        elements.append(("R", "out", "0", v["load"]))
    return elements


def network_elements(network, knobs):
    """Element list of a stack's network at knobs (bass, middle, treble)."""
    if network.get("topology") != "fmv":
        fail("unknown stack topology %r" % network.get("topology"))
    return fmv(network, knobs[0], knobs[1], knobs[2])


NETWORKS = {
    "ToneStack": lambda k: tweed(k[0], k[1], k[2]),
    "ToneStackFull": lambda k: british(k[0], k[1], k[2]),
    "ToneStackNoMid": lambda k: two_knob(k[0], k[2]),
    "ToneStackInputNetwork": lambda k: input_network(k[0], k[2]),
}


def transfer(elements):
    """H(s) = V(out) / V(in) by nodal analysis; numpy coefficient arrays."""
    nodes = sorted({n for e in elements for n in e[1:3]} - {"in", "0"})
    v = {n: sp.Symbol("V_" + n) for n in nodes}
    v["in"] = sp.Integer(1)
    v["0"] = sp.Integer(0)
    kcl = {n: 0 for n in nodes}
    for kind, a, b, value in elements:
        g = 1 / q(value) if kind == "R" else s * q(value)
        current = g * (v[a] - v[b])
        if a in kcl:
            kcl[a] -= current
        if b in kcl:
            kcl[b] += current
    solution = sp.solve(list(kcl.values()), [v[n] for n in nodes], dict=True)[0]
    h = sp.cancel(sp.together(solution[v["out"]]))
    num, den = sp.fraction(h)
    b = np.array([float(c) for c in sp.Poly(num, s).all_coeffs()])
    a = np.array([float(c) for c in sp.Poly(den, s).all_coeffs()])
    return b, a


def block_response(probe, stack, knobs, freqs):
    lines = ["place %d" % stack["typeId"], "immediate 1"]
    for index, value in zip((2, 3, 4), knobs):
        lines.append("float %d %.9g" % (index, value))
    lines += ["int %d %d" % (i, v) for i, v in stack["parameters"]]
    lines += ["immediate 0", "impulse %d" % IMPULSE]
    run = subprocess.run([probe], input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        fail("probe failed (%d): %s" % (run.returncode, run.stderr))
    h = np.array([float(t) for t in run.stdout.split()])
    if len(h) != IMPULSE:
        fail("probe gave %d samples" % len(h))
    if np.max(np.abs(h[-256:])) > 1e-7 * np.max(np.abs(h)):
        fail("%s: impulse response has not decayed" % stack["name"])
    _, resp = scipy.signal.freqz(h, worN=freqs, fs=FS)
    return resp


def main():
    probe, tools = sys.argv[1], sys.argv[2]
    committed_path = os.path.join(tools, "tone_stack_tables.json")
    with tempfile.TemporaryDirectory() as folder:
        fresh_path = os.path.join(folder, "tables.json")
        gen = subprocess.run([sys.executable, os.path.join(tools, "generate_tables.py"), fresh_path],
                             capture_output=True, text=True, timeout=600)
        if gen.returncode != 0:
            fail("generator failed: " + gen.stdout + gen.stderr)
        with open(fresh_path) as f:
            fresh = f.read()
    with open(committed_path) as f:
        committed = f.read()
    if fresh != committed:
        fail("the committed tables differ from what the generator makes")
    tables = json.loads(committed)
    freqs = np.geomspace(20.0, 10000.0, 80)
    worst = 0.0
    for stack in tables["stacks"]:
        for knobs in (MODEL_SETTINGS if "network" in stack else SETTINGS):
            if "network" in stack:
                b, a = transfer(network_elements(stack["network"], knobs))
            else:
                b, a = transfer(NETWORKS[stack["name"]](knobs))
            bz, az = scipy.signal.bilinear(b, a, fs=FS)
            _, want = scipy.signal.freqz(bz, az, worN=freqs, fs=FS)
            got = block_response(probe, stack, knobs, freqs)
            diff = np.abs(20 * np.log10(np.abs(got)) - 20 * np.log10(np.abs(want)))
            k = int(np.argmax(diff))
            worst = max(worst, diff[k])
            print("%-22s knobs %s: worst %.5f dB at %.0f Hz (level %.2f dB)" %
                  (stack["name"], knobs, diff[k], freqs[k], 20 * np.log10(np.abs(want[k]))))
            if diff[k] > TOLERANCE_DB:
                fail("%s at %s differs by %.3f dB at %.0f Hz" % (stack["name"], knobs, diff[k], freqs[k]))
    print("all tone stacks within %.3f dB (limit %.1f dB)" % (worst, TOLERANCE_DB))


if __name__ == "__main__":
    main()
