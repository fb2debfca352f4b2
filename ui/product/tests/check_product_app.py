"""The product app in its own process, read from outside.

1. Vorn and Kesh apps in one process write the family's shared .prefs;
   python's json reads both variants' nested keys and the shared one.
2. The editor's start checks for updates against the test server, which
   serves a release list json.dumps made; a newer release opens the notice.

    check_product_app.py PROBE HTTP_TEST_SERVER
"""
import json
import os
import subprocess
import sys
import tempfile
import time

OPENSSL = "/usr/bin/openssl"


def environment(root):
    env = dict(os.environ)
    for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DOCUMENTS_DIR", "documents"),
                      ("XDG_DATA_HOME", "data"), ("IRONWAKE_INSTALL_ROOT", "install"), ("TMPDIR", "tmp")):
        os.makedirs(os.path.join(root, sub), exist_ok=True)
        env[name] = os.path.join(root, sub)
    return env


def check_prefs(probe, root):
    env = environment(root)
    out = subprocess.run([probe, "prefs", root], env=env, capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        return [f"prefs probe failed ({out.returncode}): {out.stderr}"]
    path = out.stdout.strip()
    with open(path, encoding="utf-8") as source:
        prefs = json.load(source)
    faults = []
    if prefs.get("Vorn", {}).get("LastFileDir") != root + "/vorn":
        faults.append(f"Vorn.LastFileDir: {prefs.get('Vorn')!r}")
    if prefs.get("Kesh", {}).get("LastFileDir") != root + "/kesh":
        faults.append(f"Kesh.LastFileDir: {prefs.get('Kesh')!r}")
    if prefs.get("TunerMute") is not True or "TunerMute" in prefs.get("Kesh", {}):
        faults.append(f"TunerMute not shared at the top: {prefs!r}")
    if not path.endswith("/Vantrel/Ironwake/Ironwake.prefs"):
        faults.append(f"file at {path}")
    return faults


def run(args):
    subprocess.run(args, check=True, capture_output=True)


def make_certificates(folder):
    ca, server = os.path.join(folder, "ca"), os.path.join(folder, "server")
    run([OPENSSL, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", ca + ".key", "-out", ca + ".pem", "-days", "2", "-subj", "/CN=Ironwake Check Authority",
         "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"])
    with open(server + ".ext", "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n")
    run([OPENSSL, "req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", server + ".key", "-out", server + ".csr", "-subj", "/CN=127.0.0.1"])
    run([OPENSSL, "x509", "-req", "-in", server + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
         "-CAcreateserial", "-out", server + ".pem", "-days", "2", "-extfile", server + ".ext"])
    return ca + ".pem", server + ".pem", server + ".key"


def check_update(probe, server_script, root):
    ca, cert, key = make_certificates(root)
    releases = [{"id": 11, "version": "1.02", "release_date_unix": 1700000000},
                {"id": 12, "version": "1.03.1", "release_date_unix": 1710000000}]
    script = os.path.join(root, "script.json")
    with open(script, "w", encoding="utf-8") as out:
        out.write(json.dumps({"release/list": {"reply": {"result": {"status": "OK",
                                                                      "data": {"releases": releases}}}}}))
    port_file = os.path.join(root, "port")
    server = subprocess.Popen([sys.executable, server_script, "--port-file", port_file, "--log",
                               os.path.join(root, "log"), "--cert", cert, "--key", key, "--script", script,
                               "--lifetime", "60"])
    try:
        # A loaded machine may take a while to start python and bind.
        for _ in range(3000):
            if os.path.exists(port_file):
                break
            time.sleep(0.01)
        with open(port_file) as source:
            port = source.read().strip()
        env = environment(os.path.join(root, "user"))
        out = subprocess.run([probe, "update", "127.0.0.1:" + port, ca], env=env, capture_output=True, text=True,
                             timeout=60)
    finally:
        server.terminate()
        server.wait()
    if out.returncode != 0:
        return [f"update probe failed ({out.returncode}): {out.stderr}"]
    lines = out.stdout.split("\n")
    if "notice 12 1.03.1" not in lines:
        return [f"no notice of release 12: {out.stdout!r}"]
    return []


def main():
    probe, server_script = sys.argv[1], sys.argv[2]
    faults = []
    for check, arguments in ((check_prefs, (probe,)), (check_update, (probe, server_script))):
        with tempfile.TemporaryDirectory() as root:
            try:
                faults += check(*arguments, root)
            except (OSError, subprocess.SubprocessError, ValueError) as error:
                faults.append(f"{check.__name__}: {error!r}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
