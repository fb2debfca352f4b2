#!/usr/bin/python3
"""The skin engine's common records of each fixture, dumped by the probe,
equal python's own reading of the same files with xml.etree: every widget
element in document order (unknown elements skipped with their contents),
the documented defaults where a property is absent or empty."""
import json
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

probe, files = sys.argv[1], sys.argv[2:]

ELEMENTS = {
    "panel_widget": ("panl", 100, 100, 0x00000000), "scrollable_panel_widget": ("scpn", 100, 100, 0x00000000),
    "image_widget": ("imag", 32, 32, 0x00000000), "image_menu_widget": ("imnu", 80, 16, 0x00000000),
    "toggle_widget": ("togl", 75, 25, 0x00000000), "pushbutton_widget": ("pbtn", 75, 25, 0x00000000),
    "radio_button_widget": ("rdbt", 50, 25, 0x00000000), "radio_widget": ("rdio", 100, 25, 0x00000000),
    "knob_widget": ("knob", 32, 32, 0x00000000), "slider_widget": ("sldr", 100, 16, 0x00000000),
    "xy_widget": ("xy__", 100, 100, 0xFF000000), "statusbar_widget": ("stat", 50, 16, 0x00000000),
    "text_widget": ("text", 75, 20, 0x00000000), "text_edit_widget": ("tedt", 75, 20, 0x00000000),
    "number_text_edit_widget": ("nted", 75, 20, 0x00000000), "text_menu_widget": ("tmnu", 80, 20, 0x00000000),
    "listbox_widget": ("list", 100, 200, 0xFFFFFFFF), "tree_widget": ("tree", 100, 200, 0xFFFFFFFF),
    "table_widget": ("tabl", 200, 200, 0xFF000000), "grid_widget": ("grid", 100, 200, 0xFFFFFFFF),
    "updown_widget": ("updn", 16, 32, 0x00000000), "custom_widget": ("cust", 100, 100, 0xFFFFFFFF),
    "script_widget": ("scrp", 100, 100, 0xFFFFFFFF),
}
U32 = 0xFFFFFFFF


def number(text, base):
    m = re.match(r"[ \t\n\v\f\r]*([+-]?)(0[xX](?=[0-9a-fA-F]))?([0-9a-fA-F]+)" if base == 16
                 else r"[ \t\n\v\f\r]*([+-]?)()([0-9]+)", text)
    if not m:
        return None
    return m.group(1) == "-", int(m.group(3), base)


def fold(negative, magnitude):
    if magnitude > U32:
        return U32
    return (-magnitude) & U32 if negative else magnitude


def uint(text, base=10):
    n = number(text, base)
    return 0 if n is None else fold(*n)


def sint(text):
    n = number(text, 10)
    if n is None:
        return 0
    value = -n[1] if n[0] else n[1]
    return max(-2**31, min(2**31 - 1, value))


def ident(text):
    codes = [ord(c) for c in text]
    if len(text) == 4 and min(codes) >= 32 and not text.isdigit():
        return int.from_bytes(text.encode("latin-1"), "big")
    if len(text) == 6 and text[0] == "'" and text[5] == "'" and min(codes[1:5]) >= 32:
        return int.from_bytes(text[1:5].encode("latin-1"), "big")
    return uint(text)


def keyword(text, words):
    for value, word in enumerate(words):
        if text in (word.lower(), word, word.upper()):
            return value
    return 0


HALIGN = ["Left", "Center", "Right"]
VALIGN = ["Top", "Middle", "Bottom"]
SCALE = ["None", "Stretch", "Keep_Aspect"]


def child_text(element, name):
    child = element.find(name)
    return (child.text or "").strip() if child is not None else ""


def attribute(element, name):
    return element.get(name, "") if element is not None else ""


def number_list(text, count):
    out, p = [], 0
    while len(out) < count:
        m = re.match(r"[ \t\n\v\f\r]*([+-]?)(0[xX][0-9a-fA-F]+|0[0-7]*|[1-9][0-9]*)", text[p:])
        if not m:
            break
        digits = m.group(2)
        base = 16 if digits[:2].lower() == "0x" else 8 if digits.startswith("0") else 10
        out.append(fold(m.group(1) == "-", int(digits, base)))
        p += m.end()
        if p >= len(text):
            break
        p += 1
    return out


