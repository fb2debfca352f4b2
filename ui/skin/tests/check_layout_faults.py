#!/usr/bin/python3
"""The layout check passes a small sound panel and fails, naming panel and
widgets, on each layout fault of the table: two controls on top of each
other, and a widget past its parent's edge; a hidden control, a
scrollable panel's tall content and a see-through control over the others
and past the lower edge are no faults.

    check_layout_faults.py CHECKER"""

import os
import subprocess
import sys
import tempfile

checker = sys.argv[1]

SOUND = """<zq><panel_widget id="root" left="0" top="0" width="200" height="100">
  <pushbutton_widget id="aaaa" left="0" top="0" width="50" height="20"/>
  <pushbutton_widget id="bbbb" left="50" top="0" width="50" height="20"/>
  <toggle_widget id="hide" left="10" top="5" width="50" height="20"><visible>no</visible></toggle_widget>
  <scrollable_panel_widget id="scrl" left="0" top="40" width="200" height="60">
    <panel_widget id="tall" left="0" top="0" width="200" height="900"/>
  </scrollable_panel_widget>
</panel_widget></zq>
"""
CASES = [
    ('id="bbbb" left="50"', 'id="bbbb" left="49"', "p.xml/root: 'aaaa' and 'bbbb' cover each other"),
    ('id="bbbb" left="50" top="0"', 'id="bbbb" left="50" top="90"', "p.xml/root/bbbb: 50,90 50x20 passes its parent's 200x100"),
]


def run(text, *options):
    with tempfile.TemporaryDirectory(prefix="skin-layout-") as folder:
        with open(os.path.join(folder, "p.xml"), "w", encoding="utf-8") as f:
            f.write(text)
        return subprocess.run([sys.executable, checker, folder, *options], capture_output=True, text=True)


sound = run(SOUND)
if sound.returncode != 0:
    sys.exit("the sound panel fails:\n" + sound.stdout)
for old, new, expected in CASES:
    result = run(SOUND.replace(old, new))
    if result.returncode == 0 or expected not in result.stdout.splitlines():
        sys.exit(f"expected {expected!r}, got {result.stdout!r}")
    print("refused:", expected)

# A see-through control lies over the others and past the lower edge; named
# as such it passes, and only it: two others covering each other still fail.
TREADLE = '<knob_widget id="POSI" left="0" top="0" width="200" height="130"/>\n</panel_widget></zq>'
through = SOUND.replace("</panel_widget></zq>", TREADLE)
if run(through, "--see-through", "POSI").returncode != 0:
    sys.exit("the see-through control is refused")
if run(through).returncode == 0:
    sys.exit("a control over the others passes without --see-through")
covered = run(through.replace('id="bbbb" left="50"', 'id="bbbb" left="49"'), "--see-through", "POSI")
if "p.xml/root: 'aaaa' and 'bbbb' cover each other" not in covered.stdout.splitlines():
    sys.exit(f"two covering controls beside a see-through one pass: {covered.stdout!r}")
print("a see-through control passes, and only it")
