#!/usr/bin/python3
"""Vorn.vst3, Kesh.vst3 and Ulvo.vst3 in Ardour.

Usage: check_ardour_modules.py BUILD VARIANTS YQ_ENTRIES [--standalone PROGRAM] BUNDLE...

BUILD is the build tree, which holds the compiled host tables and is
installed from; VARIANTS the source folder of the variants (each one's
vst3.json); YQ_ENTRIES the engine's list of entries.

The machine data folder is an empty one throughout: the modules play only
from the data their bundles carry. Every module is a minute older than
Ardour's cache, which it trusts only when newer. Then:
- Vorn.vst3 copied alone into an empty VST3_PATH: Ardour's scanner finds
  it, category "Fx", two inputs and two outputs;
- the bundles copied into a fresh folder: the scanner finds each plug-in;
  its cache file gives the name, vendor "Vantrel", category "Fx", version
  "1.00.0", "VST 3.6.0", two inputs, two outputs, one MIDI input and the
  variant's processor class id;
- each module's symbol table defines exactly the five module entries and
  the engine's yq_ entries;
- `cmake --install` into a temporary prefix puts the three bundles under
  lib/vst3/ and their data under share/Vantrel/<Variant>/data/, and the
  scanner finds the installed three;
- a headless Ardour session (check_modules.lua) on the copied bundles shows
  Vorn's 118 and Kesh's 122 host parameters under the host table's names,
  renders a 997 Hz sine at -12 dB through Vorn and through Vorn bypassed,
  renders it through a second Vorn whose "Input Level" was set the moment
  it was inserted, and gets back the values it set after saving, stripping
  Ardour's own copies of the values (its ports and controls) from the
  session file and loading again, so that they come back only through the
  modules' component state and the controllers' reading of it;
- python reads the renders (the peak at 997 Hz; bypassed, the sine's
  amplitude to within one LSB under Ardour's dither; the early-set Vorn's
  render differs from the default's) and the saved session's VST3 state:
  each module's "Comp" entry holds the variant's tag and the length of
  what follows it, and the early-set Vorn's slot A holds the set "Input
  Level".
- with --standalone, PROGRAM (ironwake-vorn) renders the same sine, made
  by sox at the phase Ardour's generator stood at, through the same Vorn
  bundle: past the start-up cross-fade, and with the two renders' levels
  matched by one least-squares gain, they differ by less than -80 dBFS RMS.
  The gain is allowed 0.1 dB: in most runs Ardour hands the plug-in values
  of its own right after inserting it, which leave Vorn's render 0.024 dB
  louder than its default preset plays (in the other runs the two renders
  differ by -86 dBFS with no gain at all).
"""
import base64
import glob
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import wave
import xml.etree.ElementTree as ET

import numpy as np
from scipy.io import wavfile

ARDOUR_LIB = "/usr/lib/ardour7"
SCANNER = os.path.join(ARDOUR_LIB, "ardour-vst3-scanner")
LUA = "/usr/bin/ardour7-lua"
HERE = os.path.dirname(os.path.abspath(__file__))
MODULE_ENTRIES = {"GetPluginFactory", "ModuleEntry", "ModuleExit", "InitDll", "ExitDll"}
RATE = 48000
FRAMES = 96000
SINE_HZ = 997.0
SINE_DB = -12.0
# Hosted variants: their host parameter count and state tag as stored.
HOSTED = {"Vorn": (118, b"NRVR"), "Kesh": (122, b"HSKR")}


def fail(message, detail=""):
    print(f"FAIL: {message}", file=sys.stderr)
    if detail:
        print(detail, file=sys.stderr)
    sys.exit(1)


# The host parameter the early-set Vorn has moved, and its core id.
INPUT_LEVEL_ID = 0x200


