#!/usr/bin/python3
"""Fills a page template of the product skin with a variant's data.

    fill_page.py TEMPLATE OUT --variant variant.json --amp-groups G1,G2,G3,G4

A block between "<!--@repeat PEDAL_COUNT-->" and "<!--@end-->" is written
once per pedal slot of the variant, with @NN@ the two-digit slot number,
@WIDTH@ the page width shared out and @LEFT@ the slot's left edge.
@AMP_NAME_n@ becomes the display name of the amp row n: the shortest of the
names of the models that use the row's parameter group (the family's plain
name, without "Boost" or "Hot"). A token left over, or a group without a
model, stops the run naming it; OUT is then not written."""

import argparse
import json
import os
import re
import sys
from xml.sax.saxutils import escape

PAGE_WIDTH = 1200
REPEAT = re.compile(r"[ \t]*<!--@repeat (\w+)-->\n(.*?)[ \t]*<!--@end-->\n", re.S)
TOKEN = re.compile(r"@([A-Z0-9_]+)@")


def fail(text):
    sys.exit("fill_page: " + text)


def amp_names(variant, groups):
    names = {m["model"]: m["name"] for m in variant.get("modelNames", [])}
    out = {}
    for n, group in enumerate(groups, 1):
        wanted = int(group, 16)
        models = [a["model"] for a in variant.get("ampGroups", []) if int(a["group"], 16) == wanted]
        found = [names[m] for m in models if m in names]
        if not found:
            fail(f"no amp model names group {group}")
        out[f"AMP_NAME_{n}"] = min(found, key=lambda s: (len(s), s))
    return out


def fill(text, values, counts):
    def repeat(m):
        count = counts.get(m.group(1))
        if not count:
            fail(f"no count for the repeated block {m.group(1)}")
        width = PAGE_WIDTH // count
        return "".join(m.group(2).replace("@NN@", f"{i + 1:02d}").replace("@WIDTH@", str(width))
                       .replace("@LEFT@", str(i * width)) for i in range(count))

    text = REPEAT.sub(repeat, text)
    text = TOKEN.sub(lambda m: escape(values[m.group(1)]) if m.group(1) in values else m.group(0), text)
    left = TOKEN.search(text)
    if left:
        fail(f"token {left.group(0)} has no value")
    return text


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("template")
    ap.add_argument("out")
    ap.add_argument("--variant", required=True)
    ap.add_argument("--amp-groups", default="")
    args = ap.parse_args()
    with open(args.variant, encoding="utf-8") as f:
        variant = json.load(f)
    groups = [g for g in args.amp_groups.split(",") if g]
    values = amp_names(variant, groups)
    counts = {"PEDAL_COUNT": len(variant.get("pedalGroups", []))}
    with open(args.template, encoding="utf-8") as f:
        text = fill(f.read(), values, counts)
    tmp = args.out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, args.out)


if __name__ == "__main__":
    main()
