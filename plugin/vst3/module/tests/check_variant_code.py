#!/usr/bin/python3
"""Code of one variant lives only in that variant's module: nm on the three
built modules finds the decay time formatter (QvFormatTimeValue) in Ulvo's
alone and the wah treadle (K47GralmWahTreadle) in Kesh's alone.

    check_variant_code.py VORN.vst3 KESH.vst3 ULVO.vst3
"""

import os
import subprocess
import sys

OWNED = {"QvFormatTimeValue": "Ulvo", "K47GralmWahTreadle": "Kesh"}


def binary(bundle):
    name = os.path.splitext(os.path.basename(bundle.rstrip("/")))[0]
    return name, os.path.join(bundle, "Contents", "x86_64-linux", name + ".so")


failures = []
for bundle in sys.argv[1:4]:
    name, path = binary(bundle)
    symbols = subprocess.run(["nm", "-C", "--defined-only", path], capture_output=True, text=True,
                             check=True).stdout
    for symbol, owner in OWNED.items():
        present = symbol in symbols
        if present != (name == owner):
            failures.append("%s %s %s" % (name, "holds" if present else "lacks", symbol))
        print("%s: %s %s" % (name, symbol, "present" if present else "absent"))
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
