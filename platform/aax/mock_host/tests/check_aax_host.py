#!/usr/bin/python3
"""Runs the three AAX modules in the mock host, iw_aax_host:

- each --describe dump, read with python's json, against the effect table:
  three algorithms with their stems and type ids, the MIDI node named after
  the product with channel mask 1, property 304 = 1, the package names and
  version 1;
- a sox-made 440 Hz sine rendered through Vorn in all three stem
  configurations (with tempo, play state, a controller and automation on
  the way) comes back with the configuration's channel count, rate and
  length, as sox --i and python's wave read it, and is not silent;
- bypassed by automation, a stereo render is the input sample for sample
  after the second buffer.

Usage: check_aax_host.py IW_AAX_HOST ADAPTER_PROBE RESOURCES_BIN AAXPLUGIN_FOLDER
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import wave

HOST, ADAPTER, RESOURCES, BUNDLES = sys.argv[1:5]
FAILURES = []

MONO, STEREO = 1, 0x10002
# Property numbers of the dump: stems, type id, manufacturer, product.
IN, OUT, TYPE, MANUFACTURER, PRODUCT, HOST_GUI = "4", "5", "3", "1", "2", "60"
VARIANTS = {
    "Vorn": ("9RQV", ["9RVM", "9RVS", "9VMS"], "9VR"),
    "Kesh": ("9RQK", ["9RKM", "9RKS", "9KMS"], "9KS"),
    "Ulvo": ("9RQU", ["9RUM", "9RUS", "9UMS"], "9UL"),
}


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def fourcc(text):
    return int.from_bytes(text.encode("ascii"), "big")


def describe(variant):
    bundle = os.path.join(BUNDLES, variant + ".aaxplugin")
    done = subprocess.run([HOST, "--describe", bundle], capture_output=True, text=True)
    check(done.returncode == 0, "%s: --describe exits %d (%s)" % (variant, done.returncode, done.stderr))
    got = json.loads(done.stdout)
    product, types, short = VARIANTS[variant]
    check(got["result"] == 0, "%s: describe result %s" % (variant, got["result"]))
    check(len(got["effects"]) == 1, "%s: %d effects" % (variant, len(got["effects"])))
    effect = got["effects"][0]
    check(effect["id"] == "com.vantrel.%s.aax" % variant, "%s: effect id %s" % (variant, effect["id"]))
    check(effect["names"] == [variant], "%s: names %s" % (variant, effect["names"]))
    check(effect["categories"] == [0x2800], "%s: categories %s" % (variant, effect["categories"]))
    check(effect["properties"] == {"304": 1}, "%s: effect properties %s" % (variant, effect["properties"]))
    check(effect["procs"] == [0, 1], "%s: create procedures %s" % (variant, effect["procs"]))
    stems = [(MONO, MONO), (STEREO, STEREO), (MONO, STEREO)]
    check(len(effect["algorithms"]) == 3, "%s: %d algorithms" % (variant, len(effect["algorithms"])))
    for algorithm, (i, o), type_id in zip(effect["algorithms"], stems, types):
        p = algorithm["properties"]
        what = "%s %s" % (variant, type_id)
        check((p[IN], p[OUT]) == (i, o), "%s: stems %s, %s" % (what, p[IN], p[OUT]))
        check(p[TYPE] == fourcc(type_id), "%s: type id %#x" % (what, p[TYPE]))
        check(p[MANUFACTURER] == fourcc("Vntl"), "%s: manufacturer %#x" % (what, p[MANUFACTURER]))
        check(p[PRODUCT] == fourcc(product), "%s: product %#x" % (what, p[PRODUCT]))
        check(p[HOST_GUI] == 1, "%s: property 60 %s" % (what, p[HOST_GUI]))
        check(algorithm["midiNodes"] == [{"field": 0, "type": 0, "name": variant, "mask": 1}],
              "%s: MIDI nodes %s" % (what, algorithm["midiNodes"]))
    check(got["manufacturer"] == "Vantrel", "%s: manufacturer %s" % (variant, got["manufacturer"]))
    check(got["packages"] == [variant, short, short], "%s: packages %s" % (variant, got["packages"]))
    check(got["version"] == 1, "%s: version %s" % (variant, got["version"]))


def render(root, script, source, target):
    path = os.path.join(root, "script.json")
    with open(path, "w") as f:
        json.dump(script, f)
    env = dict(os.environ, IRONWAKE_INSTALL_ROOT=root, HOME=os.path.join(root, "home"),
               XDG_CONFIG_HOME=os.path.join(root, "config"), XDG_DOCUMENTS_DIR=os.path.join(root, "documents"))
    done = subprocess.run([HOST, os.path.join(BUNDLES, "Vorn.aaxplugin"), path, source, target], env=env,
                          capture_output=True, text=True)
    check(done.returncode == 0, "render exits %d (%s)" % (done.returncode, done.stderr))
    report = json.loads(done.stdout.strip().splitlines()[-1])
    check(report["init"] == 0 and report["describe"] == 0, "render report %s" % report)
    return report


def sox_info(path, flag):
    return subprocess.run(["sox", "--i", flag, path], check=True, capture_output=True, text=True).stdout.strip()


def pcm16(root, path):
    """The file as 16-bit frames (no dither), read with python's wave."""
    converted = path + ".16.wav"
    subprocess.run(["sox", "-D", path, "-b", "16", "-e", "signed-integer", converted], check=True)
    with wave.open(converted, "rb") as w:
        return w.getnchannels(), w.getframerate(), w.getnframes(), w.readframes(w.getnframes())


