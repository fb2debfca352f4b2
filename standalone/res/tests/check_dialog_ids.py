"""Every widget id a dialog controller looks up is an id of its panel, so
that a renamed element cannot silently switch a control off. The ids are
those the sources name with find("xxxx") or ZqFourCC("xxxx").

Usage: check_dialog_ids.py PANEL SOURCE... [--except ID...]
(--except: ids the sources name for another panel.)"""
import re
import sys
import xml.etree.ElementTree as ET


def main(args):
    excepted = set()
    if '--except' in args:
        at = args.index('--except')
        excepted = set(args[at + 1:])
        args = args[:at]
    panel_path, sources = args[0], args[1:]
    wanted = set()
    for source in sources:
        with open(source, encoding='utf-8') as f:
            wanted |= set(re.findall(r'(?:find|ZqFourCC)\("([^"]{4})"\)', f.read()))
    wanted -= excepted
    if not wanted:
        print(f'{sources}: no looked-up ids found')
        return 1
    ids = {e.get('id') for e in ET.parse(panel_path).iter() if e.get('id')}
    missing = sorted(wanted - ids)
    if missing:
        print(f'{panel_path}: missing {", ".join(missing)}')
        return 1
    print(f'{panel_path}: all {len(wanted)} ids present')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
