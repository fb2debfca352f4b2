#!/usr/bin/python3
"""The bridge's reply records against a reader written from their byte tables
with python's struct, in both directions.

Usage: check_records.py PROBE

The probe writes every reply record from fixed values (the same values
are written down here); python decodes each file at the offsets of the
tables and compares. Python then writes records of its own, with other
values, plus a group reply one byte short and a notification list that
claims nine items; the probe reads them through our readers and prints the
fields, which must be python's values, and must refuse the two bad ones.
"""
import os
import struct
import subprocess
import sys
import tempfile

FAILURES = []


def check(what, got, want):
    if got != want:
        FAILURES.append("%s: got %r, want %r" % (what, got, want))


def text(field):
    """A NUL-terminated text field: the bytes before the first NUL, and
    everything after it NUL."""
    end = field.index(b"\0")
    if field[end:] != b"\0" * (len(field) - end):
        FAILURES.append("bytes after a text's NUL: %r" % field[end:end + 16])
    return field[:end].decode()


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def value(kind, word):
    """A parameter value from its kind and its 4-byte word."""
    if kind == 3:
        return (kind, struct.unpack("<f", struct.pack("<I", word))[0])
    if kind == 1:
        return (kind, word & 0xFF)
    return (kind, struct.unpack("<i", struct.pack("<I", word))[0])


def check_probe_records(folder):
    def read(name, size):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        check(name + " size", len(data), size)
        return data

    # QvHostParamInfo, 1056 bytes.
    b = read("host_param_info.bin", 1056)
    check("info name at 0", text(b[0:256]), "Amp - Gain")
    check("info unit at 256", text(b[256:512]), "dB")
    lo, hi, default, style, core_id = struct.unpack_from("<fffiI", b, 512)
    check("info lo at 512", lo, f32(-12.5))
    check("info hi at 516", hi, f32(30.25))
    check("info default at 520", default, f32(0.1))
    check("info style at 524", struct.unpack_from("<i", b, 524)[0], 2)
    check("info core id at 528", struct.unpack_from("<I", b, 528)[0], 0x3106)
    check("info options at 532", text(b[532:1044]), "Off\nLow\nHigh")
    check("info reserved at 1044", struct.unpack_from("<I", b, 1044)[0], 0)
    check("info formatter at 1048", struct.unpack_from("<Q", b, 1048)[0], 0x1122334455667788)

    # QvPresetInfo, 4240 bytes.
    b = read("preset_info.bin", 4240)
    check("preset fields at 0", struct.unpack_from("<iii", b, 0), (64123, 1, -7))
    check("preset category at 12", struct.unpack_from("<i", b, 12)[0], 9)
    check("preset name at 16", text(b[16:144]), "Crunch Lead")
    check("preset path at 144", text(b[144:4240]), "/home/u/Presets/Crunch Lead.vorn")

    # QvIRInfo: channel 1 at 0, channel 2 at 4152, as they stand.
    b = read("ir_info.bin", 8304)
    check("ir channel 1 at 0", b[0:4152], bytes((i * 7 + 1) & 0xFF for i in range(4152)))
    check("ir channel 2 at 4152", b[4152:8304], bytes((i * 13 + 5) & 0xFF for i in range(4152)))

    b = read("real_time_status.bin", 140)
    check("status bytes", b, bytes(255 - i for i in range(140)))

    # QvPluginVersionInfo, 72 bytes.
    b = read("plugin_version_info.bin", 72)
    check("version module at 0", struct.unpack_from("<I", b, 0)[0], 0x01020361)
    check("version zero at 4", b[4:36], b"\0" * 32)
    check("version engine result at 36", struct.unpack_from("<i", b, 36)[0], -3)
    check("version build at 40", text(b[40:72]), "build 42")

    # QvParamGroupReply: class, group, count, then 64 entries of 12 bytes.
    b = read("param_group_reply.bin", 780)
    check("group head", struct.unpack_from("<iiI", b, 0), (3, 0x800, 64))
    for i in range(64):
        core_id, kind, word = struct.unpack_from("<iiI", b, 12 + 12 * i)
        check("group entry %d id" % i, core_id, 0x800 + i)
        want = [(1, 1 if i % 8 == 0 else 0), (2, -i * 1000), (3, i / 8.0), (0, 255)][i % 4]
        check("group entry %d value" % i, value(kind, word), want)
        if kind == 1:
            check("group entry %d bool's upper bytes" % i, word >> 8, 0)

    # QvExternalNotifications: count, then 8 of 16 bytes; unused ones zero.
    b = read("external_notifications.bin", 132)
    check("notes count", struct.unpack_from("<I", b, 0)[0], 5)
    for i in range(8):
        got = struct.unpack_from("<iiii", b, 4 + 16 * i)
        check("notes item %d" % i, got, (100 + i, -i, i * i, 0x7FFFFFFF - i) if i < 5 else (0, 0, 0, 0))

    b = read("host_to_plugin.bin", 12)
    core_id, kind, word = struct.unpack("<iiI", b)
    check("host-to-plugin", (core_id,) + value(kind, word), (0x1F000, 3, 0.75))
    b = read("plugin_to_host.bin", 8)
    check("plugin-to-host", struct.unpack("<if", b), (117, -3.5))
    b = read("host_version.bin", 16)
    check("host version", text(b), "1.02.3a")