def configurations(root):
    for channels in (1, 2):
        subprocess.run(["sox", "-n", "-r", "48000", "-c", str(channels), "-b", "16",
                        os.path.join(root, "sine%d.wav" % channels), "synth", "1", "sine", "440", "vol", "0.4"],
                       check=True)
    for inputs, outputs in ((1, 1), (2, 2), (1, 2)):
        what = "%d to %d" % (inputs, outputs)
        source = os.path.join(root, "sine%d.wav" % inputs)
        target = os.path.join(root, "out_%d_%d.wav" % (inputs, outputs))
        script = {"input": inputs, "output": outputs, "buffers": [256, 512, 64],
                  "tempo": [{"buffer": 0, "bpm": 120}], "playing": [{"buffer": 3, "on": True}],
                  "midi": [{"buffer": 5, "frame": 10, "bytes": [176, 7, 90]}],
                  "automation": [{"buffer": 7, "id": "0", "type": "float", "value": -3.0}]}
        render(root, script, source, target)
        check(sox_info(target, "-c") == str(outputs), "%s: sox --i channels %s" % (what, sox_info(target, "-c")))
        check(sox_info(target, "-r") == "48000", "%s: sox --i rate %s" % (what, sox_info(target, "-r")))
        check(sox_info(target, "-s") == "48000", "%s: sox --i samples %s" % (what, sox_info(target, "-s")))
        channels, rate, frames, data = pcm16(root, target)
        check((channels, rate, frames) == (outputs, 48000, 48000), "%s: wave reads %s" % (what, (channels, rate, frames)))
        tail = data[len(data) // 2:]
        peak = max(abs(int.from_bytes(tail[k:k + 2], "little", signed=True)) for k in range(0, len(tail), 2))
        check(peak > 300, "%s: second half peak %d" % (what, peak))


def bypassed(root):
    source = os.path.join(root, "sine2.wav")
    target = os.path.join(root, "bypassed.wav")
    script = {"input": 2, "output": 2, "buffer": 256, "idleMs": 400,
              "automation": [{"buffer": 0, "id": "10", "type": "int", "value": 1}]}
    report = render(root, script, source, target)
    check(report["latency"] == 0, "bypassed: latency %s" % report["latency"])
    _, _, _, x = pcm16(root, source)
    _, _, _, y = pcm16(root, target)
    skip = 2 * 256 * 2 * 2
    check(len(x) == len(y) and x[skip:] == y[skip:], "bypassed: output differs from the input")


describe("Vorn")
describe("Kesh")
describe("Ulvo")
with tempfile.TemporaryDirectory() as root:
    data = os.path.join(root, "share", "Vantrel", "Vorn", "data")
    os.makedirs(data)
    for folder in ("config", "home", "documents"):
        os.makedirs(os.path.join(root, folder))
    shutil.copyfile(RESOURCES, os.path.join(data, "Resources.bin"))
    subprocess.run([ADAPTER, "cupboard", os.path.join(data, "cupboard.bin")], check=True)
    configurations(root)
    bypassed(root)

if FAILURES:
    sys.exit(1)
print("aax host: three modules describe their effect; Vorn renders in all three configurations and bypasses")