def environment(tmp):
    # An empty machine data folder: what plays must come from the bundles.
    root = os.path.join(tmp, "no-machine-data")
    os.makedirs(root, exist_ok=True)
    return dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "config"),
                XDG_CACHE_HOME=os.path.join(tmp, "cache"), VST3_PATH=os.path.join(tmp, "vst3"),
                IRONWAKE_INSTALL_ROOT=root)


def copy_bundle(source, folder):
    """source copied into folder, its module older than any cache."""
    variant = os.path.basename(source)[:-len(".vst3")]
    bundle = os.path.join(folder, os.path.basename(source))
    shutil.copytree(source, bundle)
    stale = time.time() - 60
    os.utime(module_binary(bundle, variant), (stale, stale))
    return bundle, variant


def module_binary(bundle, variant):
    binary = os.path.join(bundle, "Contents", "x86_64-linux", f"{variant}.so")
    if not os.path.isfile(binary):
        fail(f"{bundle} has no Contents/x86_64-linux/{variant}.so")
    return binary


def scan(env, bundle, variant, class_ids):
    run = subprocess.run([SCANNER, "-f", "-v", bundle], env=dict(env, LD_LIBRARY_PATH=ARDOUR_LIB),
                         capture_output=True, text=True, timeout=60)
    output = run.stdout + run.stderr
    if run.returncode != 0 or f"Found Plugin: {variant}" not in output:
        fail(f"the scanner did not find {variant} (exit {run.returncode})", output)
    caches = glob.glob(os.path.join(env["XDG_CACHE_HOME"], "ardour7", "vst", "*.v3i"))
    for cache in caches:
        root = ET.parse(cache).getroot()
        if root.get("bundle") != bundle:
            continue
        infos = root.findall("VST3Info")
        if len(infos) != 1:
            fail(f"{variant}: expected one class in the cache", ET.tostring(root, encoding="unicode"))
        expected = {"name": variant, "vendor": "Vantrel", "category": "Fx", "version": "1.00.0",
                    "sdk-version": "VST 3.6.0", "n_inputs": "2", "n_outputs": "2", "n_midi_inputs": "1",
                    "uid": class_ids["processorClassId"]}
        for key, value in expected.items():
            if infos[0].get(key) != value:
                fail(f"{variant}: cache {key} is {infos[0].get(key)!r}, expected {value!r}",
                     ET.tostring(root, encoding="unicode"))
        return
    fail(f"{variant}: the scanner wrote no cache for {bundle}", output)


def check_exports(binary, yq_entries):
    nm = subprocess.run(["nm", "-D", "--defined-only", binary], capture_output=True, text=True, check=True)
    names = {fields[-1] for fields in (line.split() for line in nm.stdout.splitlines()) if len(fields) >= 2}
    expected = MODULE_ENTRIES | yq_entries
    if names != expected:
        fail(f"{os.path.basename(binary)} exports {sorted(names - expected)} beyond and lacks "
             f"{sorted(expected - names)}")


# glibc's words when its heap checks stop a process.
HEAP_ABORTS = ("double free or corruption", "free(): invalid", "corrupted size vs. prev_size",
               "malloc(): ", "munmap_chunk(): invalid pointer")
SESSION_ATTEMPTS = 5


