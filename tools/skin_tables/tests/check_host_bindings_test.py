"""The host-binding check on small fixtures: each case a model list and host
rows, and the faults the check must report (by host id and a word of the
reason), or none.

Usage: check_host_bindings_test.py CHECK_SCRIPT
"""
import importlib.util
import json
import os
import sys
import tempfile


def load(path):
    spec = importlib.util.spec_from_file_location("check_host_bindings", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def model(name, *params):
    return {"name": name, "interface": {"parameters": [dict(p) for p in params]}}


def param(name, kind, host, **more):
    return dict(name=name, kind=kind, host=[host], **more)


# A reverb whose host ids run in its engine order while the host table runs
# in its own: the decay row moves the mix.
SHIFTED = model("Hall", param("Mix", "float", "0x3301"), param("Decay", "float", "0x3302"))
SHIFTED_ROWS = [{"id": "0x3301", "control": "Decay", "unit": "s", "formatter": "time"},
                {"id": "0x3302", "control": "Pre-delay"}]

CASES = [
    ("rows bound to their names", [model("Hall", param("Decay", "float", "0x3301"))],
     [{"id": "0x3301", "control": "Decay"}], []),
    ("a shifted binding", [SHIFTED], SHIFTED_ROWS, [("0x3301", '"Mix"'), ("0x3302", '"Decay"')]),
    ("names of equal meaning", [model("Amp", param("Gain", "float", "0x2b01"), param("High Pass", "float", "0x320f"))],
     [{"id": "0x2b01", "control": "Drive"}, {"id": "0x320f", "control": "Low Cut"}], []),
    ("a unit suffix in the host's name", [model("Echo", param("Time L", "float", "0x3203"))],
     [{"id": "0x3203", "control": "Time L (ms)"}], []),
    ("a name no parameter carries", [model("Amp")], [{"id": "0x2b01", "control": "Drive"}], [("0x2b01", "no model")]),
    ("every model of a group is checked",
     [model("Lead", param("Gain", "float", "0x2801")), model("Clean", param("Bass", "float", "0x2801"))],
     [{"id": "0x2801", "control": "Gain"}], [("0x2801", "Clean")]),
    ("options on a float", [model("Hall", param("Room Size", "float", "0x3303"))],
     [{"id": "0x3303", "control": "Room Size", "options": ["10 m", "20 m", "30 m"]}], [("0x3303", "float")]),
    ("a number formatter on an int", [model("Hall", param("Decay", "int", "0x3301", ))],
     [{"id": "0x3301", "control": "Decay", "formatter": "time"}], [("0x3301", "int")]),
    ("a linked row takes its own kind", [model("IR", param("High Pass", "float", "0x601", engineOnly=True))],
     [{"id": "0x601", "name": "IR Filter", "options": ["Off", "On"]}], []),
    ("a model's on/off row", [model("Hall", param("Active", "bool", "0x3300"))],
     [{"id": "0x3300", "modelName": True, "options": ["Off", "On"]}], []),
]


def main():
    check = load(sys.argv[1])
    failures = []
    for title, models, rows, expected in CASES:
        got = check.faults(models, rows)
        matched = len(got) == len(expected) and all(
            host == e_host and word in why for (host, why), (e_host, word) in zip(got, expected))
        if not matched:
            failures.append(f"{title}: expected {expected}, got {got}")

    # The command line: a known fault passes, a stale exception fails.
    with tempfile.TemporaryDirectory() as tmp:
        models_json = os.path.join(tmp, "models.json")
        json.dump({"models": [SHIFTED]}, open(models_json, "w"))
        variant = os.path.join(tmp, "ulvo")
        os.mkdir(variant)
        json.dump(SHIFTED_ROWS, open(os.path.join(variant, "parameters.json"), "w"))
        exceptions = os.path.join(tmp, "exceptions.json")
        runs = [
            ("no exceptions", [], 1),
            ("both known", [{"variant": "ulvo", "id": "0x3301"}, {"variant": "ulvo", "id": "0x3302"}], 0),
            ("another variant's exception", [{"variant": "kesh", "id": "0x3301"}, {"variant": "kesh", "id": "0x3302"}], 1),
            ("a stale exception", [{"variant": "ulvo", "id": "0x3301"}, {"variant": "ulvo", "id": "0x3302"},
                                   {"variant": "ulvo", "id": "0x3304"}], 1),
        ]
        for title, known, status in runs:
            json.dump(known, open(exceptions, "w"))
            got = check.main(["check", models_json, variant, exceptions])
            if got != status:
                failures.append(f"command line, {title}: status {got}, expected {status}")

    for f in failures:
        print(f)
    print(f"host binding check: {'FAILED' if failures else 'ok'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
