#!/usr/bin/python3
"""Cross-checks the engine adapter's impulse-response files against sox and
python: a 48 kHz float WAV of 2048 samples ending in 0, made by sox, loads
through LoadIRFile into an engine instance, and the "uuid" the load reports
equals python's hashlib.md5 of the file's sample bytes (at 48 kHz, 2048
samples long and ending in 0, the engine form is the file's own samples).

Usage: check_adapter_ir_file.py PROBE RESOURCES_BIN
"""

import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

PROBE, RESOURCES = sys.argv[1], sys.argv[2]
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def data_chunk(path):
    with open(path, "rb") as f:
        riff = f.read()
    assert riff[:4] == b"RIFF" and riff[8:12] == b"WAVE"
    at = 12
    while at + 8 <= len(riff):
        tag, size = struct.unpack_from("<4sI", riff, at)
        if tag == b"data":
            return riff[at + 8:at + 8 + size]
        at += 8 + size + (size & 1)
    raise ValueError("no data chunk")


with tempfile.TemporaryDirectory() as root:
    data = os.path.join(root, "share", "Vantrel", "Vorn", "data")
    os.makedirs(data)
    shutil.copyfile(RESOURCES, os.path.join(data, "Resources.bin"))
    subprocess.run([PROBE, "cupboard", os.path.join(data, "cupboard.bin")], check=True)

    ir = os.path.join(root, "ir.wav")
    subprocess.run(["sox", "-D", "-n", "-r", "48000", "-c", "1", "-b", "32", "-e", "floating-point", ir,
                    "synth", "2047s", "sine", "700", "vol", "0.5", "pad", "0", "1s"], check=True)
    samples = data_chunk(ir)
    check(len(samples) == 4 * 2048, "sox wrote %d sample bytes" % len(samples))
    check(struct.unpack_from("<f", samples, len(samples) - 4)[0] == 0.0, "the last sample is 0")

    done = subprocess.run([PROBE, "loadirfile", root, ir, "1"], check=True, capture_output=True, text=True)
    got = json.loads(done.stdout)
    check(got["init"] >= 0 and got["handle"] >= 0, "the engine and an instance started: %s" % got)
    check(got["result"] == 0, "LoadIRFile gave %d" % got["result"])
    check(got["uuid"] == hashlib.md5(samples).hexdigest(),
          "uuid %s, python's md5 %s" % (got["uuid"], hashlib.md5(samples).hexdigest()))

if FAILURES:
    sys.exit(1)
print("adapter IR file: uuid equals the md5 of the file's samples")