def run_session(env, tmp):
    """The session's findings. A run that dies by a signal is run again, up
    to SESSION_ATTEMPTS in all, and says so; a run that ends with a failing
    check fails at once. Ardour 7.3 itself corrupts its heap now and then
    when a session with many automatable parameters exports: three exports
    through eight of its own "ACE EQ" plug-ins (208 parameters, none of ours
    loaded) abort the same way in about one run in three, in the teardown of
    its export channels or in the butler's automation clean-up after the
    export."""
    for attempt in range(1, SESSION_ATTEMPTS + 1):
        shutil.rmtree(os.path.join(tmp, "session"), ignore_errors=True)
        for render in ("wet", "bypassed", "level"):
            if os.path.exists(os.path.join(tmp, f"{render}.wav")):
                os.remove(os.path.join(tmp, f"{render}.wav"))
        run = subprocess.run([LUA, "-X", os.path.join(HERE, "check_modules.lua"), tmp], env=env,
                             capture_output=True, text=True, timeout=120)
        output = run.stdout + run.stderr
        findings = [line.split("\t")[1:] for line in run.stdout.splitlines() if line.startswith("IW\t")]
        if run.returncode == 0 and ["done"] in findings:
            return findings, output
        heap = [m for m in HEAP_ABORTS if m in run.stderr]
        if run.returncode >= 0 or attempt == SESSION_ATTEMPTS:
            fail(f"the Ardour session did not finish (exit {run.returncode}, attempt {attempt})", output)
        why = heap[0] if heap else f"signal {-run.returncode}"
        print(f"WARNING: attempt {attempt}: the Ardour session died ({why}); running it again", file=sys.stderr)
    raise AssertionError("unreachable")


def host_table_names(build, variant):
    """The row names of the variant's host table as the build compiled it."""
    source = open(os.path.join(build, "variants", f"variant_{variant.lower()}.cpp")).read()
    table = source[source.index("kRows[] = {"):]
    table = table[:table.index("};")]
    names = re.findall(r'^\s*\{0x[0-9a-fA-F]+u, "((?:[^"\\]|\\.)*)"', table, re.M)
    return [name.encode().decode("unicode_escape") for name in names]


def check_session(findings, output, build):
    for variant, (count, _) in HOSTED.items():
        rows = host_table_names(build, variant)
        plugin = [f for f in findings if f[0] == "plugin" and f[1] == variant]
        if plugin != [["plugin", variant, variant, str(count)]] or len(rows) != count:
            fail(f"{variant}: expected {count} parameters, got {plugin} and {len(rows)} rows", output)
        labels = {int(f[2]): f[3] for f in findings if f[0] == "label" and f[1] == variant}
        names = dict(enumerate(rows))
        if labels != names:
            wrong = [(i, labels.get(i), names[i]) for i in names if labels.get(i) != names[i]][:5]
            fail(f"{variant}: parameter labels differ from the host table: {wrong}")
        values = {kind: {int(f[2]): float(f[3]) for f in findings if f[0] == kind and f[1] == variant}
                  for kind in ("default", "set", "restored")}
        if len(values["set"]) != 2 or values["restored"] != values["set"]:
            fail(f"{variant}: values set {values['set']}, after loading {values['restored']}", output)
        for i, v in values["set"].items():
            if abs(v - values["default"][i]) < 1e-3:
                fail(f"{variant}: parameter {i} was not moved from its default {v}", output)
        if ["loaded", variant, variant] not in findings:
            fail(f"{variant}: not in the loaded session", output)
    for render in ("wet", "bypassed", "level"):
        if ["export", render, "true"] not in findings:
            fail(f"the {render} render failed", output)
    # The Vorn whose Input Level was set the moment it was inserted.
    values = {kind: {int(f[2]): float(f[3]) for f in findings if f[0] == kind and f[1] == "Early"}
              for kind in ("default", "set", "restored")}
    if len(values["set"]) != 1 or values["restored"] != values["set"]:
        fail(f"early-set Vorn: set {values['set']}, after loading {values['restored']}", output)
    (index, value), = values["set"].items()
    if abs(value - values["default"][index]) < 1e-3:
        fail(f"early-set Vorn: Input Level was not moved from its default {value}", output)
    if ["loaded", "Early", "Vorn"] not in findings:
        fail("early-set Vorn: not in the loaded session", output)
    return value


def read_wav(path):
    with wave.open(path) as w:
        if w.getframerate() != RATE or w.getnchannels() != 2 or w.getsampwidth() != 2:
            fail(f"{path}: not 16-bit stereo at {RATE} Hz")
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, 2).astype(float)
    if len(data) != FRAMES:
        fail(f"{path}: {len(data)} frames, expected {FRAMES}")
    return data


