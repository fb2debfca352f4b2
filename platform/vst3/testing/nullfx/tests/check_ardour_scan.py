#!/usr/bin/python3
"""NullFx.vst3 through Ardour's own VST3 scanner.

Usage: check_ardour_scan.py BUNDLE

Copies the bundle into a fresh folder, runs ardour-vst3-scanner on it with
HOME and the cache folder inside that folder, and checks:
- the scanner exits 0, finds the plug-in and reports a stereo input and a
  stereo output bus;
- the cache file it writes names the plug-in, our vendor and two inputs and
  two outputs;
- the module's dynamic symbol table defines exactly the three VST3 entries.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ARDOUR_LIB = "/usr/lib/ardour7"
SCANNER = os.path.join(ARDOUR_LIB, "ardour-vst3-scanner")
ENTRIES = {"GetPluginFactory", "ModuleEntry", "ModuleExit"}


def fail(message, detail=""):
    print(f"FAIL: {message}", file=sys.stderr)
    if detail:
        print(detail, file=sys.stderr)
    sys.exit(1)


def scan(bundle, tmp):
    env = dict(os.environ, HOME=tmp, XDG_CACHE_HOME=os.path.join(tmp, "cache"), LD_LIBRARY_PATH=ARDOUR_LIB)
    run = subprocess.run([SCANNER, "-f", "-v", bundle], env=env, capture_output=True, text=True, timeout=120)
    output = run.stdout + run.stderr
    if run.returncode != 0:
        fail(f"the scanner exited with {run.returncode}", output)
    if "Found Plugin: NullFx" not in output:
        fail("the scanner did not find NullFx", output)
    # Each main audio bus line is followed by its bus and channel count.
    lines = [line.split("VST3: ", 1)[-1].strip() for line in output.splitlines()]
    for direction in ("kInput", "kOutput"):
        header = f"media: kAudio dir: {direction} type: kMain n_busses: 1"
        if header not in lines:
            fail(f"no main audio {direction} bus reported", output)
        following = lines[lines.index(header) + 1]
        if following != "- bus: 0 count: 2":
            fail(f"main audio {direction} bus is not stereo: {following!r}", output)
    return output


def check_cache(tmp):
    caches = glob.glob(os.path.join(tmp, "cache", "ardour7", "vst", "*.v3i"))
    if len(caches) != 1:
        fail(f"expected one cache file, found {caches}")
    root = ET.parse(caches[0]).getroot()
    infos = root.findall("VST3Info")
    if len(infos) != 1:
        fail(f"expected one VST3Info, found {len(infos)}", ET.tostring(root, encoding="unicode"))
    info = infos[0].attrib
    expected = {"name": "NullFx", "vendor": "Vantrel", "n_inputs": "2", "n_outputs": "2"}
    for key, value in expected.items():
        if info.get(key) != value:
            fail(f"cache {key} is {info.get(key)!r}, expected {value!r}", ET.tostring(root, encoding="unicode"))


def check_exports(bundle):
    binaries = glob.glob(os.path.join(bundle, "Contents", "*-linux", "NullFx.so"))
    if len(binaries) != 1:
        fail(f"expected one module binary, found {binaries}")
    nm = subprocess.run(["nm", "-D", "--defined-only", binaries[0]], capture_output=True, text=True, check=True)
    names = {fields[-1] for fields in (line.split() for line in nm.stdout.splitlines()) if len(fields) >= 2}
    if names != ENTRIES:
        fail(f"exported symbols {sorted(names)}, expected {sorted(ENTRIES)}")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    source = sys.argv[1].rstrip("/")
    with tempfile.TemporaryDirectory() as tmp:
        bundle = os.path.join(tmp, "vst3", os.path.basename(source))
        shutil.copytree(source, bundle)
        scan(bundle, tmp)
        check_cache(tmp)
        check_exports(bundle)
    print("NullFx: found by Ardour's scanner, stereo in and out, three entries exported")
    return 0


if __name__ == "__main__":
    sys.exit(main())
