"""The X11 probe as the checks drive it: started with one of its commands,
its stdout read line by line up to a marker, commands written to stdin,
and xdotool run with the probe's "sync" after it."""
import subprocess
import sys
import time


class ProbeSession:
    def __init__(self, probe, mode):
        self.proc = subprocess.Popen([probe, mode], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                     encoding="utf-8", bufsize=1)

    def read_until(self, marker):
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                sys.exit("probe ended early; saw %r" % lines)
            line = line.rstrip("\n")
            if line.startswith(marker):
                return lines, line
            lines.append(line)

    def command(self, text):
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()

    def xdotool(self, *args, settle=0.0):
        """The lines the probe printed for what xdotool did; settle: seconds
        for the server to pass the events on before the sync."""
        subprocess.run(["xdotool", *args], check=True)
        if settle:
            time.sleep(settle)
        self.command("sync")
        lines, _ = self.read_until("synced")
        return lines
