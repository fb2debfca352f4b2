#!/usr/bin/python3
"""Vorn's editor opened as the standalone opens it, looked at with X's tools.

Run under xvfb-run (screen 1280x800). Through the probe, twice: in a window
of its own, and in a parent window with a 22-pixel strip above the view.
Checks: xwininfo's sizes are the view's (plus the strip), the parent is
centred on the screen for the size it opened with; xprop shows the own window's WM_NAME, WM_CLASS and
its fixed size hints; ImageMagick's import of each window (kept in the
output folder as editor_own.png and editor_parent.png) shows the main view
where the view is (the main bar, the page selector with the amp page
chosen, the amp page's chosen model, the status strip and, as a first
editor opens it, the utility drawer below) and the parent's grey in its
strip; ten more openings in one process keep the X connection free of
errors, and closing leaves nothing registered on the run loop.

    check_editor_window.py <editor_probe> <Vorn.vst3> <build folder> <output folder>
"""

import os
import re
import subprocess
import sys
import tempfile
import threading
import time

SCREEN = (1280, 800)
STRIP = 22
# The main view over "app-main.xml", by point in the view: the main bar,
# the page selector's bar, a page button at rest and the amp page's button
# chosen, the amp page's chosen model, the status strip (its translucent
# black over the background), and the open
# drawer at the bottom (a first editor opens it: 1200 x 680); and the
# probe's parent window.
LOOKS = [((10, 10), (0x2B, 0x25, 0x22)), ((4, 66), (0x2B, 0x25, 0x22)), ((20, 60), (0x3D, 0x33, 0x2F)),
         ((215, 60), (0x59, 0x4B, 0x44)), ((20, 100), (0x8A, 0x6A, 0x4A)), ((300, 590), (0x0E, 0x0C, 0x0B)),
         ((1100, 640), (0x23, 0x1E, 0x1C))]
VIEW_SIZE = (1200, 680)
GREY = (0x80, 0x80, 0x80)


def fail(why):
    print("FAIL:", why)
    sys.exit(1)


def run(*command):
    return subprocess.run(list(command), capture_output=True, text=True, check=True).stdout


def wininfo(xid):
    out = run("xwininfo", "-id", str(xid))
    fields = {}
    for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
        m = re.search(r"%s:\s+(-?\d+)" % re.escape(key), out)
        if not m:
            fail("xwininfo shows no %r:\n%s" % (key, out))
        fields[key] = int(m.group(1))
    return fields


def pixel(png, x, y):
    out = run("convert", png, "-format", "%%[pixel:p{%d,%d}]" % (x, y), "info:")
    numbers = [int(n) for n in re.findall(r"\d+", out)[:3]]
    if "%" in out:
        numbers = [round(n * 255 / 100) for n in numbers]
    return tuple(numbers)


def expect_pixel(png, x, y, expected):
    got = pixel(png, x, y)
    if any(abs(a - b) > 2 for a, b in zip(got, expected)):
        fail("%s: pixel (%d, %d) is %s, not %s" % (os.path.basename(png), x, y, got, expected))


class Probe:
    def __init__(self, probe, bundle, env, *mode):
        self.process = subprocess.Popen([probe, bundle] + list(mode), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, env=env)
        self.log = []
        threading.Thread(target=lambda: self.log.extend(iter(self.process.stderr.readline, "")), daemon=True).start()

    def line(self, prefix):
        line = self.process.stdout.readline().strip()
        if not line.startswith(prefix + " "):
            self.process.kill()
            fail("the probe said %r, not %s...; its log: %s" % (line, prefix, "".join(self.log)))
        return line.split()[1:]

    def say(self, text):
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()

    def finish(self):
        self.say("quit")
        closed = self.line("closed")
        if closed != ["0", "0", "errors", "0"]:
            fail("after closing the probe said %s" % closed)
        if self.process.wait(timeout=60) != 0:
            fail("the probe exited with %d; its log: %s" % (self.process.returncode, "".join(self.log)))

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()


def expect_view(png, top):
    for (x, y), colour in LOOKS:
        expect_pixel(png, x, top + y, colour)


def opened(fields):
    result, xid, size, _, first = fields
    if result != "0":
        fail("HostOpenEditor gave %s" % result)
    width, height = (int(n) for n in size.split("x"))
    first_width, first_height = (int(n) for n in first.split("x"))
    if (width, height) != VIEW_SIZE:
        fail("the view is %dx%d, not %dx%d with the drawer open" % (width, height, *VIEW_SIZE))
    return int(xid), width, height, first_width, first_height


def check_own(probe, out):
    xid, width, height, _, _ = opened(probe.line("open"))
    time.sleep(1.0)
    info = wininfo(xid)
    if (info["Width"], info["Height"]) != (width, height):
        fail("the own window is %dx%d, the view %dx%d" % (info["Width"], info["Height"], width, height))
    name = run("xprop", "-id", str(xid), "WM_NAME")
    wm_class = run("xprop", "-id", str(xid), "WM_CLASS")
    hints = run("xprop", "-id", str(xid), "WM_NORMAL_HINTS")
    if '"Editor"' not in name:
        fail("WM_NAME: " + name)
    if '"Ktr WindowClass"' not in wm_class:
        fail("WM_CLASS: " + wm_class)
    for wanted in ("program specified minimum size: %d by %d" % (width, height),
                   "program specified maximum size: %d by %d" % (width, height)):
        if wanted not in hints:
            fail("WM_NORMAL_HINTS lacks %r:\n%s" % (wanted, hints))
    shot = os.path.join(out, "editor_own.png")
    run("import", "-window", str(xid), shot)
    expect_view(shot, 0)

    probe.say("cycle 10")
    result, xid, size, _, errors = probe.line("cycled")
    if result != "0" or errors != "0":
        fail("ten more openings: result %s, %s X errors" % (result, errors))
    info = wininfo(int(xid))
    if "%dx%d" % (info["Width"], info["Height"]) != size:
        fail("after ten openings the window is %dx%d, the view %s" % (info["Width"], info["Height"], size))
    return width, height


def check_parent(probe, out):
    xid, width, height, first_width, first_height = opened(probe.line("open"))
    time.sleep(1.0)
    info = wininfo(xid)
    # Centred for the size the window opened with; the editor's own resize
    # while it attaches changes the size, never the place.
    expected = {"Width": width, "Height": height + STRIP, "Absolute upper-left X": (SCREEN[0] - first_width) // 2,
                "Absolute upper-left Y": (SCREEN[1] - first_height - STRIP) // 2}
    if info != expected:
        fail("the parent is %s, not %s" % (info, expected))
    shot = os.path.join(out, "editor_parent.png")
    run("import", "-window", str(xid), shot)
    expect_pixel(shot, 10, STRIP // 2, GREY)
    expect_view(shot, STRIP)


def main():
    probe_program, bundle, build, out = sys.argv[1:5]
    home = tempfile.mkdtemp(prefix="editor_window_")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"), IRONWAKE_INSTALL_ROOT=build)
    own = Probe(probe_program, bundle, env, "own")
    try:
        width, height = check_own(own, out)
        own.finish()
    finally:
        own.kill()
    parent = Probe(probe_program, bundle, env, "parent", str(STRIP))
    try:
        check_parent(parent, out)
        parent.finish()
    finally:
        parent.kill()
    print("ok: own window and parent sized %dx%d, named, hinted, painted; ten openings clean" % (width, height))


if __name__ == "__main__":
    main()
