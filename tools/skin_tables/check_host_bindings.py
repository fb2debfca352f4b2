"""Checks that the host table of a variant and the model descriptions agree
on what each host id means: a host row that names a control of its group's
model ("<model> - <control>") must be carried by the model parameter of that
name, and a row that lists option labels must reach an int or bool
parameter, a row with a number formatter a float one. A host id bound to
the wrong parameter moves another control than the one the host shows (the
decay knob of a host's generic editor turning the mix).

Some names differ on purpose (the host says "Drive" where the amplifier
models call the knob "Gain"): EQUAL_MEANINGS lists those. Bindings known to
be wrong and still waiting for their model's rework stand in the exceptions
file; an exception that no longer fails is an error too, so the file only
shrinks.

Usage: check_host_bindings.py MODELS_JSON VARIANT_DIR [EXCEPTIONS_JSON]
Exit status 1 with one line per fault.
"""
import json
import os
import re
import sys

# host table name -> the models' name for the same control
EQUAL_MEANINGS = {
    "Drive": {"Gain"},
    "Depth": {"Resonance"},
    "Low Cut": {"High Pass"},
    "High Cut": {"Low Pass"},
}

NUMBER_FORMATTERS = {"decibel", "frequency", "frequencyOrOff", "time", "pan"}


def group_of(host_id):
    return host_id & ~0xFF


def same_meaning(host_name, model_name):
    bare = re.sub(r"\s*\([^)]*\)$", "", host_name)
    return model_name in (host_name, bare) or model_name in EQUAL_MEANINGS.get(bare, ())


def carriers(models):
    """host id -> [(model name, parameter name, kind)] over every model."""
    found = {}
    for m in models:
        for p in m.get("interface", {}).get("parameters", []):
            for h in p.get("host") or []:
                # A linked row has its own kind: its converter makes the parameter's.
                kind = "linked" if p.get("engineOnly") else p["kind"]
                found.setdefault(int(h, 16), []).append((m["name"], p["name"], kind))
    return found


def faults(models, rows):
    by_id = carriers(models)
    out = []
    for row in rows:
        host_id = int(row["id"], 16)
        bound = by_id.get(host_id, [])
        if "control" in row:
            wrong = [b for b in bound if not same_meaning(row["control"], b[1])]
            if not bound:
                out.append((row["id"], f'names "{row["control"]}" but no model parameter carries it'))
            for model, name, _ in wrong:
                out.append((row["id"], f'names "{row["control"]}" but {model} binds it to "{name}"'))
        for model, name, kind in bound:
            if "options" in row and "modelName" not in row and kind == "float":
                out.append((row["id"], f'lists options but {model}\'s "{name}" is a float'))
            if row.get("formatter") in NUMBER_FORMATTERS and kind not in ("float", "linked"):
                out.append((row["id"], f'formats a number but {model}\'s "{name}" is {kind}'))
    return out


def main(argv):
    models = json.load(open(argv[1]))["models"]
    variant = os.path.basename(os.path.normpath(argv[2]))
    rows = json.load(open(os.path.join(argv[2], "parameters.json")))
    known = set()
    if len(argv) > 3:
        for e in json.load(open(argv[3])):
            if e["variant"] == variant:
                known.add(int(e["id"], 16))
    problems = []
    failing = set()
    for host_id, why in faults(models, rows):
        failing.add(int(host_id, 16))
        if int(host_id, 16) not in known:
            problems.append(f"parameters.json: {host_id}: {why}")
    for host_id in sorted(known - failing):
        problems.append(f"exceptions: 0x{host_id:x} of {variant} is bound right now; drop it")
    for p in problems:
        print(p)
    print(f"{variant} host bindings: {'FAILED' if problems else 'ok'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
