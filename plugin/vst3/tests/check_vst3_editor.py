#!/usr/bin/python3
"""A GTK window with an XEMBED socket hosts Vorn's editor through the probe.

Run under xvfb-run. Checks, with X's own tools: the editor's window is the
socket's child; a screenshot (kept beside the build
as vst3_editor.png) shows the main view over "app-main.xml" (the main bar,
the page selector, the amp page's empty middle) where it belongs; a click
on the cabinet/IR mixer page's button chooses it; removing the view leaves
the run loop empty and the probe exits cleanly.

    check_vst3_editor.py <vst3_editor_probe> <Vorn.vst3> <build folder> <screenshot out>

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

SOCKET_APP = r"""
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
window = Gtk.Window(title="host")
window.set_default_size(1240, 660)
socket = Gtk.Socket()
window.add(socket)
window.connect("destroy", Gtk.main_quit)
window.show_all()
print(socket.get_id(), flush=True)
Gtk.main()
"""

# app-main.xml: the window's background, the main bar and the page
# selector's bar, a page button at rest and chosen.
BACKGROUND = (0x1E, 0x1A, 0x18)
BAR = (0x2B, 0x25, 0x22)
PAGE = (0x3D, 0x33, 0x2F)
PAGE_CHOSEN = (0x59, 0x4B, 0x44)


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


def first_wrong_look(shot):
    """The first point of the main view not in its colour, or None."""
    # (The third page button's corner, clear of its centred label.)
    for (x, y), expected in (((10, 10), BAR), ((500, 300), BACKGROUND), ((4, 66), BAR), ((410, 56), PAGE)):
        got = pixel(shot, x, y)
        if any(abs(a - b) > 2 for a, b in zip(got, expected)):
            return "pixel (%d, %d) is %s, not %s" % (x, y, got, expected)
    return None


def start_editor(probe, bundle, build, prefix):
    """The GTK socket window and the probe with Vorn's editor attached in it:
    (socket host, probe, its log, the socket's window id)."""
    home = tempfile.mkdtemp(prefix=prefix)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"), IRONWAKE_INSTALL_ROOT=build)
    host = subprocess.Popen([sys.executable, "-c", SOCKET_APP], stdout=subprocess.PIPE, text=True)
    xid = int(host.stdout.readline().strip())
    editor = subprocess.Popen([probe, bundle, str(xid)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, env=env)
    log = []
    threading.Thread(target=lambda: log.extend(iter(editor.stderr.readline, "")), daemon=True).start()
    line = editor.stdout.readline().strip()
    if line != "attached 0 1200x600":
        stop_editor(host, editor)
        fail("the probe said %r; its log: %s" % (line, "".join(log)))
    return host, editor, log, xid


def remove_editor(editor, log):
    """Removing the view leaves the run loop empty and the probe exits cleanly."""
    editor.stdin.write("quit\n")
    editor.stdin.flush()
    line = editor.stdout.readline().strip()
    if line != "removed 0 0":
        fail("after removed the probe said %r" % line)
    if editor.wait(timeout=20) != 0:
        fail("the probe exited with %d; log: %s" % (editor.returncode, "".join(log)))


def stop_editor(host, editor):
    if editor is not None and editor.poll() is None:
        editor.kill()
    host.terminate()
    host.wait(timeout=10)


def main():
    probe, bundle, build, shot = sys.argv[1:5]
    host, editor, log, xid = start_editor(probe, bundle, build, "vst3_editor_")
    try:
        time.sleep(1.0)

        tree = subprocess.run(["xwininfo", "-tree", "-id", str(xid)], capture_output=True, text=True,
                              check=True).stdout
        # GTK's socket adopts the window made in it and gives it the
        # socket's size, as an XEMBED socket does; the editor's is the one
        # child, and comes from another client than the socket's own.
        children = re.findall(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+", tree, re.M)
        if len(children) != 1 or int(children[0][0], 16) >> 21 == xid >> 21:
            fail("the socket has not exactly one child of another client:\n" + tree)
        child = children[0][0]
        if int(children[0][1]) < 1200 or int(children[0][2]) < 600:
            fail("the editor's window is smaller than the editor:\n" + tree)

        # The first frame comes when the host's loop has served the editor,
        # which a busy machine delays: look until it shows or time is up.
        deadline = time.time() + 10
        while True:
            subprocess.run(["import", "-window", child, shot], check=True)
            wrong = first_wrong_look(shot)
            if wrong is None:
                break
            if time.time() > deadline:
                fail(wrong)
            time.sleep(0.2)

        subprocess.run(["xdotool", "mousemove", "--window", child, "500", "66", "click", "1",
                        "mousemove", "--window", child, "500", "300"], check=True)
        deadline = time.time() + 5
        got = None
        while time.time() < deadline:
            time.sleep(0.2)
            subprocess.run(["import", "-window", child, shot], check=True)
            got = pixel(shot, 410, 56)
            if all(abs(a - b) <= 2 for a, b in zip(got, PAGE_CHOSEN)):
                break
        else:
            fail("the click did not choose the page button: (410, 56) is %s; log: %s" % (got, "".join(log)))

        remove_editor(editor, log)
        print("ok: embedded, painted, clicked and removed")
    finally:
        stop_editor(host, editor)


if __name__ == "__main__":
    main()
