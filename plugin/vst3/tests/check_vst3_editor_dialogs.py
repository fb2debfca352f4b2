#!/usr/bin/python3
"""The editor's dialogs in a host that owns the loop: Vorn's editor in a GTK
window's XEMBED socket, through the probe, whose run loop is the only one.

Run under xvfb-run. SETUP opens the preferences and HELP's first row the
about dialog; each must come up as a window of the editor's own client,
painted (a screenshot, kept beside the build as vst3_<name>_dialog.png, is
not one plain colour), and go away on Escape sent to it.

    check_vst3_editor_dialogs.py <vst3_editor_probe> <Vorn.vst3> <build folder> <screenshot folder>
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_vst3_editor import fail, remove_editor, start_editor, stop_editor  # noqa: E402

# app-mainbar.xml, at the top of the editor: SETUP and HELP. The help menu
# (150 wide, rows of 27 under a margin of 10) opens at HELP's top, moved
# left to fit: against the editor's right side or left of HELP, as the
# window around it allows; this point is in its first row either way.
SETUP = (1040 + 35, 12 + 13)
HELP = (1116 + 35, 12 + 13)
HELP_FIRST_ROW = (1083, 12 + 18)


def client_of(window):
    """The X client a window id belongs to (the server's resource base)."""
    return int(window, 16) >> 21


def viewable(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    return "IsViewable" in info


def top_levels():
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True, check=True).stdout
    return re.findall(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+", tree, re.M)


def dialog_of(editor_window, timeout=5.0):
    """A viewable top-level of the editor's client: its dialog."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for window, w, h in top_levels():
            if client_of(window) == client_of(editor_window) and int(w) > 50 and int(h) > 50 and viewable(window):
                return window
        time.sleep(0.2)
    return None


def colours(png):
    out = subprocess.run(["convert", png, "-format", "%k", "info:"], capture_output=True, text=True,
                         check=True).stdout
    return int(out.strip())


def click(window, point):
    # Two moves: a menu takes the first motion after it opens for a pointer
    # resting there, and lights a row only from the second.
    x, y = point
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x - 2), str(y), "mousemove", "--window", window,
                    str(x), str(y), "click", "1"], check=True)


def open_about(editor_window):
    """The help menu's first row. The menu shows once the editor's run loop
    has taken the press; on a loaded machine that can come after the row's
    click, so a try that opens no dialog closes the menu and goes again."""
    for attempt in range(3):
        click(editor_window, HELP)
        time.sleep(0.5 * (attempt + 1))
        click(editor_window, HELP_FIRST_ROW)
        if dialog_of(editor_window, timeout=3.0):
            return
        print("-- the help menu opened no dialog on try %d" % (attempt + 1), flush=True)
        subprocess.run(["xdotool", "key", "--window", editor_window, "Escape"], check=True)


def check_dialog(editor_window, name, shots, log):
    dialog = dialog_of(editor_window)
    if dialog is None:
        fail("no %s dialog window came up; log: %s" % (name, "".join(log)))
    shot = os.path.join(shots, "vst3_%s_dialog.png" % name)
    # Painted once its panel is drawn: far more than the one colour of an
    # unpainted window.
    deadline = time.time() + 5
    count = 0
    while time.time() < deadline:
        time.sleep(0.2)
        subprocess.run(["import", "-window", dialog, shot], check=True)
        count = colours(shot)
        if count >= 16:
            break
    else:
        fail("the %s dialog is not painted: %d colours in %s; log: %s" % (name, count, shot, "".join(log)))
    # The press may end the dialog before xdotool sends the release, which
    # then names a window that is gone: its exit status says nothing.
    subprocess.run(["xdotool", "key", "--window", dialog, "Escape"], stderr=subprocess.DEVNULL)
    deadline = time.time() + 3
    while time.time() < deadline:
        if not viewable(dialog):
            return
        time.sleep(0.2)
    fail("Escape did not close the %s dialog; log: %s" % (name, "".join(log)))


def main():
    probe, bundle, build, shots = sys.argv[1:5]
    host, editor, log, xid = start_editor(probe, bundle, build, "vst3_dialogs_")
    try:
        time.sleep(1.0)
        tree = subprocess.run(["xwininfo", "-tree", "-id", str(xid)], capture_output=True, text=True,
                              check=True).stdout
        children = re.findall(r"^\s+(0x[0-9a-f]+) ", tree, re.M)
        if len(children) != 1:
            fail("the socket has not exactly one child:\n" + tree)
        child = children[0]

        click(child, SETUP)
        check_dialog(child, "preferences", shots, log)
        open_about(child)
        check_dialog(child, "about", shots, log)

        remove_editor(editor, log)
        print("ok: preferences and about painted and closed by Escape")
    finally:
        stop_editor(host, editor)


if __name__ == "__main__":
    main()
