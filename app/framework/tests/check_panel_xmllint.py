#!/usr/bin/python3
"""A panel the XML bridge saved is well-formed to xmllint, and the same panel
reformatted by xmllint --format loads to the same create calls."""
import os
import subprocess
import sys
import tempfile

probe = sys.argv[1]
folder = tempfile.mkdtemp(prefix="qvframework-panel-")
saved = os.path.join(folder, "saved.xml")
formatted = os.path.join(folder, "formatted.xml")

subprocess.run([probe, "panel", saved], check=True, capture_output=True)
lint = subprocess.run(["xmllint", "--noout", saved], capture_output=True, text=True)
if lint.returncode != 0:
    sys.exit("xmllint --noout: %s" % lint.stderr)
with open(formatted, "w") as out:
    subprocess.run(["xmllint", "--format", saved], check=True, stdout=out)


def calls(path):
    return subprocess.run([probe, "calls", path], check=True, capture_output=True, text=True).stdout.splitlines()


first, second = calls(saved), calls(formatted)
if len(first) != 6:
    sys.exit("expected six create calls, got %r" % first)
if first != second:
    sys.exit("reformatted panel differs:\n%r\n%r" % (first, second))
print("panel checked: %d calls" % len(first))
