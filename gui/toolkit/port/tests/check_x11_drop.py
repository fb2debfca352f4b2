#!/usr/bin/python3
"""Drops files from another program onto the drop probe's window over XDND:
a GTK window offers text/uri-list for three paths, xdotool drags from it
onto the probe, and the probe's drop widget must receive the three decoded
UTF-8 paths sorted by file name. After the window stops taking drops, the
same drag brings nothing."""
import subprocess
import sys
import time
import urllib.request

PATHS = ["/srv/dnd/b file.wav", "/srv/dnd/Grüße.wav", "/srv/dnd/a.wav"]


def run_source():
    import gi
    gi.require_version("Gtk", "3.0")
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk, GLib, Gtk

    window = Gtk.Window(title="drag source")
    window.set_default_size(200, 200)
    window.move(0, 0)
    box = Gtk.EventBox()
    window.add(box)
    box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [Gtk.TargetEntry.new("text/uri-list", 0, 0)],
                        Gdk.DragAction.COPY)

    def data_get(_widget, _context, selection, _info, _time):
        uris = "".join("file://%s\r\n" % urllib.request.pathname2url(p) for p in PATHS)
        selection.set(selection.get_target(), 8, uris.encode("ascii"))

    box.connect("drag-data-get", data_get)
    window.connect("destroy", Gtk.main_quit)

    def mapped(*_):
        print("source ready", flush=True)

    window.connect("map-event", mapped)
    window.show_all()
    # Ends with stdin: the check closes it when done.
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, lambda *_: Gtk.main_quit())
    Gtk.main()


if len(sys.argv) > 1 and sys.argv[1] == "--source":
    run_source()
    sys.exit(0)

probe = subprocess.Popen([sys.argv[1], "drop"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
source = subprocess.Popen([sys.executable, __file__, "--source"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          text=True, bufsize=1)


def read_line(proc, what):
    line = proc.stdout.readline()
    if not line:
        sys.exit("%s ended early" % what)
    return line.rstrip("\n")


def command(text):
    probe.stdin.write(text + "\n")
    probe.stdin.flush()


def sync():
    command("sync")
    lines = []
    while True:
        line = read_line(probe, "probe")
        if line == "synced":
            return lines
        lines.append(line)


failures = []


def expect(what, got, want):
    if got != want:
        failures.append("%s: got %r, want %r" % (what, got, want))


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def drag():
    """Presses on the source, moves in steps onto the probe and releases;
    returns the probe's log of it."""
    xdotool("mousemove", "100", "100", "mousedown", "1")
    for x in (120, 160, 250, 400, 450, 500, 520):
        time.sleep(0.15)
        xdotool("mousemove", str(x), "120")
    time.sleep(0.3)
    lines = sync()
    xdotool("mouseup", "1")
    # The drop waits on the source's answer to the selection conversion.
    deadline = time.time() + 5
    while time.time() < deadline:
        time.sleep(0.2)
        lines += sync()
        if any(line.startswith("drop") for line in lines) and sum(l.startswith("file") for l in lines) >= 3:
            break
    time.sleep(0.3)
    return lines + sync()


window = read_line(probe, "probe").split()[1]
expect("source", read_line(source, "source"), "source ready")
# Side by side: the source at the left, the probe from x = 400.
xdotool("windowmove", window, "400", "0")
sync()

log = drag()
expect("drop", [line for line in log if line.startswith("drop")][:1], ["drop 120,120 e2"])
expect("files", [line for line in log if line.startswith("file")],
       ["file /srv/dnd/Grüße.wav", "file /srv/dnd/a.wav", "file /srv/dnd/b file.wav"])
expect("entered once", sum(line.startswith("over enter") for line in log), 1)

command("nodrop")
expect("nodrop", read_line(probe, "probe"), "nodrop 0")
info = subprocess.run(["xprop", "-id", window], capture_output=True, text=True).stdout
expect("XdndAware gone", "XdndAware" in info, False)
time.sleep(0.5)
log = drag()
expect("after nodrop", [line for line in log if not line.startswith("feedback")], [])

command("quit")
probe.wait(timeout=10)
expect("probe exit", probe.returncode, 0)
source.stdin.close()
source.wait(timeout=10)

if failures:
    sys.exit("\n".join(failures))
print("x11 drop checks passed")