def sine_fit(x):
    """Amplitude and residual RMS of x against a 997 Hz sine of free phase, in LSB."""
    t = np.arange(len(x)) / RATE
    basis = np.stack([np.sin(2 * np.pi * SINE_HZ * t), np.cos(2 * np.pi * SINE_HZ * t), np.ones_like(t)], 1)
    coef, *_ = np.linalg.lstsq(basis, x, rcond=None)
    return np.hypot(coef[0], coef[1]), float(np.std(x - basis @ coef))


def check_renders(tmp):
    ideal = 10 ** (SINE_DB / 20) * 32768
    # Past the start, where the generator and the plug-in settle.
    settled = slice(RATE // 10, None)
    for render in ("wet", "bypassed"):
        data = read_wav(os.path.join(tmp, f"{render}.wav"))
        for channel in range(2):
            x = data[:, channel]
            spectrum = np.abs(np.fft.rfft(x * np.hanning(len(x))))
            peak = np.argmax(spectrum) * RATE / len(x)
            if abs(peak - SINE_HZ) > 3:
                fail(f"{render}: channel {channel} peaks at {peak:.1f} Hz, expected {SINE_HZ} Hz")
            amplitude, residual = sine_fit(x[settled])
            if render == "bypassed" and (abs(amplitude - ideal) > 1 or residual > 1):
                fail(f"bypassed: channel {channel} is a sine of {amplitude:.2f} LSB with {residual:.2f} LSB "
                     f"beside it, expected {ideal:.2f} LSB within 1")
            if render == "wet" and residual < 10:
                fail(f"wet: channel {channel} is the plain sine; Vorn did not play")


# Past the standalone's start-up cross-fade (12,000 frames dry out, 12,000
# wet in) with a margin; Ardour's plug-in has played since the session began.
SETTLED_FROM = 30000


def fundamental(x):
    """Amplitude and phase (in cycles, for a sine) of the 997 Hz part of x over the settled frames."""
    t = np.arange(SETTLED_FROM, len(x)) / RATE
    basis = np.stack([np.sin(2 * np.pi * SINE_HZ * t), np.cos(2 * np.pi * SINE_HZ * t)], 1)
    (a, b), *_ = np.linalg.lstsq(basis, x[SETTLED_FROM:], rcond=None)
    return np.hypot(a, b), np.arctan2(b, a) / (2 * np.pi)


def standalone_render(env, tmp, program, bundle, phase):
    """The standalone's render of sox's sine starting at phase (cycles)."""
    source, target = os.path.join(tmp, "standalone_in.wav"), os.path.join(tmp, "standalone_out.wav")
    subprocess.run(["sox", "-D", "-n", "-r", str(RATE), "-c", "1", "-e", "floating-point", "-b", "32", source,
                    "synth", f"{FRAMES}s", "sine", str(SINE_HZ), "0", f"{100 * (phase % 1.0):.9f}",
                    "gain", str(SINE_DB)], check=True)
    run = subprocess.run([program, "--render", source, target, "--vst3-path", bundle], env=env,
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        fail(f"the standalone's render failed (exit {run.returncode})", run.stdout + run.stderr)
    return wavfile.read(target)[1][:FRAMES].astype(np.float64)


def check_standalone(env, tmp, program, bundle):
    wet = read_wav(os.path.join(tmp, "wet.wav")) / 32768.0
    _, wanted = fundamental(wet[:, 0])
    # The plug-in's own phase at the fundamental is the same in both hosts:
    # a first render finds it, a second starts sox's sine where Ardour's was.
    _, first = fundamental(standalone_render(env, tmp, program, bundle, 0.0)[:, 0])
    ours = standalone_render(env, tmp, program, bundle, wanted - first)
    # Whole frames of lag that remain, from the cross-correlation.
    a, b = wet[SETTLED_FROM:, 0], ours[SETTLED_FROM:, 0]
    lags = range(-8, 9)
    lag = max(lags, key=lambda k: float(np.dot(a[8:-8], b[8 + k:len(b) - 8 + k])))
    theirs, ours = wet[SETTLED_FROM + 8:-8], ours[SETTLED_FROM + 8 + lag:FRAMES - 8 + lag]
    gain = float(np.sum(theirs * ours) / np.sum(ours * ours))
    plain = 20 * np.log10(max(float(np.sqrt(np.mean((theirs - ours) ** 2))), 1e-12))
    matched = 20 * np.log10(max(float(np.sqrt(np.mean((theirs - gain * ours) ** 2))), 1e-12))
    print(f"standalone against Ardour: lag {lag}, RMS difference {plain:.1f} dBFS, "
          f"{matched:.1f} dBFS with the levels matched ({20 * np.log10(gain):+.3f} dB)")
    if abs(20 * np.log10(gain)) > 0.1 or matched >= -80:
        fail(f"the standalone's render differs from Ardour's by {matched:.1f} dBFS RMS with a gain of "
             f"{20 * np.log10(gain):+.3f} dB (lag {lag})")


def component_state(blob, who):
    """The "Comp" entry of a VST3 state container."""
    # The host's container: "VST3", a version, the class id as text, the
    # offset of the entry list; the list names each entry's offset and size.
    if blob[:4] != b"VST3" or len(blob) < 48:
        fail(f"{who}: the state chunk is not a VST3 state container")
    (list_at,) = struct.unpack_from("<q", blob, 40)
    if blob[list_at:list_at + 4] != b"List":
        fail(f"{who}: no entry list at {list_at}")
    (count,) = struct.unpack_from("<i", blob, list_at + 4)
    entries = {}
    for n in range(count):
        at = list_at + 8 + n * 20
        entries[blob[at:at + 4]] = struct.unpack_from("<qq", blob, at + 4)
    if b"Comp" not in entries:
        fail(f"{who}: the state has no component entry, only {sorted(entries)}")
    offset, size = entries[b"Comp"]
    return blob[offset:offset + size]


def slot_a_value(comp, value_id, who):
    """The float slot A's preset image holds for value_id, from the
    processor's chunks: {tag, version, u64 size} headers, then payloads."""
    at = 8
    while at + 16 <= len(comp):
        tag, _, size = struct.unpack_from("<4sIQ", comp, at)
        if tag == b"ADCP":
            image = comp[at + 16:at + 16 + size]
            (count,) = struct.unpack_from("<I", image, 150)
            for k in range(min(count, 256)):
                vid, kind, raw = struct.unpack_from("<II4s", image, 154 + 12 * k)
                if vid == value_id:
                    if kind != 3:
                        fail(f"{who}: value {value_id:#x} is of kind {kind}, not a float")
                    return struct.unpack("<f", raw)[0]
            fail(f"{who}: slot A holds no value {value_id:#x}")
        at += 16 + size
    fail(f"{who}: the component state has no slot A chunk")


def check_state(tmp, early_level):
    path = os.path.join(tmp, "session", "s.ardour")
    root = ET.parse(path).getroot()
    found = {}
    for route in root.iter("Route"):
        for processor in route.iter("Processor"):
            if processor.get("type") != "vst3":
                continue
            chunk = processor.find("vst3/chunk")
            who = f"{route.get('name')}/{processor.get('name')}"
            if chunk is None or not chunk.text:
                fail(f"{who}: no VST3 state chunk in the session")
            found[(route.get("name"), processor.get("name"))] = base64.b64decode(chunk.text)
    expected = {("T", "Vorn"), ("K", "Kesh"), ("I", "Vorn")}
    if set(found) != expected:
        fail(f"the session holds VST3 state for {sorted(found)}, expected {sorted(expected)}")
    for (route, variant), blob in found.items():
        who = f"{route}/{variant}"
        comp = component_state(blob, who)
        size = len(comp)
        tag = HOSTED[variant][1]
        if size < 8 or comp[:4] != tag or struct.unpack_from("<I", comp, 4)[0] != size - 8:
            fail(f"{who}: the component state starts {comp[:8]!r} for {size} bytes, "
                 f"expected {tag!r} and {size - 8}")
    stored = slot_a_value(comp_of(found, ("I", "Vorn")), INPUT_LEVEL_ID, "I/Vorn")
    if abs(stored - early_level) > 1e-3:
        fail(f"I/Vorn: the saved state holds Input Level {stored}, the host set {early_level}")


def comp_of(found, key):
    return component_state(found[key], f"{key[0]}/{key[1]}")


def check_install(build, tmp, class_ids):
    """cmake --install into a fresh prefix, then the installed bundles scanned."""
    prefix = os.path.join(tmp, "prefix")
    run = subprocess.run([shutil.which("cmake") or "cmake", "--install", build, "--prefix", prefix],
                         capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        fail("cmake --install failed", run.stdout + run.stderr)
    env = environment(os.path.join(tmp, "installed"))
    os.makedirs(env["HOME"], exist_ok=True)
    vst3 = os.path.join(prefix, "lib", "vst3")
    bundles = sorted(os.listdir(vst3)) if os.path.isdir(vst3) else []
    if bundles != ["Kesh.vst3", "Ulvo.vst3", "Vorn.vst3"]:
        fail(f"the prefix's lib/vst3 holds {bundles}")
    for variant in ("Vorn", "Kesh", "Ulvo"):
        for data in ("Resources.bin", "cupboard.bin"):
            path = os.path.join(prefix, "share", "Vantrel", variant, "data", data)
            if not os.path.isfile(path) or os.path.getsize(path) == 0:
                fail(f"the install has no {os.path.relpath(path, prefix)}")
        bundle = os.path.join(vst3, f"{variant}.vst3")
        binary = module_binary(bundle, variant)
        stale = time.time() - 60
        os.utime(binary, (stale, stale))
        scan(dict(env, VST3_PATH=vst3), bundle, variant, class_ids[variant])


def main():
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    build, variants_dir, yq_list = sys.argv[1:4]
    rest = sys.argv[4:]
    standalone = None
    if rest[:1] == ["--standalone"]:
        standalone, rest = rest[1], rest[2:]
    bundles = [b.rstrip("/") for b in rest]
    yq_entries = {line.strip() for line in open(yq_list) if line.strip()}
    class_ids = {os.path.basename(b)[:-len(".vst3")]: json.load(open(os.path.join(
        variants_dir, os.path.basename(b)[:-len(".vst3")].lower(), "vst3.json"))) for b in bundles}
    with tempfile.TemporaryDirectory() as tmp:
        # Vorn alone, in a VST3_PATH of its own.
        alone = environment(os.path.join(tmp, "alone"))
        os.makedirs(alone["VST3_PATH"])
        vorn = [b for b in bundles if os.path.basename(b) == "Vorn.vst3"][0]
        bundle, variant = copy_bundle(vorn, alone["VST3_PATH"])
        scan(alone, bundle, variant, class_ids[variant])

        env = environment(tmp)
        os.makedirs(env["VST3_PATH"])
        for source in bundles:
            bundle, variant = copy_bundle(source, env["VST3_PATH"])
            scan(env, bundle, variant, class_ids[variant])
            check_exports(module_binary(bundle, variant), yq_entries)
        check_install(build, tmp, class_ids)
        findings, output = run_session(env, tmp)
        early_level = check_session(findings, output, build)
        check_renders(tmp)
        check_state(tmp, early_level)
        if standalone is not None:
            vorn = next(b for b in bundles if os.path.basename(b) == "Vorn.vst3")
            check_standalone(env, tmp, standalone, vorn)
    print("Vorn alone, Vorn, Kesh, Ulvo copied and installed: scanned by Ardour; Vorn and Kesh hosted, "
          "rendered and restored, a value set at once kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
