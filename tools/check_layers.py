#!/usr/bin/env python3
"""Fails when a file includes a header from a layer above its own.

Run from anywhere (it finds the checkout from its own place); ctest runs it
too. Each broken rule is printed as "file:line: includes "header": rule" and
the exit status is 1 if there was any.

The layers, lowest first: foundation/ includes nothing of ours; engine/ no
foundation/, plugin/ or gui/; plugin/core/ no plugin/vst3/, plugin/aax/ or gui/;
gui/toolkit/ no plugin/ (tests may use the test tools in tools/). Inside plugin/core/ each folder includes only the
folders it stands on (CORE_STANDS_ON below); a folder's tests may also
include plugin/core/testing/, which nothing but tests may include.
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The checkout's own top folders: an include starting with one is ours.
OURS = ("foundation", "engine", "plugin", "gui", "app", "ui", "standalone", "platform", "tools", "variants", "bench")

# (folder, forbidden include prefixes, the rule as printed).
FOLDER_RULES = [
    ("foundation/", tuple(f for f in OURS if f != "foundation"), "foundation/ includes nothing of ours"),
    ("engine/", ("foundation/", "plugin/", "gui/"), "engine/ includes no foundation/, plugin/ or gui/"),
    ("plugin/core/", ("plugin/vst3/", "plugin/aax/", "gui/"), "plugin/core/ includes no plugin/vst3/, plugin/aax/ or gui/"),
    ("gui/toolkit/", ("plugin/",), "gui/toolkit/ includes no plugin/"),
    ("gui/", ("app/", "ui/", "standalone/"), "gui/ includes no app/, ui/ or standalone/"),
    ("app/", ("ui/", "standalone/"), "app/ includes no ui/ or standalone/"),
]

# What each folder of plugin/core/ stands on directly; what those stand on
# comes with them.
CORE_STANDS_ON = {
    "base": [],
    "module_data": [],
    "audio_files": ["base"],
    "assets": ["base"],
    "rate": ["base"],
    "ir": ["audio_files", "assets", "rate"],
    "params": ["base"],
    "presets": ["params"],
    "adapter": ["ir", "rate", "module_data"],
    "librarian": ["base"],
    "processor": ["adapter", "presets", "params"],
}
TESTING = "testing"

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".in")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def closure(folder):
    seen = set()
    todo = list(CORE_STANDS_ON[folder])
    while todo:
        f = todo.pop()
        if f not in seen:
            seen.add(f)
            todo.extend(CORE_STANDS_ON[f])
    return seen


BELOW = {f: closure(f) for f in CORE_STANDS_ON}


def core_folder(path):
    """The plugin/core/ folder a repo path lies in, or None outside it."""
    parts = path.split("/")
    if len(parts) < 4 or parts[:2] != ["plugin", "core"]:
        return None
    return parts[2]


def is_test(path):
    return "tests" in path.split("/")


def core_rule(path, header):
    """The plugin/core/ ordering rule this include breaks, or None."""
    target = core_folder(header)
    if target is None:
        return None
    mine = core_folder(path)
    if target == TESTING:
        if mine is None or is_test(path) or mine == TESTING:
            return None
        return "plugin/core/testing/ is included by tests only"
    if target not in CORE_STANDS_ON:
        return f"plugin/core/{target}/ is no folder of the core's order (add it to tools/check_layers.py)"
    if mine is None or mine == TESTING or mine == target or target in BELOW.get(mine, ()):
        return None
    if mine not in CORE_STANDS_ON:
        return f"plugin/core/{mine}/ is no folder of the core's order (add it to tools/check_layers.py)"
    below = ", ".join(f + "/" for f in sorted(BELOW[mine])) or "nothing of the core"
    return f"plugin/core/{mine}/ stands on {below} only; {target}/ is not below it"


def broken_rules(path, header):
    for folder, forbidden, rule in FOLDER_RULES:
        # Tests may drive the code through the test tools (the probe front).
        if is_test(path) and header.startswith("tools/"):
            continue
        if path.startswith(folder) and header.startswith(tuple(p if p.endswith("/") else p + "/" for p in forbidden)):
            yield rule
    rule = core_rule(path, header)
    if rule:
        yield rule


def sources():
    for top in ("foundation", "engine", "plugin", "gui", "app", "ui"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(ROOT, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(dirpath, name)
                    yield os.path.relpath(full, ROOT).replace(os.sep, "/"), full


def main():
    broken = 0
    for path, full in sources():
        with open(full, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                for rule in broken_rules(path, m.group(1)):
                    print(f'{path}:{number}: includes "{m.group(1)}": {rule}')
                    broken += 1
    if broken:
        print(f"{broken} include(s) break the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
