#!/usr/bin/python3
"""UTF-16 text through QvString against iconv.

Usage: check_utf16.py PROBE

A text of many scripts in the Basic Multilingual Plane, as UTF-16LE, through
QvString::FromWide must give the bytes of `iconv -f UTF-16LE -t UTF-8`; its
UTF-8 form through QvString::ToWide must give those of `iconv -t UTF-16LE`.
Beyond the plane the two differ on purpose (surrogates are encoded one by
one and long sequences cut to 16 bits); the unit tests cover that.
"""
import os
import subprocess
import sys
import tempfile

SAMPLES = [
    "Latin: The quick brown fox jumps over the lazy dog. \u00c6sir, na\u00efve, \u0141\u00f3d\u017a, "
    "stra\u00dfe, \u0110\u00e0 N\u1eb5ng, e\u0301",
    "Greek: \u039e\u03b5\u03c3\u03ba\u03b5\u03c0\u03ac\u03b6\u03c9 \u03c4\u1f74\u03bd \u03c8\u03c5\u03c7",
    "Cyrillic: \u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 \u0407\u0404\u0490",
    "CJK: \u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 \u4e2d\u6587 \ud55c\uad6d\uc5b4",
    "Arabic: \u0627\u0644\u0633\u0644\u0627\u0645 \u0660\u0661\u0662 \ufdfa",
    "Devanagari: \u0928\u092e\u0938\u094d\u0924\u0947",
    "Edges: \u007f \u0080 \u07ff \u0800 \ud7ff \ue000 \ufffd \uffee \u2764\ufe0f\ttab",
]


def main():
    probe = sys.argv[1]
    text = "\n".join(SAMPLES) + "\n"
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        wide = os.path.join(tmp, "text.utf16")
        narrow = os.path.join(tmp, "text.utf8")
        out = os.path.join(tmp, "out.bin")
        with open(wide, "wb") as f:
            f.write(text.encode("utf-16-le"))
        with open(narrow, "wb") as f:
            f.write(text.encode("utf-8"))
        for direction, source, iconv in (("to8", wide, ["-f", "UTF-16LE", "-t", "UTF-8"]),
                                         ("from8", narrow, ["-f", "UTF-8", "-t", "UTF-16LE"])):
            subprocess.run([probe, "utf16", direction, source, out], check=True)
            want = subprocess.run(["iconv", *iconv, source], check=True, capture_output=True).stdout
            with open(out, "rb") as f:
                got = f.read()
            if got != want:
                at = next((i for i in range(min(len(got), len(want))) if got[i] != want[i]),
                          min(len(got), len(want)))
                print(f"FAIL: {direction}: probe {len(got)} bytes, iconv {len(want)}; first difference at {at}")
                print(f"  probe: {got[at:at + 12].hex(' ')}\n  iconv: {want[at:at + 12].hex(' ')}")
                failures += 1
    if not failures:
        print(f"ok: {len(text)} characters agree with iconv both ways")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
