"""Reads what iw_skin_tables wrote for a variant, as the editor will:
ui_tables_<v>.json, the model panels and the filled pages (with
xml.etree), and models.json; confirms that each row's control, value field
(unless 'xxxx'), second widget and learn marker (a toggle, inside the
panel's 'MIDI' overlay) exist in its panel, that each placeholder exists in its page and
that each bound parameter belongs to the panel's model with the row's kind
(a fixed id, such as the amp bypass, belongs to no model).

With a RELAX NG schema, every panel and page must also pass xmllint
--relaxng with it.

Usage: check_panels.py OUT_DIR MODELS_JSON VARIANT [SCHEMA]
"""
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

PAGES = {"pedal": "app-view-stompboxes.xml", "post": "app-view-postfx.xml", "amp": "app-view-amp.xml"}
KINDS = {"bool": 1, "int": 2, "float": 3}


def ids(element):
    return {e.get("id") for e in element.iter() if e.get("id")}


def main(out, models_path, variant, schema=None):
    tables = json.load(open(os.path.join(out, f"ui_tables_{variant}.json")))
    models = {m["name"]: m for m in json.load(open(models_path))["models"]}
    problems = []
    for page, page_file in PAGES.items():
        page_ids = ids(ET.parse(os.path.join(out, page_file)).getroot())
        for entry in tables[page]:
            where = f'{entry["skin"]} ({entry["placeholder"]})'
            if entry["placeholder"] not in page_ids:
                problems.append(f"{page_file}: no placeholder {entry['placeholder']}")
            root = ET.parse(os.path.join(out, entry["skin"])).getroot()
            panel_ids = ids(root)
            midi = [e for e in root.iter() if e.get("id") == "MIDI"]
            midi_ids = ids(midi[0]) if midi else set()
            # The editor builds its learn slots from toggles alone.
            midi_tags = {e.get("id"): e.tag for e in midi[0].iter()} if midi else {}
            model = models[entry["model"]]
            carried = {}
            for p in model["interface"]["parameters"]:
                for h in p.get("host") or []:
                    carried[int(h, 16)] = p
            if entry["count"] != len(entry["rows"]):
                problems.append(f"{where}: count {entry['count']} for {len(entry['rows'])} rows")
            for row in entry["rows"]:
                wanted = [row["control"]]
                if row["field"] != "xxxx":
                    wanted.append(row["field"])
                if row["second"]:
                    wanted.append(row["second"])
                for w in wanted:
                    if w not in panel_ids:
                        problems.append(f"{where}: no widget {w}")
                if row["learn"] != "MLXX" and row["learn"] not in midi_ids:
                    problems.append(f"{where}: no learn marker {row['learn']} in 'MIDI'")
                elif row["learn"] != "MLXX" and midi_tags.get(row["learn"]) != "toggle_widget":
                    problems.append(f"{where}: learn marker {row['learn']} is no toggle_widget")
                p = carried.get(row["param"])
                if p is None and not row["fixed"]:
                    problems.append(f"{where}: 0x{row['param']:x} is no parameter of {model['name']}")
                if p is not None and not p.get("engineOnly") and KINDS[p["kind"]] != row["kind"]:
                    problems.append(f"{where}: 0x{row['param']:x} is {p['kind']} in {model['name']}, "
                                    f"kind {row['kind']} in the table")
    if schema:
        files = [os.path.join(out, e["skin"]) for page in PAGES for e in tables[page]] + \
                [os.path.join(out, f) for f in PAGES.values()]
        run = subprocess.run(["xmllint", "--noout", "--relaxng", schema] + sorted(set(files)),
                             capture_output=True, text=True)
        if run.returncode != 0:
            problems.append("xmllint: " + run.stderr.strip())
    for p in problems:
        print(p)
    print(f"{variant} panels: {'FAILED' if problems else 'ok'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
