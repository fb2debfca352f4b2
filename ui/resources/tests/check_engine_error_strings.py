#!/usr/bin/python3
"""Every result code torsacore.h names has a text in the engine-error
strings, under the key the application looks it up by (the code's decimal
text), and the table holds no key that is no code.

    check_engine_error_strings.py TORSACORE_H STRINGS_JSON"""

import json
import re
import sys

header, table = sys.argv[1:3]
with open(header, encoding="utf-8") as f:
    codes = {int(v): n for n, v in re.findall(r"\b(TORSACORE_E_\w+)\s*=\s*(-\d+)", f.read())}
with open(table, encoding="utf-8") as f:
    texts = json.load(f)
faults = [f"{name} ({code}) has no text" for code, name in sorted(codes.items()) if not texts.get(str(code), "").strip()]
faults += [f"key {key} is no result code of torsacore.h" for key in texts if not key.lstrip("-").isdigit() or int(key) not in codes]
if len(codes) < 30:
    faults.append(f"only {len(codes)} codes read from {header}")
for fault in faults:
    print(fault)
if faults:
    sys.exit(1)
print(f"{len(codes)} engine result codes, each with its text")
