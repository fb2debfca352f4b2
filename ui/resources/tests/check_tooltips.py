#!/usr/bin/python3
"""Every widget of the built panels that the pointer can hover over to ask
for a hint has a text in the tooltip strings, under the key the application
builds: the parent's id, ".", the widget's id (a radio group's buttons go by
their index, "0000", "0001", ...). A text of exactly four characters is
looked up again as another widget of the same parent, so it must name an
entry there that is no such text itself ("Mute" would show nothing).

    check_tooltips.py UI_FOLDER TOOLTIPS_JSON"""

import json
import os
import sys
import xml.etree.ElementTree as ET

HOVERABLE = {"toggle_widget", "pushbutton_widget", "radio_button_widget", "knob_widget", "slider_widget", "xy_widget",
             "text_edit_widget", "number_text_edit_widget", "text_menu_widget", "image_menu_widget"}


def keys(element, parent):
    for index, child in enumerate(c for c in element if c.tag.endswith("_widget")):
        wid = child.get("id") or ""
        # Learn markers only show in learn mode, over their controls.
        if child.tag in HOVERABLE and not wid.startswith("ML"):
            if child.tag == "radio_button_widget" and element.tag == "radio_widget":
                yield f"{parent}.{index:04d}"
            else:
                yield f"{parent}.{wid}"
        yield from keys(child, wid)


folder, table = sys.argv[1:3]
with open(table, encoding="utf-8") as f:
    texts = json.load(f)
faults, count = [], 0
for name in sorted(os.listdir(folder)):
    if not name.endswith(".xml"):
        continue
    for key in keys(ET.parse(os.path.join(folder, name)).getroot(), "null"):
        count += 1
        text = texts.get(key, "")
        if len(text) == 4:
            target = texts.get(key.split(".")[0] + "." + text, "")
            if not target.strip() or len(target) == 4:
                faults.append(f"{name}: '{key}' names '{text}', which has no tooltip of its own")
        elif not text.strip():
            faults.append(f"{name}: '{key}' has no tooltip")
for fault in faults:
    print(fault)
if faults:
    sys.exit(1)
print(f"{count} hoverable widgets, each with its tooltip")
