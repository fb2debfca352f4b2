"""The number field's reading and printing against glibc and python.

Usage: check_numbers.py PROBE

Reading: for each of 30 texts, the probe's "parse" must take exactly the
texts that glibc's strtod, called through ctypes in the C locale, reads
whole into a finite number, and must give the same number. Printing: for
20 values, each first rounded to a float as the field holds it, the
probe's "format" must equal python's "%f" of that float, cut to the 31
characters a value text holds.
"""
import ctypes
import math
import struct
import subprocess
import sys

TEXTS = [
    "0x1p3", " 12", "1e-3", ".5", "5.", "12.5x", "1e400", "-1e400", "12.5", "-0", "+7", "nan", "inf",
    "-infinity", "", " ", "12 ", "1,5", "0x", "0x1.8p1", "1e", "1e+", "--1", "1e-400", "\t3", "007",
    "3.40282347e38", "1e39", "0.000001", "٣",
]
VALUES = [0.0, -0.0, 1.0, -1.0, 12.5, 0.1, 1e-7, 5e-7, -5e-7, 123456.789, 3.4e38, -3.4e38, 1e10, 2.5e-6,
          1 / 3, 99.9999995, 0.0000005, 65535.5, -12345.678, 7.0e-45]


def strtod_whole(libc, text):
    raw = text.encode('utf-8')
    buffer = ctypes.create_string_buffer(raw)
    end = ctypes.c_char_p()
    value = libc.strtod(buffer, ctypes.byref(end))
    consumed = ctypes.cast(end, ctypes.c_void_p).value - ctypes.cast(buffer, ctypes.c_void_p).value
    if consumed == 0 or consumed != len(raw) or not math.isfinite(value):
        return None
    return value


def run(probe, command, lines):
    out = subprocess.run([probe, command], input=''.join(line + '\n' for line in lines), check=True,
                         capture_output=True, text=True).stdout
    return out.splitlines()


def main():
    probe = sys.argv[1]
    libc = ctypes.CDLL('libc.so.6')
    libc.strtod.restype = ctypes.c_double
    libc.strtod.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p)]
    libc.setlocale.restype = ctypes.c_char_p
    libc.setlocale(1, b'C')  # LC_NUMERIC
    failures = []
    answers = run(probe, 'parse', TEXTS)
    if len(answers) != len(TEXTS):
        failures.append(f'parse answered {len(answers)} lines for {len(TEXTS)} texts')
    for text, answer in zip(TEXTS, answers):
        expected = strtod_whole(libc, text)
        fields = answer.split()
        got = float(fields[1]) if fields and fields[0] == '1' else None
        if got != expected:
            failures.append(f'{text!r}: read {got}, strtod {expected}')
    floats = [struct.unpack('f', struct.pack('f', v))[0] for v in VALUES]
    printed = run(probe, 'format', [f.hex() for f in floats])
    for value, text in zip(floats, printed):
        expected = ('%f' % value)[:31]
        if text != expected:
            failures.append(f'{value!r}: printed {text!r}, python {expected!r}')
    if len(printed) != len(floats):
        failures.append(f'format answered {len(printed)} lines for {len(floats)} values')
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f'{len(TEXTS)} texts read as strtod reads them whole, {len(VALUES)} values printed as "%f"')
    return 0


if __name__ == '__main__':
    sys.exit(main())
