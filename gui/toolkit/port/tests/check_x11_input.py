#!/usr/bin/python3
"""Drives the X11 probe's window with xdotool and reads it with xwininfo:
the widget's log must show the kinds, key codes, modifiers and UTF-8 bytes
the keys and clicks give, and the window its new size and its child."""
import subprocess
import sys
import time

from probe_session import ProbeSession

probe = sys.argv[1]

session = ProbeSession(probe, "window")
proc = session.proc
read_until = session.read_until
command = session.command
xdotool = session.xdotool


failures = []


def expect(what, got, want):
    if got != want:
        failures.append("%s: got %r, want %r" % (what, got, want))


_, ready = read_until("ready")
_, window, child = ready.split()

# The pointer over the window; a click gives it the keyboard focus.
xdotool("mousemove", "--window", window, "100", "80")
expect("click 1", xdotool("click", "1"), ["press 0 100,80 m0", "release 0 100,80 m0"])
time.sleep(0.6)  # beyond the double-click time of the click before

expect("key Tab", xdotool("key", "Tab"), ["down 49 m0", "char 09", "up 49 m0"])
expect("key KP_Enter", xdotool("key", "KP_Enter"), ["down 52 m0", "char 0d", "up 52 m0"])
# Alt alone has no key code; with f it is a shortcut, typing nothing. The
# release carries whatever modifiers were still down when f came up.
alt_f = xdotool("key", "alt+f")
expect("key alt+f", alt_f[:1], ["down 6 m4"])
expect("key alt+f release", alt_f[1:] in (["up 6 m4"], ["up 6 m0"]), True)

# Characters outside the keymap make xdotool bind a spare key code for a
# moment and take it back right after the key; a client that reads the
# mapping only after that (as a loaded machine makes likely) hears no
# character. Bound here beforehand, they are typed like any other key.
spare = [line.split()[1] for line in subprocess.run(["xmodmap", "-pke"], check=True, capture_output=True,
                                                     text=True).stdout.splitlines()
         if line.split()[:1] == ["keycode"] and line.rstrip().endswith("=")]
bindings = []
for code, sym in zip(spare, ["udiaeresis", "ssharp", "U2713"]):
    bindings += ["-e", "keycode %s = %s" % (code, sym)]
subprocess.run(["xmodmap"] + bindings, check=True)
time.sleep(0.2)

typed = xdotool("type", "--delay", "20", "Grüße ✓")
chars = [line for line in typed if line.startswith("char")]
expect("type: characters", chars,
       ["char 47", "char 72", "char c3 bc", "char c3 9f", "char 65", "char 20", "char e2 9c 93"])
expect("type: shifted G", "down 7 m1" in typed, True)

expect("double click", xdotool("click", "--repeat", "2", "--delay", "80", "1"),
       ["press 0 100,80 m0", "release 0 100,80 m0", "double 0 100,80 m0", "release 0 100,80 m0"])
expect("click 4", xdotool("click", "4"), ["wheel 1 m0"])
expect("click 5", xdotool("click", "5"), ["wheel -1 m0"])

command("size 640 480")
_, sized = read_until("sized")
expect("probe size", sized, "sized 640 480")
info = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True, text=True).stdout
expect("xwininfo width", "Width: 640" in info, True)
expect("xwininfo height", "Height: 480" in info, True)

tree = subprocess.run(["xwininfo", "-children", "-id", window], check=True, capture_output=True, text=True).stdout
expect("xwininfo children", ("%#x" % int(child)) in tree and "1x1+0+0" in tree, True)

command("quit")
proc.wait(timeout=10)
expect("probe exit", proc.returncode, 0)

if failures:
    sys.exit("\n".join(failures))
print("x11 input, size and child checks passed")
