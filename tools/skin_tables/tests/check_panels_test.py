"""The panel check on a variant's generated output with one fault put in
each time: the untouched output passes, and each fault is reported.

Usage: check_panels_test.py CHECK_SCRIPT OUT_DIR MODELS_JSON VARIANT
"""
import importlib.util
import json
import os
import shutil
import sys
import tempfile


def load(path):
    spec = importlib.util.spec_from_file_location("check_panels", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def edit(path, old, new):
    text = open(path).read()
    assert old in text, (path, old)
    open(path, "w").write(text.replace(old, new, 1))


def tables(out, variant):
    return json.load(open(os.path.join(out, f"ui_tables_{variant}.json")))


def drop_field(out, variant):
    e = tables(out, variant)["pedal"][0]
    row = next(r for r in e["rows"] if r["field"] != "xxxx")
    edit(os.path.join(out, e["skin"]), f'id="{row["field"]}"', 'id="gone"')


def marker_outside(out, variant):
    e = tables(out, variant)["pedal"][0]
    edit(os.path.join(out, e["skin"]), 'id="MIDI"', 'id="MIDX"')


def marker_not_a_toggle(out, variant):
    e = tables(out, variant)["pedal"][0]
    row = next(r for r in e["rows"] if r["learn"] != "MLXX")
    path = os.path.join(out, e["skin"])
    text = open(path).read()
    start = text.index(f'id="{row["learn"]}"')
    tag = text.rindex("<toggle_widget", 0, start)
    end = text.index("</toggle_widget>", start)
    edited = text[:tag] + "<text_widget" + text[tag + len("<toggle_widget"):end] + "</text_widget>" + \
        text[end + len("</toggle_widget>"):]
    open(path, "w").write(edited)


def drop_placeholder(out, variant):
    edit(os.path.join(out, "app-view-postfx.xml"), 'id="pfx2"', 'id="pfx9"')


def flip_kind(out, variant):
    path = os.path.join(out, f"ui_tables_{variant}.json")
    t = tables(out, variant)
    row = next(r for r in t["post"][1]["rows"] if r["kind"] == 3)
    row["kind"] = 2
    json.dump(t, open(path, "w"))


def foreign_param(out, variant):
    path = os.path.join(out, f"ui_tables_{variant}.json")
    t = tables(out, variant)
    t["pedal"][0]["rows"][1]["param"] = 0x1101
    json.dump(t, open(path, "w"))


FAULTS = [("a value field missing", drop_field), ("learn markers outside 'MIDI'", marker_outside),
          ("a learn marker that is no toggle", marker_not_a_toggle),
          ("a placeholder missing", drop_placeholder), ("a kind other than the model's", flip_kind),
          ("a parameter of another model", foreign_param)]


def main(script, out, models, variant):
    check = load(script)
    failures = []
    if check.main(out, models, variant) != 0:
        failures.append("the generated output fails")
    for title, fault in FAULTS:
        with tempfile.TemporaryDirectory() as tmp:
            copy = os.path.join(tmp, "out")
            shutil.copytree(out, copy)
            fault(copy, variant)
            if check.main(copy, models, variant) == 0:
                failures.append(f"{title}: not reported")
    for f in failures:
        print(f)
    print(f"panel check: {'FAILED' if failures else 'ok'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
