"""Every widget id a dialog controller looks up with find("xxxx") is an id
of its panel, so that a renamed element cannot silently switch a control
off. Arguments: the controller source, then its panel."""
import re
import sys
import xml.etree.ElementTree as ET


def main(source_path, panel_path):
    with open(source_path, encoding="utf-8") as f:
        wanted = set(re.findall(r'find\("([^"]{4})"\)', f.read()))
    if not wanted:
        print(f"{source_path}: no looked-up ids found")
        return 1
    ids = {e.get("id") for e in ET.parse(panel_path).iter() if e.get("id")}
    missing = sorted(wanted - ids)
    if missing:
        print(f"{panel_path}: missing {', '.join(missing)}")
        return 1
    print(f"{panel_path}: all {len(wanted)} ids present")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
