#!/usr/bin/python3
"""The built panels' layout, from their left, top, width and height alone:
every widget lies inside its parent (a child past its parent's edge is cut
off; a scrollable panel's content excepted), and no two shown controls of one parent cover each other (a click
must reach one of them).

    check_panel_layout.py UI_FOLDER [--see-through ID]...

A see-through control (the Kesh wah treadle) takes presses only over its
picture and passes the rest to what lies behind: it may lie over other
controls, and its element, whose size the widget's hit area fixes, may
pass its parent's edge once its top-left corner is inside.

A width or height of 0 takes the picture's frame size, which the file does
not tell: such a widget is left out."""

import os
import sys
import xml.etree.ElementTree as ET

CONTROLS = {"toggle_widget", "pushbutton_widget", "radio_button_widget", "knob_widget", "slider_widget", "xy_widget",
            "text_edit_widget", "number_text_edit_widget", "text_menu_widget", "image_menu_widget"}


def box(element):
    return tuple(int(element.get(k, "0")) for k in ("left", "top", "width", "height"))


def shown(element):
    visible = element.find("visible")
    return visible is None or visible.text in ("yes", "Yes", "YES")


def name(element):
    return element.get("id") or element.tag


def check(element, path, faults, through):
    widgets = [c for c in element if c.tag.endswith("_widget")]
    _, _, pw, ph = box(element)
    for child in widgets:
        x, y, w, h = box(child)
        # A scrollable panel's content is as large as it needs to be.
        inside = element.tag != "scrollable_panel_widget"
        if child.get("id") in through:
            w, h = min(w, 1), min(h, 1)
        if inside and w and h and pw and ph and (x < 0 or y < 0 or x + w > pw or y + h > ph):
            faults.append(f"{path}/{name(child)}: {x},{y} {w}x{h} passes its parent's {pw}x{ph}")
        check(child, f"{path}/{name(child)}", faults, through)
    controls = [c for c in widgets
                if c.tag in CONTROLS and shown(c) and all(box(c)[2:]) and c.get("id") not in through]
    for i, a in enumerate(controls):
        ax, ay, aw, ah = box(a)
        for b in controls[i + 1:]:
            bx, by, bw, bh = box(b)
            if ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah:
                faults.append(f"{path}: '{name(a)}' and '{name(b)}' cover each other")


folder = sys.argv[1]
args = sys.argv[2:]
if len(args) % 2 or any(a != "--see-through" for a in args[::2]):
    sys.exit("usage: check_panel_layout.py UI_FOLDER [--see-through ID]...")
see_through = set(args[1::2])
faults = []
names = sorted(n for n in os.listdir(folder) if n.endswith(".xml"))
for panel in names:
    root = ET.parse(os.path.join(folder, panel)).getroot()
    check(root, panel, faults, see_through)
for fault in faults:
    print(fault)
if faults:
    sys.exit(1)
print(f"{len(names)} panels laid out without overlaps")
