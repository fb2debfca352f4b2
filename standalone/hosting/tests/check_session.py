#!/usr/bin/python3
"""The real Vorn module's session, saved in one process and restored in
another, read with python's struct from the file's own table:

- at offset 0 b"CORP" and a u32 PROC size equal to the file's length - 8,
  at 8 b"PMOC" and a u32 COMP size equal to the length - 16;
- the COMP payload is the component's state: b"NRVR", a u32 of its size
  - 8, then the processor's 29,340 bytes beginning b"RHCP";
- the state the saving process wrote equals that payload, differs from a
  fresh instance's, and the restoring process gets it back byte for byte.

Usage: check_session.py SESSION_HELPER BUNDLE ADAPTER_PROBE RESOURCES_BIN
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HELPER, BUNDLE, ADAPTER, RESOURCES = sys.argv[1:5]
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def read(path):
    with open(path, "rb") as f:
        return f.read()


with tempfile.TemporaryDirectory() as root:
    data = os.path.join(root, "share", "Vantrel", "Vorn", "data")
    os.makedirs(data)
    for folder in ("config", "home"):
        os.makedirs(os.path.join(root, folder))
    shutil.copyfile(RESOURCES, os.path.join(data, "Resources.bin"))
    subprocess.run([ADAPTER, "cupboard", os.path.join(data, "cupboard.bin")], check=True)
    env = dict(os.environ, IRONWAKE_INSTALL_ROOT=root, HOME=os.path.join(root, "home"),
               XDG_CONFIG_HOME=os.path.join(root, "config"))
    session = os.path.join(root, "config", "Vantrel", "Vorn", "Vorn.session")
    saved, fresh, restored = (os.path.join(root, n) for n in ("saved.bin", "fresh.bin", "restored.bin"))
    subprocess.run([HELPER, "real-save", BUNDLE, session, saved], env=env, check=True, timeout=120)
    subprocess.run([HELPER, "real-restore", BUNDLE, session, fresh, restored], env=env, check=True, timeout=120)

    image = read(session)
    check(len(image) >= 16, "the session holds %d bytes" % len(image))
    proc_tag, proc_size, comp_tag, comp_size = struct.unpack_from("<4sI4sI", image, 0)
    check(proc_tag == b"CORP" and proc_size == len(image) - 8,
          "PROC block %r of %d bytes in a file of %d" % (proc_tag, proc_size, len(image)))
    check(comp_tag == b"PMOC" and comp_size == len(image) - 16,
          "COMP block %r of %d bytes in a file of %d" % (comp_tag, comp_size, len(image)))
    comp = image[16:16 + comp_size]
    tag, length = struct.unpack_from("<4sI", comp, 0)
    check(tag == b"NRVR" and length == len(comp) - 8, "the state begins %r, %d for %d bytes" % (tag, length, len(comp)))
    check(len(comp) == 8 + 29340 and comp[8:12] == b"RHCP",
          "the processor's state is %d bytes beginning %r" % (len(comp) - 8, comp[8:12]))
    check(read(saved) == comp, "the saved file does not hold the state the component gave")
    check(read(fresh) != comp, "the moved parameter left the state as a fresh instance's")
    check(read(restored) == comp, "the restored component's state differs from the saved one")

if FAILURES:
    sys.exit(1)
print("session: CORP/PMOC blocks around Vorn's NRVR state of 29,340 processor bytes, restored byte for byte")
