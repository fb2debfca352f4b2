#!/usr/bin/python3
"""The engine's UTF-8 to UTF-16 conversion against iconv.

Usage: check_utf16.py PROBE

Writes a text of many scripts and emoji, converts it with `PROBE utf16 in out`
and with `iconv -f UTF-8 -t UTF-16LE`, and compares the bytes.
"""
import os
import subprocess
import sys
import tempfile

SAMPLES = [
    "Latin: The quick brown fox jumps over the lazy dog. \u00c6sir, na\u00efve, \u0141\u00f3d\u017a, \u0151\u0171, "
    "stra\u00dfe, \u0110\u00e0 N\u1eb5ng, e\u0301 (combining acute)",
    "Greek: \u039e\u03b5\u03c3\u03ba\u03b5\u03c0\u03ac\u03b6\u03c9 \u03c4\u1f74\u03bd \u03c8\u03c5\u03c7\u03bf\u03c6"
    "\u03b8\u03cc\u03c1\u03b1 \u03b2\u03b4\u03b5\u03bb\u03c5\u03b3\u03bc\u03af\u03b1",
    "Cyrillic: \u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 \u044d\u0442\u0438\u0445 "
    "\u043c\u044f\u0433\u043a\u0438\u0445 \u0444\u0440\u0430\u043d\u0446\u0443\u0437\u0441\u043a\u0438\u0445 "
    "\u0431\u0443\u043b\u043e\u043a \u0407\u0404\u0490",
    "CJK: \u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 \u4e2d\u6587\u5409\u4ed6 \ud55c\uad6d\uc5b4 "
    "\U00020000\U0002A6D6 (extension B)",
    "Arabic: \u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064a\u0643\u0645 \u0660\u0661\u0662 \ufdfa",
    "Devanagari: \u0928\u092e\u0938\u094d\u0924\u0947 \u0926\u0941\u0928\u093f\u092f\u093e "
    "\u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f",
    "Emoji: \U0001F3B8\U0001F918\U0001F3FD \U0001F600 \u2764\ufe0f \U0001F468\u200d\U0001F469\u200d\U0001F467"
    "\u200d\U0001F466 \U0001F3F3\ufe0f\u200d\U0001F308 \U0001F469\U0001F3FE\u200d\U0001F4BB",
    "Flags: \U0001F1E9\U0001F1EA \U0001F1EF\U0001F1F5 \U0001F1FA\U0001F1E6 \U0001F1E7\U0001F1F7 "
    "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",
    "Edges: \u007f \u0080 \u07ff \u0800 \ud7ff \ue000 \ufffd \uffff \U00010000 \U0010FFFF\ttab",
]


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    probe = sys.argv[1]
    text = "\n".join(SAMPLES) + "\n"
    units = len(text.encode("utf-16-le")) // 2
    assert units < 2046, f"sample text too long for one conversion: {units} units"

    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "mixed.txt")
        ours = os.path.join(tmp, "probe.utf16")
        with open(source, "wb") as f:
            f.write(text.encode("utf-8"))
        subprocess.run([probe, "utf16", source, ours], check=True)
        reference = subprocess.run(["iconv", "-f", "UTF-8", "-t", "UTF-16LE", source], check=True,
                                   capture_output=True).stdout
        with open(ours, "rb") as f:
            got = f.read()

    if got != reference:
        at = next((i for i in range(min(len(got), len(reference))) if got[i] != reference[i]),
                  min(len(got), len(reference)))
        print(f"FAIL: probe wrote {len(got)} bytes, iconv {len(reference)}; first difference at byte {at}",
              file=sys.stderr)
        print(f"  probe: {got[at:at + 16].hex(' ')}", file=sys.stderr)
        print(f"  iconv: {reference[at:at + 16].hex(' ')}", file=sys.stderr)
        return 1
    print(f"ok: {units} UTF-16 units ({len(text.encode('utf-8'))} UTF-8 bytes) agree with iconv")
    return 0


if __name__ == "__main__":
    sys.exit(main())
