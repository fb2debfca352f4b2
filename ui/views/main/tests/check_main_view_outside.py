"""What the main view leaves outside the process, read by other programs.

The probe runs the view with the recording xdg-open first on PATH: the
preferences file must hold "UtilityDrawerOpen" as a JSON boolean at the top
and "LastFileDir" inside the variant's "Vorn" object; the opener must have
been given one argument per opening: the support page, an https address on
the web client's host, and the guide, a PDF that pdfinfo opens.

Usage: check_main_view_outside.py <probe> <stub folder>
"""
import json
import os
import subprocess
import sys
import tempfile
import urllib.parse


def main():
    probe, stub = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "xdg-open.log")
        prefs_copy = os.path.join(tmp, "prefs.json")
        env = dict(os.environ)
        env["PATH"] = stub + os.pathsep + env.get("PATH", "")
        env["IW_XDG_OPEN_LOG"] = log
        out = subprocess.run([probe, "run", prefs_copy], env=env, capture_output=True, text=True, timeout=120)
        if out.returncode != 0:
            sys.exit("probe failed: %d\n%s" % (out.returncode, out.stderr))
        facts = dict(line.split(" ", 1) for line in out.stdout.splitlines() if " " in line)

        with open(prefs_copy, encoding="utf-8") as f:
            prefs = json.load(f)
        assert prefs.get("UtilityDrawerOpen") is True, prefs
        vorn = prefs.get("Vorn")
        assert isinstance(vorn, dict), prefs
        assert vorn.get("LastFileDir") == "/tmp/iw-main-view-probe", vorn

        # The opener runs on its own; wait for both calls.
        calls = []
        for _ in range(500):
            if os.path.exists(log):
                with open(log, encoding="utf-8") as f:
                    text = f.read()
                calls = [c.strip("\n").split("\n") for c in text.split("--\n") if c.strip("\n")]
                if len(calls) >= 2:
                    break
            subprocess.run(["sleep", "0.02"])
        assert len(calls) == 2, calls
        assert all(len(c) == 1 for c in calls), calls
        # Each opening runs on its own, so the two may reach the log in
        # either order.
        opened = sorted((c[0] for c in calls), key=lambda a: a != facts["guide"])
        guide, address = opened
        page = urllib.parse.urlsplit(address)
        assert page.scheme == "https", page
        assert page.hostname == facts["host"], (page, facts)
        assert guide == facts["guide"], (calls, facts)
        assert os.path.isabs(guide)
        info = subprocess.run(["pdfinfo", guide], capture_output=True, text=True, timeout=60)
        assert info.returncode == 0, info.stderr
        assert "Pages:" in info.stdout, info.stdout
    print("ok")


if __name__ == "__main__":
    main()
