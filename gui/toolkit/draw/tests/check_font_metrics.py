"""Checks our font resolution against python3-fonttools and fc-query.

Usage: check_font_metrics.py PROBE FONTS_CONF LIBERATION_DIR DEJAVU_FILE

- Metrics: ascent and descent are OS/2 winAscent and winDescent, the line
  spacing hhea ascender - descender + lineGap, each x size / unitsPerEm, within
  0.01 px (Liberation Sans at 12 px: 10.863, 2.543, 13.799).
- Families: every family name fc-query reports for a face resolves exactly
  (installed for the configured Liberation folder, private for DejaVu Sans
  loaded by the probe) to that face's own file, under that name.
"""

import glob
import os
import subprocess
import sys

from fontTools.ttLib import TTFont

FC_QUERY = "/usr/bin/fc-query"
TOLERANCE = 0.01


def resolve(probe, env, face, weight, italic, size, privates=()):
    args = [probe, "font"]
    for p in privates:
        args += ["--private", p]
    args += [face, "0", str(weight), str(italic), str(size)]
    r = subprocess.run(args, capture_output=True, text=True, env=env, check=False)
    if r.returncode != 0:
        return None, f"probe failed ({r.returncode}): {r.stdout.strip()} {r.stderr.strip()}"
    return dict(line.split("=", 1) for line in r.stdout.splitlines() if "=" in line), None


def design_metrics(path):
    font = TTFont(path, lazy=True)
    upem = font["head"].unitsPerEm
    os2 = font["OS/2"]
    hhea = font["hhea"]
    return upem, os2.usWinAscent, os2.usWinDescent, hhea.ascent - hhea.descent + hhea.lineGap


def fc_query(path):
    out = subprocess.run([FC_QUERY, "--format", "%{family}\t%{weight}\t%{slant}\n", path],
                         capture_output=True, text=True, check=True).stdout
    families, weight, slant = out.splitlines()[0].split("\t")
    return families.split(","), int(float(weight)), int(float(slant))


def main() -> int:
    probe, fonts_conf, liberation, dejavu = sys.argv[1:5]
    env = dict(os.environ, FONTCONFIG_FILE=fonts_conf)
    failures = 0

    for face, file_name, size in [("Liberation Sans", "LiberationSans-Regular.ttf", 12),
                                  ("Liberation Serif", "LiberationSerif-Regular.ttf", 17),
                                  ("Liberation Mono", "LiberationMono-Regular.ttf", 9)]:
        upem, win_ascent, win_descent, height = design_metrics(os.path.join(liberation, file_name))
        want = {"ascent": win_ascent * size / upem, "descent": win_descent * size / upem,
                "lineSpacing": height * size / upem}
        got, error = resolve(probe, env, face, 2, 0, size)
        if error:
            print(f"{face} {size}: {error}")
            failures += 1
            continue
        for key, value in want.items():
            ok = abs(float(got[key]) - value) <= TOLERANCE
            print(f"{face} {size} px {key}: ours {float(got[key]):.3f}, fonttools {value:.3f}: "
                  f"{'ok' if ok else 'MISMATCH'}")
            failures += not ok

    faces = [(p, ()) for p in sorted(glob.glob(os.path.join(liberation, "*.ttf")))]
    faces.append((dejavu, (dejavu,)))
    for path, privates in faces:
        families, weight, slant = fc_query(path)
        expected_step = "private" if privates else "installed"
        for family in families:
            got, error = resolve(probe, env, family, 4 if weight >= 200 else 2, 1 if slant > 0 else 0, 12, privates)
            name = f"{os.path.basename(path)} as {family!r}"
            if error:
                print(f"{name}: {error}")
                failures += 1
                continue
            ok = got["family"] == family and got["file"] == path and got["step"] == expected_step
            print(f"{name}: {got['step']} {got['family']!r} {os.path.basename(got['file'])}: "
                  f"{'ok' if ok else 'MISMATCH'}")
            failures += not ok
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
