#!/usr/bin/python3
"""Reads the processor component's host state with python's struct, as a
host's project keeps it, and restores it in a fresh component:

- the stream is the variant's tag (b"NRVR" for Vorn, its four characters
  reversed), a u32 equal to the stream's size - 8, then the processor's
  chunks {u32 tag, u32 version, u64 size} in the order module, globals, MIDI
  assignments, slot A, slot B, filling the length exactly;
- a state with the master bypass on holds it as the globals' first value
  (kind 1, byte 1), where a fresh component's holds 0;
- that state, given to a new component with setState, comes back from its
  getState byte for byte; with another variant's tag it is ignored and the
  new component's state stays its own.

Usage: check_component_state.py COMPONENT_PROBE ADAPTER_PROBE RESOURCES_BIN
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

PROBE, ADAPTER, RESOURCES = sys.argv[1], sys.argv[2], sys.argv[3]
FAILURES = []
CHUNKS = [(b"RHCP", 4), (b"VGCP", 4144), (b"AMCP", 2052), (b"ADCP", 11530), (b"BDCP", 11530)]


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def state(root, name, *extra):
    target = os.path.join(root, name)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(root, "config"), HOME=os.path.join(root, "home"),
               XDG_DOCUMENTS_DIR=os.path.join(root, "documents"))
    done = subprocess.run([PROBE, "state", root, target, *extra], check=True, capture_output=True, text=True,
                          env=env)
    got = json.loads(done.stdout.strip().splitlines()[-1])
    check(got == {"initialize": 0, "setState": 0, "getState": 0}, "%s: component answers %s" % (name, got))
    with open(target, "rb") as f:
        return f.read()


def chunks(stream, name):
    """The chunk payloads by tag, after checking the head and the layout."""
    check(len(stream) >= 8, "%s: %d bytes" % (name, len(stream)))
    tag, length = struct.unpack_from("<4sI", stream, 0)
    check(tag == b"NRVR", "%s: tag %r" % (name, tag))
    check(length == len(stream) - 8, "%s: length %d for %d bytes" % (name, length, len(stream)))
    at, found = 8, {}
    for want, size in CHUNKS:
        if at + 16 > len(stream):
            check(False, "%s: no room for chunk %r at %d" % (name, want, at))
            return found
        got, version, payload = struct.unpack_from("<4sIQ", stream, at)
        check(got == want and version == 1 and payload == size,
              "%s: chunk at %d is %r version %d of %d bytes, wanted %r of %d" % (name, at, got, version, payload,
                                                                                 want, size))
        found[got] = stream[at + 16:at + 16 + payload]
        at += 16 + payload
    check(at == len(stream), "%s: chunks end at %d of %d" % (name, at, len(stream)))
    return found


with tempfile.TemporaryDirectory() as root:
    data = os.path.join(root, "share", "Vantrel", "Vorn", "data")
    os.makedirs(data)
    for folder in ("config", "home", "documents"):
        os.makedirs(os.path.join(root, folder))
    shutil.copyfile(RESOURCES, os.path.join(data, "Resources.bin"))
    subprocess.run([ADAPTER, "cupboard", os.path.join(data, "cupboard.bin")], check=True)

    fresh = state(root, "fresh.bin")
    bypassed = state(root, "bypassed.bin", "bypass")
    fresh_chunks = chunks(fresh, "fresh")
    bypassed_chunks = chunks(bypassed, "bypassed")
    if b"VGCP" in fresh_chunks and b"VGCP" in bypassed_chunks:
        check(struct.unpack_from("<iB", fresh_chunks[b"VGCP"], 0) == (1, 0),
              "fresh: master bypass %r" % (struct.unpack_from("<iB", fresh_chunks[b"VGCP"], 0),))
        check(struct.unpack_from("<iB", bypassed_chunks[b"VGCP"], 0) == (1, 1),
              "bypassed: master bypass %r" % (struct.unpack_from("<iB", bypassed_chunks[b"VGCP"], 0),))
    if b"RHCP" in fresh_chunks:
        check(struct.unpack("<I", fresh_chunks[b"RHCP"])[0] != 0, "module version is 0")

    restored = state(root, "restored.bin", "from=" + os.path.join(root, "bypassed.bin"))
    check(restored == bypassed, "restored state differs from the one set (%d and %d bytes)" %
          (len(restored), len(bypassed)))

    foreign = os.path.join(root, "foreign.bin")
    with open(foreign, "wb") as f:
        f.write(b"HSKR" + bypassed[4:])
    ignored = state(root, "ignored.bin", "from=" + foreign)
    check(ignored == fresh, "another variant's state was applied")

if FAILURES:
    sys.exit(1)
print("component state: tag, length and five chunks read by struct; it round-trips byte for byte")
