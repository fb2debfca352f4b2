#!/usr/bin/python3
"""Vorn's AAX GUI in the mock host's X11 view, through iw_aax_view.

Run under xvfb-run. Checks, with X's own tools: the editor's window is a
child of the host's window at the size the GUI reports for the view once
its first events ran (a first editor opens its utility drawer: 1200 x
680), which it asked the host's container for; a screenshot (kept beside
the build as aax_view.png) shows the main view over "app-main.xml" (the
main bar, the page selector, the amp page's empty middle, the drawer)
where it belongs; taking the view away leaves nothing registered on the
host's run loop and the host exits cleanly.

    check_aax_view.py <iw_aax_view> <Vorn.aaxplugin> <build folder> <screenshot out>

The build folder stands in for the install root, whose data folder the
module's processor needs.
"""

import os
import re
import subprocess
import sys
import tempfile
import threading
import time

# app-main.xml: the window's background, the main bar and the page
# selector's bar, and the drawer's.
BACKGROUND = (0x1E, 0x1A, 0x18)
BAR = (0x2B, 0x25, 0x22)
DRAWER = (0x23, 0x1E, 0x1C)


def fail(why):
    print("FAIL:", why)
    sys.exit(1)


def pixel(png, x, y):
    out = subprocess.run(["convert", png, "-format", "%%[pixel:p{%d,%d}]" % (x, y), "info:"],
                         capture_output=True, text=True, check=True).stdout
    numbers = [int(n) for n in re.findall(r"\d+", out)[:3]]
    if "%" in out:
        numbers = [round(n * 255 / 100) for n in numbers]
    return tuple(numbers)


def main():
    tool, bundle, build, shot = sys.argv[1:5]
    home = tempfile.mkdtemp(prefix="aax_view_")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"), IRONWAKE_INSTALL_ROOT=build)
    host = subprocess.Popen([tool, bundle], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, env=env)
    log = []
    threading.Thread(target=lambda: log.extend(iter(host.stderr.readline, "")), daemon=True).start()
    try:
        line = host.stdout.readline().strip()
        match = re.fullmatch(r"open (-?\d+) (\d+)x(\d+) (\d+)", line)
        if not match or match.group(1) != "0":
            fail("the host said %r; its log: %s" % (line, "".join(log)))
        height, width, xid = int(match.group(2)), int(match.group(3)), int(match.group(4))
        if (height, width) != (600, 1200):
            fail("the view size is %dx%d, not the main panel's 600x1200" % (height, width))
        time.sleep(1.0)
        host.stdin.write("size\n")
        host.stdin.flush()
        line = host.stdout.readline().strip()
        match = re.fullmatch(r"size (\d+)x(\d+) (\d+)x(\d+) (\d+)", line)
        if not match or match.group(1, 2) != ("680", "1200") or match.group(3, 4) != ("680", "1200"):
            fail("with its drawer open the view is not 680x1200 nor asked so: %r" % line)
        height = 680

        tree = subprocess.run(["xwininfo", "-tree", "-id", str(xid)], capture_output=True, text=True,
                              check=True).stdout
        children = re.findall(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+", tree, re.M)
        if len(children) != 1:
            fail("the host's window has not exactly one child:\n" + tree)
        child, w, h = children[0]
        if (int(w), int(h)) != (width, height):
            fail("the editor's window is %sx%s, the view %dx%d:\n%s" % (w, h, width, height, tree))

        subprocess.run(["import", "-window", child, shot], check=True)
        for (x, y), expected in (((10, 10), BAR), ((600, 300), BACKGROUND), ((4, 66), BAR), ((1000, 640), DRAWER)):
            got = pixel(shot, x, y)
            if any(abs(a - b) > 2 for a, b in zip(got, expected)):
                fail("pixel (%d, %d) is %s, not %s" % (x, y, got, expected))

        host.stdin.write("quit\n")
        host.stdin.flush()
        line = host.stdout.readline().strip()
        if line != "closed 0":
            fail("after the view went the host said %r" % line)
        if host.wait(timeout=20) != 0:
            fail("the host exited with %d; log: %s" % (host.returncode, "".join(log)))
        print("ok: the editor sat in the host's view at its size, painted, and let go")
    finally:
        if host.poll() is None:
            host.kill()


if __name__ == "__main__":
    main()
