#!/usr/bin/python3
"""Applies ids.json to a folder of built panels: every widget the product's
controllers look up is there, below the widgets its path names, as the
element they need.

    check_panel_ids.py IDS_JSON FOLDER VARIANT

The look-up is the toolkit's: depth first, children in document order, the
first match wins (an entry with "nth" wants that occurrence instead).
Prints one line per fault, naming the panel and the id, and fails when
there is any."""

import json
import os
import sys
import xml.etree.ElementTree as ET

WIDGETS = {
    "panel_widget", "scrollable_panel_widget", "image_widget", "image_menu_widget", "toggle_widget",
    "pushbutton_widget", "radio_button_widget", "radio_widget", "knob_widget", "slider_widget", "xy_widget",
    "statusbar_widget", "text_widget", "text_edit_widget", "number_text_edit_widget", "text_menu_widget",
    "listbox_widget", "tree_widget", "table_widget", "grid_widget", "updown_widget", "custom_widget", "script_widget",
}


def widgets_below(element):
    """The widget elements below element, depth first in document order;
    property elements (and whatever they hold) are not widgets."""
    for child in element:
        if child.tag in WIDGETS:
            yield child
            yield from widgets_below(child)


def find_all(element, wid):
    return [w for w in widgets_below(element) if w.get("id") == wid]


def check_panel(name, root, entries, variant):
    faults = []
    for entry in entries:
        if "variants" in entry and variant not in entry["variants"]:
            continue
        path = entry["id"].split("/")
        where = root
        for step in path[:-1]:
            found = find_all(where, step)
            if not found:
                faults.append(f"{name}: '{entry['id']}': no '{step}' to look in")
                where = None
                break
            where = found[0]
        if where is None:
            continue
        found = find_all(where, path[-1])
        nth = entry.get("nth", 1)
        if len(found) < nth:
            faults.append(f"{name}: '{entry['id']}': missing" + (f" (occurrence {nth})" if nth > 1 else ""))
            continue
        kind = found[nth - 1].tag
        if kind != entry["kind"]:
            faults.append(f"{name}: '{entry['id']}': a {kind}, not a {entry['kind']}")
    return faults


def main():
    ids_path, folder, variant = sys.argv[1:4]
    with open(ids_path, encoding="utf-8") as f:
        panels = json.load(f)["panels"]
    faults = []
    for name, entries in panels.items():
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            faults.append(f"{name}: no such panel in {folder}")
            continue
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError as e:
            faults.append(f"{name}: not XML: {e}")
            continue
        faults += check_panel(name, root, entries, variant)
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print(f"{len(panels)} panels of {variant} hold their ids")


if __name__ == "__main__":
    main()
