#!/usr/bin/python3
"""The editor's tooltip table: the shared hints of the product skin and the
model panels' hints the generator wrote, in one file. A key in both is
refused, so that neither silently wins.

    merge_tooltips.py SHARED_JSON MODEL_JSON OUT_JSON"""

import json
import os
import sys

shared_path, models_path, out_path = sys.argv[1:4]
with open(shared_path, encoding="utf-8") as f:
    merged = json.load(f)
with open(models_path, encoding="utf-8") as f:
    models = json.load(f)
both = sorted(set(merged) & set(models))
if both:
    sys.exit(f"{models_path}: keys the shared table holds too: {', '.join(both)}")
merged.update(models)
temp = out_path + ".tmp"
with open(temp, "w", encoding="utf-8") as f:
    json.dump(dict(sorted(merged.items())), f, ensure_ascii=False, indent=1)
    f.write("\n")
os.replace(temp, out_path)
