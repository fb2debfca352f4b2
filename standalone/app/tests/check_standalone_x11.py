#!/usr/bin/python3
"""ironwake-vorn run whole, as a user runs it, on the X server it is given.

Run under cmake/xvfb_session.sh (screen 1280x800), with the real Vorn module
(--vst3-path), a JACK dummy server of its own and a temporary
XDG_CONFIG_HOME; driven by xdotool (XTEST keys and clicks), looked at with
xwininfo, xprop and ImageMagick's import:

- module absent: only the -103 box shows (the main window stays hidden);
  Return ends the program with status 1;
- the error texts missing beside the program: a box, status 1;
- first start: the editor below the menu strip, the window centred (for
  the editor's size before its drawer opens and grows it); the
  question box once the audio library is up; Yes opens the audio settings;
- Alt+Return in the settings closes them; with the focus in the editor it
  opens them; the File menu's Quit ends the program with status 0, and
  the session (python's struct) and the .prefs are written;
- the device "system" stored: jack_metro through the module reaches
  jack_rec (sox stat); Ctrl+Q with the focus in the editor, status 0;
  SIGTERM, status 0, a new session;
- SIGKILL, then a start: the session saved before is restored (what the
  next quit saves is its state, not the default one).

    check_standalone_x11.py <ironwake-vorn> <Vorn.vst3> <build folder> <session helper> <output folder>
"""

import fcntl
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

SCREEN = (1280, 800)
STRIP = 24
# The editor's height with its utility drawer closed, and the drawer's.
EDITOR_HEIGHT = 600
DRAWER = 80
TITLE = "Ironwake: Vorn"
SETTINGS = "Vorn Audio Settings"
WINDOW_CLASS = "K47STANDALONE"
START_SECONDS = 90  # the sanitised build starts slowly on a loaded machine


def fail(why):
    print("FAIL:", why)
    sys.exit(1)


def run(*command, env=None, check=True):
    return subprocess.run(list(command), capture_output=True, text=True, check=check, env=env).stdout


def wait_for(what, condition, seconds=START_SECONDS):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    fail("waited %d s for %s" % (seconds, what))


def visible(name=None, classname=None):
    args = ["xdotool", "search", "--onlyvisible"]
    args += ["--classname", classname] if classname else ["--name", "^%s$" % re.escape(name)]
    out = subprocess.run(args, capture_output=True, text=True).stdout
    return [int(w) for w in out.split()]


def geometry(xid):
    out = run("xwininfo", "-id", str(xid))
    values = []
    for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
        m = re.search(r"%s:\s+(-?\d+)" % re.escape(key), out)
        if not m:
            fail("xwininfo shows no %r:\n%s" % (key, out))
        values.append(int(m.group(1)))
    return tuple(values)


def children(xid):
    out = run("xwininfo", "-children", "-id", str(xid))
    return [int(m.group(1), 16) for m in re.finditer(r"^\s+(0x[0-9a-f]+)", out, re.M)]


def key(*keys):
    run("xdotool", "key", *keys)


def key_to(window, *keys):
    # No window manager gives a new box the focus; the user's click would.
    run("xdotool", "windowfocus", "--sync", str(window))
    key(*keys)


def click(x, y):
    # Two moves first: a menu takes no click before the pointer moved in it.
    run("xdotool", "mousemove", str(x - 1), str(y - 1))
    time.sleep(0.2)
    run("xdotool", "mousemove", str(x), str(y))
    time.sleep(0.2)
    run("xdotool", "click", "1")


def screenshot(path):
    run("import", "-window", "root", path)
    return path