def text_field(s, size):
    raw = s.encode()
    assert len(raw) < size
    return raw + b"\0" * (size - len(raw))


def write_python_records(folder):
    def write(name, data):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

    info = (text_field("Reverb - Mix", 256) + text_field("%", 256) +
            struct.pack("<fffiI", 0.0, 100.0, 37.5, 0, 0x2304) + text_field("A\nB", 512) +
            struct.pack("<IQ", 0, 0x0102030405060708))
    write("py_host_param_info.bin", info)

    write("py_preset_info.bin", struct.pack("<iiii", 70001, 1, 0, 4) + text_field("Clean", 128) +
          text_field("C:/p/Clean.vorn", 4096))

    entries = [(0x500 + i, 2, i) if i % 2 else (0x500 + i, 3, struct.unpack("<I", struct.pack("<f", -i * 0.5))[0])
               for i in range(15)]
    group = struct.pack("<iiI", 0, 0x500, 15) + b"".join(struct.pack("<iiI", *e) for e in entries)
    group += b"\0" * (780 - len(group))
    write("py_param_group_reply.bin", group)
    write("py_short_group.bin", group[:-1])

    notes = struct.pack("<I", 3) + b"".join(struct.pack("<iiii", 7, i, -i, 9) for i in range(3))
    notes += b"\0" * (132 - len(notes))
    write("py_external_notifications.bin", notes)
    write("py_overfull_notes.bin", struct.pack("<I", 9) + notes[4:])

    write("py_plugin_version_info.bin", struct.pack("<I", 0x02170161) + b"\0" * 32 + struct.pack("<i", 0) +
          text_field("", 32))
    write("py_host_to_plugin.bin", struct.pack("<iiI", 0x3107, 1, 1))

    expected = {
        "info.name": "Reverb - Mix", "info.unit": "%", "info.lo": 0.0, "info.hi": 100.0, "info.default": 37.5,
        "info.style": "0", "info.id": str(0x2304), "info.formatter": str(0x0102030405060708),
        "info.options": "A|B",
        "preset.fields": "70001,1,0", "preset.category": "4", "preset.name": "Clean",
        "preset.path": "C:/p/Clean.vorn",
        "group.class": "0", "group.group": str(0x500), "group.count": "15",
        "notes.count": "3",
        "version.module": str(0x02170161), "version.engine": "0", "version.build": "",
        "h2p.id": str(0x3107), "h2p.value": "1:1",
        "short_group": "refused", "overfull_notes": "refused",
    }
    for core_id, kind, word in entries:
        i = core_id - 0x500
        key = "group.entry%d.%d" % (i, core_id)
        expected[key] = "2:%d" % word if kind == 2 else ("3", -i * 0.5)
    for i in range(3):
        expected["notes.item%d" % i] = "7,%d,%d,9" % (i, -i)
    return expected


def compare_probe_reading(output, expected):
    got = {}
    for line in output.splitlines():
        key, _, val = line.partition("=")
        got[key] = val
    for key, want in expected.items():
        if key not in got:
            FAILURES.append("probe printed no %s" % key)
            continue
        val = got[key]
        if isinstance(want, float):
            check(key, float.fromhex(val), want)
        elif isinstance(want, tuple):
            kind, _, number = val.partition(":")
            check(key, (kind, float.fromhex(number)), want)
        else:
            check(key, val, want)
    extra = set(got) - set(expected)
    if extra:
        FAILURES.append("probe printed unexpected fields: %s" % sorted(extra))


def main():
    probe = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([probe, "write", folder], check=True, timeout=60)
        check_probe_records(folder)
        expected = write_python_records(folder)
        done = subprocess.run([probe, "read", folder], check=True, timeout=60, capture_output=True)
        compare_probe_reading(done.stdout.decode(), expected)
    if FAILURES:
        for failure in FAILURES:
            print("FAIL: " + failure)
        sys.exit(1)
    print("all records agree")


if __name__ == "__main__":
    main()
