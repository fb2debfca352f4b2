"""Every catalogue model that a host can place renders a test signal through
an engine instance on streams over Resources.bin: finite throughout and with
its peak below 2.0.

Usage: check_all_models.py MODEL_RENDER RESOURCES MODELS_JSON
"""
import json
import math
import re
import subprocess
import sys


def main():
    tool, resources, listing = sys.argv[1:4]
    run = subprocess.run([tool, "--all", resources], capture_output=True, text=True)
    print(run.stdout, end="")
    with open(listing) as f:
        models = {m["id"]: m for m in json.load(f)["models"]}
    rendered = {}
    for line in run.stdout.splitlines():
        m = re.match(r"model (\d+): peak (\S+) (\S+) rms (\S+) nan (\d+)", line)
        if m:
            rendered[int(m.group(1))] = (float(m.group(2)), float(m.group(3)), float(m.group(4)), int(m.group(5)))
    problems = []
    if run.returncode != 0:
        problems.append(f"the renderer failed: {run.stderr.strip()}")
    placeable = sorted(i for i, m in models.items() if m["catalogIndex"] >= 0)
    if sorted(rendered) != placeable:
        problems.append(f"rendered {sorted(rendered)}, the placeable models are {placeable}")
    for model, (left, right, rms, nans) in rendered.items():
        if nans or not all(math.isfinite(v) for v in (left, right, rms)):
            problems.append(f"model {model}: {nans} samples not finite")
        if max(left, right) >= 2.0:
            problems.append(f"model {model}: peak {max(left, right)}")
        if rms <= 0.0:
            problems.append(f"model {model}: silent")
    for p in problems:
        print(p)
    print(f"{len(rendered)} models rendered: {'FAILED' if problems else 'ok'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