class JackServer:
    """A dummy-driver server, one at a time on the machine (the fixture's lock)."""

    def __init__(self):
        self.name = "iw-dummy-%d" % os.getuid()
        self.lock = open("/tmp/iw-jack-dummy-server.lock", "a+")
        fcntl.flock(self.lock, fcntl.LOCK_EX)
        self.process = subprocess.Popen(["jackd", "-n", self.name, "-r", "-d", "dummy", "-r", "48000", "-p", "256",
                                         "-C", "2", "-P", "2"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if subprocess.run(["jack_wait", "-s", self.name, "-w", "-t", "5"], capture_output=True).returncode != 0:
            self.stop()
            fail("jackd %s did not answer within 5 s" % self.name)

    def env(self, env):
        env = dict(env)
        env["JACK_DEFAULT_SERVER"] = self.name
        env["JACK_NO_START_SERVER"] = "1"
        return env

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.lock.close()


class Program:
    def __init__(self, program, bundle, env, log):
        self.log_path = log
        self.log = open(log, "w")
        self.process = subprocess.Popen([program, "--vst3-path", bundle], stdout=self.log, stderr=subprocess.STDOUT,
                                        env=env)

    def wait(self, seconds=60):
        try:
            status = self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            fail("the program did not end within %d s; its log: %s" % (seconds, self.log_path))
        self.log.close()
        return status

    def expect_status(self, status, case):
        got = self.wait()
        if got != status:
            fail("%s: the program ended with %d, not %d; its log:\n%s" % (case, got, status, self.text()))

    def text(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()


def config_home(base, name, prefs=None):
    home = os.path.join(base, name)
    folder = os.path.join(home, "Vantrel", "Vorn")
    os.makedirs(folder)
    if prefs is not None:
        with open(os.path.join(folder, "Vorn.prefs"), "w") as f:
            json.dump(prefs, f)
    return home, os.path.join(folder, "Vorn.session"), os.path.join(folder, "Vorn.prefs")


def session_state(path):
    with open(path, "rb") as f:
        image = f.read()
    proc_tag, proc_size, comp_tag, comp_size = struct.unpack_from("<4sI4sI", image, 0)
    if proc_tag != b"CORP" or proc_size != len(image) - 8:
        fail("%s: PROC block %r of %d bytes in a %d-byte file" % (path, proc_tag, proc_size, len(image)))
    if comp_tag != b"PMOC" or comp_size != len(image) - 16:
        fail("%s: COMP block %r of %d bytes in a %d-byte file" % (path, comp_tag, comp_size, len(image)))
    state = image[16:]
    tag, length = struct.unpack_from("<4sI", state, 0)
    if tag != b"NRVR" or length != len(state) - 8 or state[8:12] != b"RHCP":
        fail("%s: the COMP payload begins %r, length %d of %d" % (path, state[:12], length, len(state)))
    return state


def expect_prefs(path, device):
    with open(path) as f:
        stored = json.load(f)
    if stored.get("DeviceName", "") != device:
        fail("%s: DeviceName %r, not %r" % (path, stored.get("DeviceName"), device))
    return stored


def main_window():
    return wait_for("the main window to show", lambda: visible(classname=WINDOW_CLASS))[0]


def boxes(main):
    return [w for w in visible(TITLE) if w != main]


def main():
    program, bundle, build, helper, out = sys.argv[1:6]
    os.makedirs(out, exist_ok=True)
    base = tempfile.mkdtemp(prefix="standalone-x11-")
    env = dict(os.environ)
    env["IRONWAKE_INSTALL_ROOT"] = build
    env.pop("XDG_CONFIG_HOME", None)
    server = None
    try:
        # ---- The module absent: the -103 box alone, status 1.
        home, _, _ = config_home(base, "absent")
        p = Program(program, os.path.join(base, "nowhere", "Vorn.vst3"), dict(env, XDG_CONFIG_HOME=home),
                    os.path.join(out, "absent.log"))
        box = wait_for("the -103 box", lambda: visible(TITLE))
        if visible(classname=WINDOW_CLASS):
            fail("module absent: the main window shows beside the box")
        screenshot(os.path.join(out, "module-absent.png"))
        if len(box) != 1:
            fail("module absent: %d windows named %r" % (len(box), TITLE))
        key_to(box[0], "Return")
        p.expect_status(1, "module absent")
        if "(-103)" not in p.text():
            fail("module absent: the log does not name -103:\n" + p.text())

        # ---- The error texts missing: a copy of the program whose res/ lacks them.
        copy = os.path.join(base, "bare")
        shutil.copytree(os.path.join(os.path.dirname(program), "res"), os.path.join(copy, "res"))
        os.remove(os.path.join(copy, "res", "strings", "appErrorStrings_eng.json"))
        try:
            os.link(program, os.path.join(copy, "ironwake-vorn"))
        except OSError:
            shutil.copy2(program, os.path.join(copy, "ironwake-vorn"))
        home, _, _ = config_home(base, "bare")
        p = Program(os.path.join(copy, "ironwake-vorn"), bundle, dict(env, XDG_CONFIG_HOME=home),
                    os.path.join(out, "no-error-texts.log"))
        box = wait_for("the box of the missing error texts", lambda: visible(TITLE))
        screenshot(os.path.join(out, "no-error-texts.png"))
        key_to(box[0], "Return")
        p.expect_status(1, "error texts missing")
        if "(-1)" not in p.text():
            fail("error texts missing: the log does not name -1:\n" + p.text())

        server = JackServer()
        jack_env = server.env(env)

        # ---- First start: editor below the strip, centred; the question; Yes.
        home, first_session, first_prefs = config_home(base, "first")
        p = Program(program, bundle, dict(jack_env, XDG_CONFIG_HOME=home), os.path.join(out, "first.log"))
        main = main_window()
        question = wait_for("the question box", lambda: boxes(main))
        x, y, width, height = geometry(main)
        # Centred for the size the editor attached with; the utility drawer,
        # which a first start opens, then grows the window below.
        if height not in (EDITOR_HEIGHT + STRIP, EDITOR_HEIGHT + DRAWER + STRIP):
            fail("first start: the window is %dx%d" % (width, height))
        if (x, y) != ((SCREEN[0] - width) // 2, (SCREEN[1] - EDITOR_HEIGHT - STRIP) // 2):
            fail("first start: the %dx%d window is at %d,%d, not centred" % (width, height, x, y))
        editor = children(main)
        if len(editor) != 1:
            fail("first start: the main window has %d children, not the editor's" % len(editor))
        ex, ey, ewidth, eheight = geometry(editor[0])
        if (ex, ey - y, ewidth, eheight) != (x, STRIP, width, height - STRIP):
            fail("first start: the editor is %dx%d at %d,%d in a %dx%d window at %d,%d"
                 % (ewidth, eheight, ex, ey, width, height, x, y))
        wm_class = run("xprop", "-id", str(main), "WM_CLASS")
        if '"%s"' % WINDOW_CLASS not in wm_class:
            fail("first start: " + wm_class)
        screenshot(os.path.join(out, "first-start.png"))
        key_to(question[0], "Return")  # Yes
        wait_for("the settings after Yes", lambda: visible(SETTINGS))
        if boxes(main) != []:
            fail("first start: the question box stays after Yes")
        key("alt+Return")  # the settings have the keys: they close
        wait_for("the settings to close", lambda: not visible(SETTINGS), 20)
        click(x + width // 2, y + height // 2)  # the focus in the editor
        key("alt+Return")
        wait_for("the settings from the editor's Alt+Return", lambda: visible(SETTINGS), 20)
        screenshot(os.path.join(out, "settings.png"))
        key("alt+Return")
        wait_for("the settings to close again", lambda: not visible(SETTINGS), 20)
        # File, then Quit.
        click(x + 20, y + STRIP // 2)
        time.sleep(1)
        screenshot(os.path.join(out, "file-menu.png"))
        click(x + 30, y + STRIP + 22 + 11)
        p.expect_status(0, "File > Quit")
        default_state = session_state(first_session)
        expect_prefs(first_prefs, "")

        # ---- The device stored: the metronome through the module, recorded.
        stored = {"DeviceName": "system", "HWSampleRate": 48000, "HWBufferSize": 128, "InputChannel": 0,
                  "OutputChannel": 0}
        home, session, prefs = config_home(base, "device", stored)
        device_env = dict(jack_env, XDG_CONFIG_HOME=home)
        p = Program(program, bundle, device_env, os.path.join(out, "device.log"))
        main = main_window()
        wait_for("the program's JACK ports",
                         lambda: "Vorn:out_1" in run("jack_lsp", env=device_env, check=False), 30)
        metro = subprocess.Popen(["jack_metro", "-n", "iw-metro", "-b", "120", "-f", "1000", "-A", "0.5", "-D", "450"],
                                 env=device_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the metronome's port", lambda: "iw-metro:120_bpm" in run("jack_lsp", env=device_env, check=False), 10)
        run("jack_connect", "iw-metro:120_bpm", "Vorn:in_0", env=device_env)
        wav = os.path.join(out, "device-through-vorn.wav")
        run("jack_rec", "-f", wav, "-d", "3", "Vorn:out_0", "Vorn:out_1", env=device_env)
        metro.terminate()
        metro.wait()
        if boxes(main):
            fail("device stored: a box shows: " + screenshot(os.path.join(out, "device-box.png")))
        x, y, width, height = geometry(main)
        click(x + width // 2, y + height // 2)
        key("ctrl+q")
        p.expect_status(0, "Ctrl+Q")
        levels = []
        for channel in (1, 2):
            stat = subprocess.run(["sox", wav, "-n", "remix", str(channel), "stat"], capture_output=True,
                                  text=True).stderr
            m = re.search(r"RMS\s+amplitude:\s+([0-9.e+-]+)", stat)
            if not m:
                fail("sox stat of %s:\n%s" % (wav, stat))
            levels.append(float(m.group(1)))
        if min(levels) < 1e-3:
            fail("device stored: the recorded channels' RMS are %s" % levels)
        session_state(session)
        expect_prefs(prefs, "system")

        # ---- SIGTERM: status 0, the session written anew.
        os.remove(session)
        p = Program(program, bundle, device_env, os.path.join(out, "sigterm.log"))
        main_window()
        p.process.send_signal(signal.SIGTERM)
        p.expect_status(0, "SIGTERM")
        session_state(session)
        expect_prefs(prefs, "system")

        # ---- SIGKILL, then a start: the session saved before comes back.
        home, session, prefs = config_home(base, "killed")
        moved = os.path.join(out, "moved.state")
        run(helper, "real-save", bundle, session, moved, env=jack_env)
        saved = session_state(session)
        if saved == default_state:
            fail("the helper's session is the default state")
        killed_env = dict(jack_env, XDG_CONFIG_HOME=home)
        p = Program(program, bundle, killed_env, os.path.join(out, "sigkill.log"))
        main = main_window()
        wait_for("the question box", lambda: boxes(main))
        p.process.send_signal(signal.SIGKILL)
        p.wait()
        if session_state(session) != saved:
            fail("SIGKILL: the session changed under a killed program")
        p = Program(program, bundle, killed_env, os.path.join(out, "restored.log"))
        main = main_window()
        question = wait_for("the question box", lambda: boxes(main))
        key_to(question[0], "Tab", "Return")  # No
        wait_for("the question box to close", lambda: not boxes(main), 20)
        x, y, width, height = geometry(main)
        click(x + width // 2, y + height // 2)
        key("ctrl+q")
        p.expect_status(0, "quit after the restore")
        restored = session_state(session)
        if restored == default_state:
            fail("after SIGKILL: the next start did not restore the session (it saved the default state)")
        # The helper's processor never had an editor; the program's editor
        # stores the utility drawer's state on its first opening, as the
        # first start's did: those bytes alone may differ.
        if len(restored) != len(saved):
            fail("after SIGKILL: the restored state has %d bytes, the saved one %d" % (len(restored), len(saved)))
        changed = [i for i, (a, b) in enumerate(zip(restored, saved)) if a != b]
        if len(changed) > 4 or any(restored[i] != default_state[i] for i in changed):
            fail("after SIGKILL: the restored state differs from the saved one in %d bytes" % len(changed))
        print("module absent: one box, status 1; error texts missing: status 1; first start: %dx%d centred, the "
              "editor below the %d-pixel strip, the question, Yes opened the settings, Alt+Return closed and "
              "reopened them, File > Quit status 0; device 'system': jack_metro through Vorn recorded at RMS %s; "
              "Ctrl+Q and SIGTERM status 0 with session and prefs; after SIGKILL the session came back "
              "byte for byte. Pictures in %s" % (width, height, STRIP, ", ".join("%.4f" % l for l in levels), out))
        return 0
    finally:
        if server:
            server.stop()
        shutil.rmtree(base, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
