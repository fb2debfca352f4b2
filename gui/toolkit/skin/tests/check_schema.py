#!/usr/bin/python3
"""xmllint --relaxng with the skin schema accepts every fixture skin and
refuses each broken one, naming the broken file and its line."""
import glob
import os
import re
import subprocess
import sys

schema, fixtures = sys.argv[1], sys.argv[2]


def lint(path):
    return subprocess.run(["xmllint", "--noout", "--relaxng", schema, path], capture_output=True, text=True)


good = sorted(glob.glob(os.path.join(fixtures, "*.xml")))
broken = sorted(glob.glob(os.path.join(fixtures, "broken", "*.xml")))
if not good or not broken:
    sys.exit("no fixtures under %s" % fixtures)
faults = []
for path in good:
    result = lint(path)
    if result.returncode != 0:
        faults.append("refused %s:\n%s" % (path, result.stderr))
for path in broken:
    result = lint(path)
    if result.returncode == 0:
        faults.append("accepted broken %s" % path)
    elif not re.search(re.escape(path) + r":\d+:", result.stderr):
        faults.append("no file and line for %s:\n%s" % (path, result.stderr))
if faults:
    sys.exit("\n".join(faults))
print("schema: %d fixtures accepted, %d broken ones refused" % (len(good), len(broken)))
