#!/usr/bin/python3
"""Each list box the skin engine builds from a skin file holds its
"listbox_item"s as python's xml.etree reads them: in document order, with
their ids, labels, index values and separator flags."""
import json
import subprocess
import sys
import xml.etree.ElementTree as ET

probe, files = sys.argv[1], sys.argv[2:]


def expected(path):
    lists = []
    for element in ET.parse(path).getroot().iter("listbox_widget"):
        entries = []
        for item in element.findall("listbox_item"):
            label = item.findtext("label") or ""
            entries.append({"id": int(item.get("id", "0")), "label": label,
                            "value": int(item.findtext("index") or "0"),
                            "separator": item.get("separator") in ("yes", "Yes", "YES")})
        lists.append(entries)
    return lists


checked = 0
for path in files:
    out = subprocess.run([probe, "list_entries", path], check=True, capture_output=True, text=True).stdout
    got = [json.loads(line) for line in out.splitlines() if line]
    want = expected(path)
    if got != want:
        sys.exit(f"{path}: the engine's list entries {got} differ from etree's {want}")
    checked += sum(len(entries) for entries in want)
if checked == 0:
    sys.exit("no list entries were checked")
print(f"{checked} list entries in document order")
