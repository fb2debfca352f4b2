#!/usr/bin/python3
"""The compiled case-fold table against the Unicode character database.

Usage: check_case_fold.py PROBE TOOLS_FOLDER [UCD_FOLDER]

Reads CaseFolding.txt and DerivedAge.txt (Debian's unicode-data), picks the
common mappings below U+10000 of code points that Unicode 5.1 had assigned,
and compares them row by row with what `PROBE fold` prints. The selection is
made here from the data files alone; the generator is used only to tell
whether the committed source is still what it would write.
"""
import os
import subprocess
import sys

UCD = "/usr/share/unicode"


def data_pairs(ucd):
    ages = {}
    with open(os.path.join(ucd, "DerivedAge.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            points, age = (x.strip() for x in line.split(";"))
            lo, _, hi = points.partition("..")
            major, minor = (int(x) for x in age.split(".")[:2])
            for cp in range(int(lo, 16), int(hi or lo, 16) + 1):
                ages[cp] = (major, minor)
    pairs = []
    with open(os.path.join(ucd, "CaseFolding.txt"), encoding="utf-8") as f:
        for line in f:
            fields = [x.strip() for x in line.split("#", 1)[0].split(";")]
            if len(fields) < 3 or fields[1] != "C":
                continue
            cp = int(fields[0], 16)
            if cp < 0x10000 and ages.get(cp, (99, 0)) <= (5, 1):
                pairs.append((cp, int(fields[2], 16)))
    return sorted(pairs)


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    probe, tools = sys.argv[1], sys.argv[2]
    ucd = sys.argv[3] if len(sys.argv) > 3 else UCD
    if not os.path.exists(os.path.join(ucd, "CaseFolding.txt")):
        print(f"FAIL: no Unicode data in {ucd} (package unicode-data)", file=sys.stderr)
        return 1
    want = data_pairs(ucd)
    out = subprocess.run([probe, "fold"], check=True, capture_output=True, text=True).stdout
    got = [tuple(int(x, 16) for x in line.split()) for line in out.splitlines()]
    failures = 0
    if len(want) != 967:
        print(f"FAIL: the data files give {len(want)} pairs, not 967")
        failures += 1
    if got != want:
        missing = sorted(set(want) - set(got))[:5]
        extra = sorted(set(got) - set(want))[:5]
        print(f"FAIL: table has {len(got)} rows, data {len(want)}; missing {missing}, extra {extra}")
        failures += 1
    for needed in [(0x017F, 0x0073), (0x1E9B, 0x1E61), (0x2126, 0x03C9), (0x212A, 0x006B)]:
        if needed not in got:
            print(f"FAIL: U+{needed[0]:04X} -> U+{needed[1]:04X} is missing")
            failures += 1
    for absent in (0x0130, 0x1E9E):
        if any(u == absent for u, _ in got):
            print(f"FAIL: U+{absent:04X} (not a common mapping) is in the table")
            failures += 1

    sys.path.insert(0, tools)
    import gen_case_fold_table  # noqa: E402

    source = os.path.join(tools, "..", "foundation", "qv_case_fold_table.cpp")
    with open(source, encoding="utf-8") as f:
        if f.read() != gen_case_fold_table.render(gen_case_fold_table.fold_pairs(ucd)):
            print("FAIL: foundation/qv_case_fold_table.cpp differs from what the generator writes")
            failures += 1
    if not failures:
        print(f"ok: {len(got)} pairs agree with {ucd}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
