#!/usr/bin/python3
"""An application object in mode 5 inside a parent window the probe made:
xwininfo must list one child of the parent, sized like the root after a
resize, and none once the application has shut down."""
import os
import re
import subprocess
import sys
import tempfile

probe = sys.argv[1]
config = tempfile.mkdtemp(prefix="qvframework-x11-")
env = dict(os.environ, XDG_CONFIG_HOME=config, HOME=config)
proc = subprocess.Popen([probe, "embed"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1,
                        env=env)


def read_until(marker):
    while True:
        line = proc.stdout.readline()
        if not line:
            sys.exit("probe ended before %r" % marker)
        if line.startswith(marker):
            return line.split()


def command(text, answer):
    proc.stdin.write(text + "\n")
    proc.stdin.flush()
    read_until(answer)


def children(window):
    out = subprocess.run(["xwininfo", "-children", "-id", window], check=True, capture_output=True,
                         text=True).stdout
    count = re.search(r"^\s*(\d+) child(ren)?[.:]", out, re.M)
    sizes = re.findall(r"^\s+0x[0-9a-f]+ .*?\s(\d+)x(\d+)\+-?\d+\+-?\d+", out, re.M)
    return (int(count.group(1)) if count else -1), [(int(w), int(h)) for w, h in sizes]


failures = []
parent = read_until("ready")[1]
count, sizes = children(parent)
if count != 1:
    failures.append("after Init: %d children, want 1" % count)
command("resize 320 200", "resized")
count, sizes = children(parent)
if count != 1 or sizes != [(320, 200)]:
    failures.append("after resize: %d children %r, want one of 320x200" % (count, sizes))
command("shutdown", "down")
count, sizes = children(parent)
if count != 0:
    failures.append("after Shutdown: %d children, want none" % count)
proc.stdin.write("quit\n")
proc.stdin.flush()
proc.wait(timeout=30)
if proc.returncode != 0:
    failures.append("probe exit status %d" % proc.returncode)
if os.path.exists(os.path.join(config, "IronwakeProbe")):
    for root, _, files in os.walk(config):
        if any(f.endswith(".prefs") for f in files):
            failures.append("mode 5 wrote a preferences file")
if failures:
    sys.exit("\n".join(failures))
print("embedded child checked")
