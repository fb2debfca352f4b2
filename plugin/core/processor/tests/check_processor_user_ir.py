#!/usr/bin/python3
"""Cross-checks the processor's user impulse responses against python and
sox: an Ironwake.prefs written by python's json names the user's IR folder;
a 48 kHz float WAV of 2048 samples ending in 0, made by sox in a subfolder
there, loads through LoadUserIR, and the uuid of the channel's record
(GetIRInfo) equals python's hashlib.md5 of the file's sample bytes (at
48 kHz, 2048 samples long and ending in 0, the engine form is the file's
own samples). Paths that would leave the folder load nothing.

Usage: check_processor_user_ir.py PROBE ADAPTER_PROBE RESOURCES_BIN
"""

import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

PROBE, ADAPTER_PROBE, RESOURCES = sys.argv[1], sys.argv[2], sys.argv[3]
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


def load(root, env, channel, relpath):
    done = subprocess.run([PROBE, "loaduserir", root, str(channel), relpath], check=True, capture_output=True,
                          text=True, env=env)
    return json.loads(done.stdout)


with tempfile.TemporaryDirectory() as root:
    data = os.path.join(root, "share", "Vantrel", "Vorn", "data")
    os.makedirs(data)
    shutil.copyfile(RESOURCES, os.path.join(data, "Resources.bin"))
    subprocess.run([ADAPTER_PROBE, "cupboard", os.path.join(data, "cupboard.bin")], check=True)

    config = os.path.join(root, "config")
    folder = os.path.join(root, "My IRs")
    os.makedirs(os.path.join(config, "Vantrel", "Ironwake"))
    os.makedirs(os.path.join(folder, "Cabs"))
    with open(os.path.join(config, "Vantrel", "Ironwake", "Ironwake.prefs"), "w") as f:
        json.dump({"UserIRPath": folder, "Other": [1, 2]}, f)
    env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_DOCUMENTS_DIR=os.path.join(root, "documents"),
               HOME=os.path.join(root, "home"))

    ir = os.path.join(folder, "Cabs", "tone.wav")
    subprocess.run(["sox", "-D", "-n", "-r", "48000", "-c", "1", "-b", "32", "-e", "floating-point", ir,
                    "synth", "2047s", "sine", "600", "vol", "0.4", "pad", "0", "1s"], check=True)
    samples = data_chunk(ir)
    check(len(samples) == 4 * 2048, "sox wrote %d sample bytes" % len(samples))

    for channel, relpath in ((0, "Cabs/tone.wav"), (1, "Cabs\\tone.wav")):
        got = load(root, env, channel, relpath)
        check(got["start"] == 0, "the processor started: %s" % got)
        check(got["folder"] == folder, "the folder came from the preferences: %s" % got["folder"])
        check(got["result"] == 0, "LoadUserIR of %s gave %d" % (relpath, got["result"]))
        check(got["uuid"] == hashlib.md5(samples).hexdigest(),
              "uuid %s, python's md5 %s" % (got["uuid"], hashlib.md5(samples).hexdigest()))
        check(got["path"] == relpath, "the record's path is %s" % got["path"])
        check(got["load"] == 0, "the record's load result is %d" % got["load"])

    with open(os.path.join(root, "outside.wav"), "wb") as f:
        f.write(open(ir, "rb").read())
    for relpath in ("../outside.wav", os.path.join(root, "outside.wav")):
        got = load(root, env, 0, relpath)
        check(got["result"] == -4 and got["uuid"] == "" and got["path"] == "",
              "%s was refused: %s" % (relpath, got))

if FAILURES:
    sys.exit(1)
print("processor user IRs: the preferences' folder, sox's file, uuid equals the md5 of its samples")
