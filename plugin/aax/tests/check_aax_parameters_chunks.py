#!/usr/bin/python3
"""Vorn's AAX parameters and chunks in the mock host, iw_aax_host:

- the parameter dump, read with python's json, against the variant's
  parameter table (variants/vorn/parameters.json): one parameter per row
  in order, ids "0".."N-1", the row's name (where the table gives one), labelled rows discrete with a
  step per value (at most one per label) and the labels as texts, the others continuous with 128
  steps; every float without formatter shows '%.2f%s' % (value, unit) at
  five positions; the master bypass named by its row;
- the saved chunks, read with python's struct: 'elck' then the variant's
  tag, whose data is the VST3 component's getState stream of the same
  (default) preset after its b"NRVR" and length, with the five chunk tags;
- a project's chunks handed back: the processor chunk of a bypassed VST3
  state turns the bypass on (its globals and its parameter), a chunk under
  Kesh's tag is refused with -20007; typing "On" into the bypass reaches
  the processor's state, a text no label has is refused.

Usage: check_aax_parameters_chunks.py IW_AAX_HOST COMPONENT_PROBE ADAPTER_PROBE RESOURCES_BIN AAXPLUGIN_FOLDER PARAMETERS_JSON
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HOST, PROBE, ADAPTER, RESOURCES, BUNDLES, TABLE = sys.argv[1:7]
FAILURES = []
CHUNKS = [b"RHCP", b"VGCP", b"AMCP", b"ADCP", b"BDCP"]


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def environment(root):
    return dict(os.environ, IRONWAKE_INSTALL_ROOT=root, HOME=os.path.join(root, "home"),
                XDG_CONFIG_HOME=os.path.join(root, "config"), XDG_DOCUMENTS_DIR=os.path.join(root, "documents"))


def session(root, name, **keys):
    script = {"input": 2, "output": 2, "buffer": 256, "idleMs": 400,
              "saveChunks": os.path.join(root, name + ".chunks"),
              "parameters": os.path.join(root, name + ".json")}
    script.update(keys)
    path = os.path.join(root, name + ".script.json")
    with open(path, "w") as f:
        json.dump(script, f)
    done = subprocess.run([HOST, os.path.join(BUNDLES, "Vorn.aaxplugin"), path, os.path.join(root, "in.wav"),
                           os.path.join(root, name + ".wav")], env=environment(root), capture_output=True, text=True)
    check(done.returncode == 0, "%s: host exits %d (%s)" % (name, done.returncode, done.stderr))
    report = json.loads(done.stdout.strip().splitlines()[-1])
    with open(script["parameters"]) as f:
        dump = json.load(f)
    with open(script["saveChunks"], "rb") as f:
        saved = read_chunks(f.read(), name)
    return report, dump, saved


def read_chunks(data, name):
    count, = struct.unpack_from("<I", data, 0)
    at, out = 4, []
    for _ in range(count):
        tag, size = struct.unpack_from("<4sI", data, at)
        out.append((tag, data[at + 8:at + 8 + size]))
        at += 8 + size
    check(at == len(data), "%s: chunk file ends at %d of %d" % (name, at, len(data)))
    return out


def write_chunks(path, chunks):
    with open(path, "wb") as f:
        f.write(struct.pack("<I", len(chunks)))
        for tag, data in chunks:
            f.write(struct.pack("<4sI", tag, len(data)) + data)


def vst3_state(root, name, *extra):
    target = os.path.join(root, name)
    subprocess.run([PROBE, "state", root, target, *extra], check=True, capture_output=True, env=environment(root))
    with open(target, "rb") as f:
        stream = f.read()
    check(stream[:4] == b"NRVR" and struct.unpack_from("<I", stream, 4)[0] == len(stream) - 8,
          "%s: VST3 head %r" % (name, stream[:8]))
    return stream[8:]


def tags(state):
    at, found = 0, []
    while at + 16 <= len(state):
        tag, _, size = struct.unpack_from("<4sIQ", state, at)
        found.append(tag)
        at += 16 + size
    return found


def bypass_global(state):
    at = 0
    while at + 16 <= len(state):
        tag, _, size = struct.unpack_from("<4sIQ", state, at)
        if tag == b"VGCP":
            return struct.unpack_from("<iB", state, at + 16)
        at += 16 + size
    return None


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def parameters(dump):
    with open(TABLE) as f:
        rows = json.load(f)
    got = dump["parameters"]
    check(len(got) == len(rows), "dump has %d parameters for %d rows" % (len(got), len(rows)))
    for i, (row, p) in enumerate(zip(rows, got)):
        what = "parameter %d (%s)" % (i, row["id"])
        # Rows of a model's controls are named after the model at start-up.
        check(p["id"] == str(i) and p["name"] == row.get("name", p["name"]) and p["name"] != "",
              "%s: id %s name %r" % (what, p["id"], p["name"]))
        labels = row.get("options")
        if labels:
            # The engine's range may hold fewer values than the labels.
            steps = p["steps"]
            check(p["type"] == 0 and p["valueType"] == "int" and 2 <= steps <= len(labels),
                  "%s: type %s %s, %d steps for %d labels" % (what, p["type"], p["valueType"], steps, len(labels)))
            check(p["min"] == 0 and p["max"] == steps - 1, "%s: range %s..%s" % (what, p["min"], p["max"]))
            want = [labels[int(n * (steps - 1) + 0.5)] for n in (0, 0.25, 0.5, 0.75, 1)]
            check(p["texts"] == want, "%s: texts %s, python %s" % (what, p["texts"], want))
        else:
            check(p["type"] == 1 and p["valueType"] == "float" and p["steps"] == 128,
                  "%s: type %s %s, %d steps" % (what, p["type"], p["valueType"], p["steps"]))
            if "formatter" not in row:
                lo, hi = p["min"], p["max"]
                want = ["%.2f%s" % (f32(lo + n * (hi - lo)), row.get("unit", "")) for n in (0, 0.25, 0.5, 0.75, 1)]
                check(p["texts"] == want, "%s: texts %s, python %s" % (what, p["texts"], want))
    bypass = [i for i, row in enumerate(rows) if int(row["id"], 16) == 0x1F000]
    check(bypass and dump["masterBypass"] == str(bypass[0]), "master bypass %r" % dump["masterBypass"])
    return bypass[0] if bypass else 0


with tempfile.TemporaryDirectory() as root:
    data = os.path.join(root, "share", "Vantrel", "Vorn", "data")
    os.makedirs(data)
    for folder in ("config", "home", "documents"):
        os.makedirs(os.path.join(root, folder))
    shutil.copyfile(RESOURCES, os.path.join(data, "Resources.bin"))
    subprocess.run([ADAPTER, "cupboard", os.path.join(data, "cupboard.bin")], check=True)
    subprocess.run(["sox", "-n", "-r", "48000", "-c", "2", "-b", "16", os.path.join(root, "in.wav"), "synth", "0.1",
                    "sine", "440", "vol", "0.4"], check=True)

    report, dump, saved = session(root, "fresh")
    bypass = parameters(dump)
    check([tag for tag, _ in saved] == [b"kcle", b"NRVR"], "chunk ids %s" % [tag for tag, _ in saved])
    fresh = vst3_state(root, "fresh.vst3")
    if len(saved) == 2:
        check(saved[1][1] == fresh, "processor chunk (%d bytes) differs from the VST3 state (%d bytes)" %
              (len(saved[1][1]), len(fresh)))
        check(tags(saved[1][1]) == CHUNKS, "processor chunk tags %s" % tags(saved[1][1]))

    bypassed = vst3_state(root, "bypassed.vst3", "bypass")
    project = os.path.join(root, "project.chunks")
    write_chunks(project, [(b"NRVR", bypassed), (b"HSKR", bypassed)])
    report, dump, saved = session(root, "restored", restoreChunks=project)
    check(report["restored"] == [0, -20007], "restore results %s" % report["restored"])
    check(len(saved) == 2 and bypass_global(saved[1][1]) == (1, 1), "restored: bypass %s" %
          (bypass_global(saved[1][1]) if len(saved) == 2 else None,))
    check(dump["parameters"][bypass]["normalized"] == 1, "restored: bypass parameter %s" %
          dump["parameters"][bypass]["normalized"])

    report, dump, saved = session(root, "typed", edits=[{"buffer": 0, "id": str(bypass), "text": "On"},
                                                        {"buffer": 0, "id": str(bypass), "text": "nonsense"}])
    check(report["refusedEdits"] == 1, "typed: %s edits refused" % report["refusedEdits"])
    check(len(saved) == 2 and bypass_global(saved[1][1]) == (1, 1), "typed: bypass %s" %
          (bypass_global(saved[1][1]) if len(saved) == 2 else None,))

if FAILURES:
    sys.exit(1)
print("aax parameters and chunks: the dump matches the table, the processor chunk is the VST3 state, chunks restore")
