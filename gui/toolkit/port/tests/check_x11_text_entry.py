#!/usr/bin/python3
"""Types into the X11 probe's line editor with xdotool and moves text
through the CLIPBOARD with xclip: the field must be told exactly the UTF-8
text typed (a character beyond the BMP included), get what xclip offered,
and give xclip what it holds. A screenshot of the window is kept for the
developer to look at."""
import os
import subprocess
import sys

from probe_session import ProbeSession

probe, out_dir = sys.argv[1], sys.argv[2]
os.makedirs(out_dir, exist_ok=True)

session = ProbeSession(probe, "field")
proc = session.proc
read_until = session.read_until
command = session.command


def xdotool(*args):
    # The server may still hold the last keys for the probe.
    return session.xdotool(*args, settle=0.2)


failures = []


def expect(what, got, want):
    if got != want:
        failures.append("%s: got %r, want %r" % (what, got, want))


_, ready = read_until("ready")
window = ready.split()[1]

# A press inside the editor gives the window the keyboard focus and puts
# the caret there; Ctrl+A selects everything again.
xdotool("mousemove", "--window", window, "200", "46")
xdotool("click", "1")
subprocess.run(["import", "-window", window, os.path.join(out_dir, "caret.png")], check=True)
xdotool("key", "ctrl+a")
subprocess.run(["import", "-window", window, os.path.join(out_dir, "editor.png")], check=True)

typed = "Grüße ✓ 𝄞"
log = xdotool("type", "--delay", "30", typed)
expect("typing tells the field each change", log[-1:], ["edited " + typed])
expect("enter", xdotool("key", "Return"), ["commit " + typed, "end 0"])

command("begin")
read_until("begin 1")
subprocess.run("printf 'pasted' | xclip -selection clipboard -i", shell=True, check=True)
expect("paste", xdotool("key", "ctrl+v"), ["edited pasted"])
expect("enter after paste", xdotool("key", "Return"), ["commit pasted", "end 0"])

command("begin")
read_until("begin 1")
xdotool("key", "ctrl+a", "ctrl+c")
copied = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, timeout=10)
expect("xclip reads the field's text", copied.stdout.decode("utf-8", "replace"), "pasted")
expect("xclip status", copied.returncode, 0)
# PRIMARY holds the selection too.
primary = subprocess.run(["xclip", "-selection", "primary", "-o"], capture_output=True, timeout=10)
expect("primary", primary.stdout.decode("utf-8", "replace"), "pasted")
targets = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"], capture_output=True, timeout=10)
expect("targets", targets.stdout.decode().split(), ["TARGETS", "UTF8_STRING"])
# The middle button pastes PRIMARY where it points: at the end here.
subprocess.run("printf ' primary' | xclip -selection primary -i", shell=True, check=True)
xdotool("key", "End")
expect("middle click", xdotool("click", "2"), ["edited pasted primary"])
expect("escape", xdotool("key", "Escape"), ["commit pasted primary", "end 1"])

command("quit")
proc.wait(timeout=10)
if proc.returncode != 0:
    failures.append("probe exit %d" % proc.returncode)
if failures:
    sys.exit("\n".join(failures))
print("ok; screenshots in", out_dir)