def expected(element):
    code, width, height, background = ELEMENTS[element.tag]
    r = {"type": code, "id": 1, "name": "", "left": 0, "top": 0, "width": width, "height": height,
         "anchor": [-1] * 4, "relative": [-1] * 4, "x_align": 1, "y_align": 1, "visible": True, "enabled": True,
         "fill": {"kind": 0, "color": background, "gradient": [0xFF000000, 0xFFFFFFFF, 0, 0],
                  "positions": [0, 100, 0, 0], "stops": 2, "angle": 0, "image": 0},
         "image": 0, "scale_mode": 0, "border_color": 0, "border_thickness": 1, "corner_radius": 0, "corner_mask": 15}
    a = element.get
    if a("id"):
        r["id"] = ident(a("id"))
    if a("name"):
        r["name"] = a("name")
    for key in ("left", "top"):
        if a(key):
            r[key] = sint(a(key))
    for key in ("width", "height"):
        if a(key):
            r[key] = uint(a(key))
    anchor = element.find("anchor_pos")
    for i, key in enumerate(("left", "top", "right", "bottom")):
        if attribute(anchor, key):
            r["anchor"][i] = sint(attribute(anchor, key))
    relative = element.find("relative_pos")
    for i, key in enumerate(("x", "y", "width", "height")):
        if attribute(relative, key):
            r["relative"][i] = sint(attribute(relative, key))
    if attribute(relative, "x_align"):
        r["x_align"] = keyword(attribute(relative, "x_align"), HALIGN)
    if attribute(relative, "y_align"):
        r["y_align"] = keyword(attribute(relative, "y_align"), VALIGN)
    for key in ("visible", "enabled"):
        if child_text(element, key):
            r[key] = child_text(element, key) in ("yes", "Yes", "YES")
    fill = r["fill"]
    if child_text(element, "bg_color"):
        fill["color"] = uint(child_text(element, "bg_color"), 16)
    elif element.find("bg_fill") is not None:
        bg = element.find("bg_fill")
        if attribute(bg, "gradient"):
            colors = number_list(attribute(bg, "gradient"), 4)
            fill["kind"], fill["stops"] = 1, len(colors)
            fill["gradient"][:len(colors)] = colors
            if attribute(bg, "position"):
                positions = number_list(attribute(bg, "position"), len(colors))
                fill["positions"][:len(positions)] = positions
        elif attribute(bg, "image"):
            fill["image"] = uint(attribute(bg, "image"))
            if fill["image"]:
                fill["kind"] = 2
        if attribute(bg, "angle"):
            fill["angle"] = sint(attribute(bg, "angle"))
    if child_text(element, "image"):
        r["image"] = uint(child_text(element, "image"))
    if child_text(element, "scale_mode"):
        r["scale_mode"] = keyword(child_text(element, "scale_mode"), SCALE)
    if child_text(element, "border_color"):
        r["border_color"] = uint(child_text(element, "border_color"), 16)
    if child_text(element, "border_thickness"):
        r["border_thickness"] = uint(child_text(element, "border_thickness"))
    corner = element.find("corner_radius")
    if corner is not None:
        if (corner.text or "").strip():
            r["corner_radius"] = uint(corner.text.strip())
        for bit, key in ((1, "tl"), (2, "tr"), (4, "bl"), (8, "br")):
            if attribute(corner, key) and attribute(corner, key) not in ("yes", "Yes", "YES"):
                r["corner_mask"] &= ~bit
    return r


def widgets(element, out):
    if element.tag in ELEMENTS:
        out.append(expected(element))
    elif element.tag != "zq":
        return
    for child in element:
        widgets(child, out)


faults = 0
for path in files:
    want = []
    widgets(ET.parse(path).getroot(), want)
    got = [json.loads(line) for line in
           subprocess.run([probe, "records", path], check=True, capture_output=True, text=True).stdout.splitlines()]
    if len(got) != len(want):
        sys.exit("%s: %d records, python reads %d" % (path, len(got), len(want)))
    for i, (g, w) in enumerate(zip(got, want)):
        if g != w:
            faults += 1
            print("%s, element %d (%s):" % (path, i, w["type"]))
            for key in w:
                if g.get(key) != w[key]:
                    print("  %s: engine %r, python %r" % (key, g.get(key), w[key]))
    print("%s: %d records" % (path, len(want)))
sys.exit(1 if faults else 0)
