#!/usr/bin/python3
"""The id check fails, naming panel and id, on copies of a built skin folder
with one fault each: a looked-up widget removed, and a widget of the wrong
element.

    check_id_faults.py CHECKER IDS_JSON FOLDER VARIANT"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

checker, ids, folder, variant = sys.argv[1:5]

# (panel, edit of its text, what the report must say)
CASES = [
    ("app-mainbar.xml", lambda t: re.sub(r'<text_widget id="psnm".*?</text_widget>', "", t, flags=re.S),
     "app-mainbar.xml: 'psnp/psnm': missing"),
    ("panel-cab-selector.xml", lambda t: t.replace('<grid_widget id="grid"', '<panel_widget id="grid"')
     .replace("</grid_widget>", "</panel_widget>"),
     "panel-cab-selector.xml: 'grid': a panel_widget, not a grid_widget"),
]


def run(where):
    return subprocess.run([sys.executable, checker, ids, where, variant], capture_output=True, text=True)


clean = run(folder)
if clean.returncode != 0:
    sys.exit("the built folder itself fails:\n" + clean.stdout)

for panel, edit, expected in CASES:
    with tempfile.TemporaryDirectory(prefix="skin-ids-") as copy:
        for name in os.listdir(folder):
            if name.endswith(".xml"):
                shutil.copy(os.path.join(folder, name), copy)
        path = os.path.join(copy, panel)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        changed = edit(text)
        if changed == text:
            sys.exit(f"{panel}: the fault could not be made")
        with open(path, "w", encoding="utf-8") as f:
            f.write(changed)
        result = run(copy)
        if result.returncode == 0:
            sys.exit(f"{panel}: the check passed a copy that should fail ({expected})")
        lines = result.stdout.splitlines()
        if expected not in lines:
            sys.exit(f"{panel}: expected the line {expected!r}, got {lines!r}")
        print("refused:", expected)
