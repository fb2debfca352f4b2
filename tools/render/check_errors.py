"""The render tool's failures: a flag without its value or an unknown flag is
a usage error (status 2); an engine entry that fails names its result code
and what the code means (status 1), for a pack that cannot be opened and for
a preset image that names a model the catalog does not know."""
import os
import struct
import subprocess
import sys
import tempfile

RECORD, DSP, PRESET = 458, 9164, 18332
KIND_SLOT, KIND_EMPTY = 6, 8


def preset_with_model(catalog_index):
    """A preset image with nothing placed but one block slot naming
    catalog_index, built from the image layout."""
    image = bytearray(PRESET)
    for dsp in range(2):
        for r in range(20):
            struct.pack_into("<ii", image, dsp * DSP + 4 + r * RECORD, KIND_EMPTY, -1)
    # dual 0, primary index, no secondary, catalog kind 0, enabled
    struct.pack_into("<iiBiiiB", image, 4 + 2 * RECORD, KIND_SLOT, -1, 0, catalog_index, -1, 0, 1)
    struct.pack_into("<f", image, 2 * DSP, 120.0)
    return bytes(image)


def main():
    tool, bundle = sys.argv[1], sys.argv[2]
    database = os.path.join(bundle, "model_database.bin")
    pack = os.path.join(bundle, "image_pack.bin")
    failures = []

    def expect(name, args, status, text=None):
        run = subprocess.run([tool, *args], capture_output=True, text=True)
        ok = run.returncode == status and (text is None or text in run.stderr)
        print(f"{'ok  ' if ok else 'FAIL'} {name}: status {run.returncode}; {run.stderr.splitlines()[:1]}")
        if not ok:
            failures.append(name)

    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "in.wav")
        out = os.path.join(tmp, "out.wav")
        unknown = os.path.join(tmp, "unknown_model.preset")
        subprocess.run(["sox", "-n", "-r", "48000", "-c", "1", "-b", "16", source, "synth", "0.01", "sine", "1000"],
                       check=True)
        with open(unknown, "wb") as f:
            f.write(preset_with_model(99))
        base = ["--database", database, "--pack", pack, "--in", source, "--out", out]
        expect("flag missing its value", base + ["--preset"], 2, "missing the value of --preset")
        expect("first flag missing its value", ["--database"], 2, "missing the value of --database")
        expect("unknown flag", base + ["--speed", "2"], 2, "unknown option --speed")
        expect("bad block size", base + ["--block", "12x"], 2, "bad --block value")
        expect("missing option", base[2:], 2, "missing option --database")
        expect("help", ["--help"], 0)
        expect("pack that cannot be opened", ["--database", database, "--pack", os.path.join(tmp, "none.bin"),
                                              "--in", source, "--out", out], 1,
               "yq_create failed: -21 TORSACORE_E_NOT_FOUND (not found")
        expect("unknown model", base + ["--preset", unknown], 1,
               "yq_loadPreset failed: -302 TORSACORE_E_BAD_MODEL (bad model")
        expect("a sound render", base, 0)
        helped = subprocess.run([tool, "--help"], capture_output=True, text=True).stdout
        if "By default the output is the input's length" not in helped:
            failures.append("--help names the default")
    print("failed: " + ", ".join(failures) if failures else "every failure reported as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
