"""The walkthrough's processes: a virtual X server of its own and the editor
host, both started here and stopped by their pids; the host's JSON-lines log
read on a thread; X input through xdotool."""

import json
import os
import select
import signal
import subprocess
import threading
import time


class Xvfb:
    """An X server that picks its own display number and reports it on a
    descriptor once it accepts clients, so runs never race for a display."""

    def __init__(self, screen="1280x800x24"):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        text = b""
        deadline = time.time() + 20
        while not text.endswith(b"\n") and time.time() < deadline and self.proc.poll() is None:
            ready, _, _ = select.select([read_end], [], [], 0.2)
            if ready:
                chunk = os.read(read_end, 64)
                if not chunk:
                    break
                text += chunk
        os.close(read_end)
        if not text.strip():
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + text.decode().strip()

    def stop(self):
        if self.proc.poll() is None:
            os.kill(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.kill(self.proc.pid, signal.SIGKILL)
                self.proc.wait()


class Host:
    """iw_editor_host with its log: every line it printed, in order."""

    def __init__(self, program, bundle, host_name, input_wav, output_wav, env, host_tempo=True):
        self.lines = []
        self.errors = []
        self.cond = threading.Condition()
        self.output_wav = output_wav
        flags = [] if host_tempo else ["--no-host-tempo"]
        self.proc = subprocess.Popen([program] + flags + [bundle, host_name, input_wav, output_wav],
                                     stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=lambda: self.errors.extend(iter(self.proc.stderr.readline, "")),
                         daemon=True).start()
        self.ready = self.wait(lambda e: e.get("event") == "ready", 60, 0)
        self.window = str(self.ready["window"])

    def _read(self):
        for line in iter(self.proc.stdout.readline, ""):
            try:
                entry = json.loads(line)
            except ValueError:
                entry = {"text": line.rstrip("\n")}
            with self.cond:
                self.lines.append(entry)
                self.cond.notify_all()
        with self.cond:
            self.lines.append({"event": "exited"})
            self.cond.notify_all()

    def mark(self):
        """Where the log stands now, for looking at what comes after."""
        with self.cond:
            return len(self.lines)

    def wait(self, test, timeout, since=None):
        """The first line from `since` (now, unless given) that passes `test`."""
        start = self.mark() if since is None else since
        deadline = time.time() + timeout
        with self.cond:
            while True:
                for entry in self.lines[start:]:
                    if test(entry):
                        return entry
                    if entry.get("event") == "exited":
                        raise RuntimeError("the host exited: " + "".join(self.errors[-20:]))
                left = deadline - time.time()
                if left <= 0:
                    raise RuntimeError("the host did not answer in %g s; its log ends %s" % (timeout, self.lines[-5:]))
                self.cond.wait(left)

    def command(self, text, timeout=20):
        since = self.mark()
        verb = text.split(" ", 1)[0]
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()
        return self.wait(lambda e: e.get("reply") == verb, timeout, since)

    def frame(self):
        """Output frames written so far."""
        return self.command("mark now")["frame"]

    def state(self):
        reply = self.command("state")
        if reply["result"] != 0:
            raise RuntimeError("getState answered %d" % reply["result"])
        return bytes.fromhex(reply["hex"])

    def edits(self, since):
        with self.cond:
            return [e for e in self.lines[since:] if e.get("event") in ("beginEdit", "performEdit", "endEdit")]

    def quit(self):
        reply = self.command("quit", timeout=30)
        self.proc.wait(timeout=30)
        return reply

    def stop(self):
        if self.proc.poll() is None:
            os.kill(self.proc.pid, signal.SIGKILL)
            self.proc.wait()


class Pointer:
    """xdotool input into one window; points are the window's own pixels."""

    def __init__(self, window, env):
        self.window = window
        self.env = env

    def _run(self, *args):
        subprocess.run(["xdotool", *args], check=True, env=self.env)

    def move(self, x, y):
        self._run("mousemove", "--window", self.window, str(int(x)), str(int(y)))

    def click(self, x, y, modifier=None):
        self.move(x, y)
        # The toolkit learns what lies under the pointer from the motion;
        # a press in the same instant may find nothing hovered yet.
        time.sleep(0.05)
        if modifier:
            self._run("keydown", modifier, "click", "1", "keyup", modifier)
        else:
            self._run("click", "1")

    def drag(self, x, y, dx, dy, steps=20):
        self.move(x, y)
        self._run("mousedown", "1")
        for k in range(1, steps + 1):
            time.sleep(0.02)
            self.move(x + dx * k / steps, y + dy * k / steps)
        time.sleep(0.05)
        self._run("mouseup", "1")

    def type(self, text):
        self._run("type", "--delay", "40", text)

    def key(self, name):
        self._run("key", name)

    def park(self):
        """Off the editor, so that nothing stays hovered."""
        subprocess.run(["xdotool", "mousemove", "1270", "790"], check=True, env=self.env)
