#!/usr/bin/python3
"""The skin engine's int and uint readings equal glibc's strtol and strtoul
(through ctypes), held to 32 bits: ints saturate at the int32 limits; a
uint whose magnitude needs more than 32 bits is all bits set, a negative
one is taken modulo 2^32."""
import ctypes
import subprocess
import sys

probe = sys.argv[1]
libc = ctypes.CDLL("libc.so.6")
libc.strtol.restype = ctypes.c_long
libc.strtol.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p), ctypes.c_int]
libc.strtoul.restype = ctypes.c_ulong
libc.strtoul.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p), ctypes.c_int]

TEXTS = ["0", "12", "12px", "  42", "\t-7", "+5", "-0", "px12", "", "2147483647", "2147483648", "-2147483648",
         "-2147483649", "4294967295", "4294967296", "-1", "-4294967295", "-4294967296", "99999999999999999999",
         "-99999999999999999999", "0x1F", "007", "1e3", "3.9", "- 5"]
assert len(TEXTS) == 25


def want_int(text):
    return max(-2**31, min(2**31 - 1, libc.strtol(text.encode(), None, 10)))


def want_uint(text):
    value = libc.strtoul(text.encode(), None, 10)
    negative = text.lstrip(" \t\n\v\f\r").startswith("-")
    magnitude = (2**64 - value) % 2**64 if negative else value
    if value == 2**64 - 1 and not (negative and magnitude == 1):
        return 2**32 - 1  # glibc saturated: the magnitude needs more than 64 bits
    if magnitude > 2**32 - 1:
        return 2**32 - 1
    return (-magnitude) % 2**32 if negative else magnitude


def run(kind):
    out = subprocess.run([probe, kind] + TEXTS, check=True, capture_output=True, text=True).stdout.split("\n")
    return [int(v) for v in out[:len(TEXTS)]]


faults = []
for kind, want in (("int", want_int), ("uint", want_uint)):
    for text, got in zip(TEXTS, run(kind)):
        if got != want(text):
            faults.append("%s %r: engine %d, glibc %d" % (kind, text, got, want(text)))
if faults:
    sys.exit("\n".join(faults))
print("int and uint agree with glibc on %d texts" % len(TEXTS))
