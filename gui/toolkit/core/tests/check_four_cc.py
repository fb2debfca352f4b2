"""The widget core's four-character constants against python's struct.

Usage: check_four_cc.py PROBE CORE_DIR

The texts come from the headers in CORE_DIR (every `NAME = ZqFourCC("abcd")`),
the values from the probe. Each value must be struct.unpack('>I', text): the
first character in the most significant byte. Every constant of the headers
must be printed, and nothing else.
"""
import pathlib
import re
import struct
import subprocess
import sys

DEFINITION = re.compile(r'\b(k\w+)\s*=\s*(?:static_cast<int32_t>\()?ZqFourCC\("((?:[^"\\]|\\.){4})"\)')


def header_codes(core_dir):
    codes = {}
    for header in sorted(pathlib.Path(core_dir).glob("*.h")):
        for name, text in DEFINITION.findall(header.read_text()):
            if name in codes:
                sys.exit(f"{name} is defined twice")
            codes[name] = text
    return codes


def probe_codes(probe):
    out = subprocess.run([probe, "codes"], check=True, capture_output=True, text=True).stdout
    values = {}
    for line in out.splitlines():
        name, value = line.split()
        values[name] = int(value, 16)
    return values


def main():
    probe, core_dir = sys.argv[1], sys.argv[2]
    texts = header_codes(core_dir)
    values = probe_codes(probe)
    if len(texts) < 40:
        sys.exit(f"only {len(texts)} constants found in the headers")
    failures = []
    if set(texts) != set(values):
        failures.append(f"headers only: {sorted(set(texts) - set(values))}; "
                        f"probe only: {sorted(set(values) - set(texts))}")
    for name in sorted(set(texts) & set(values)):
        expected = struct.unpack(">I", texts[name].encode("ascii"))[0]
        if values[name] != expected:
            failures.append(f"{name} '{texts[name]}': probe 0x{values[name]:08X}, struct 0x{expected:08X}")
    if struct.unpack(">I", b"!pvc")[0] != 0x21707663 or values.get("kZqNotifyProgramValueChange") != 0x21707663:
        failures.append("'!pvc' is not 0x21707663")
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print(f"{len(values)} constants match struct.unpack('>I', text)")


if __name__ == "__main__":
    main()
