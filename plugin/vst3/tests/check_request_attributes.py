#!/usr/bin/python3
"""The attributes of each of the bridge's 21 requests against a reader
written from the protocol's attribute table with python's struct.

Usage: check_request_attributes.py PROBE

The probe runs every operation once from fixed arguments (the same ones are
written down here) and writes each attribute that reached the component to
a file. Every request must carry exactly the attributes listed for it, each
of its stated size and value, and an "AttrId_MessageID" of 4 bytes that is
new for every request.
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


def i32(v):
    return ("int32", v)


def f32(v):
    return ("float32", v)


def value(kind, v):
    return ("value", kind, v)


def text(s):
    return ("text", s)


def padded(s):
    return ("padded", s)


# In the order the probe runs them, with their attributes besides the
# message id.
REQUESTS = [
    ("Request_HostParamCount", {}),
    ("Request_HostParamInfo", {"AttrId_HostIndex": i32(117)}),
    ("Request_PluginToHostParam", {"AttrId_PluginParamId": i32(0x3106), "AttrId_PluginParamValue": value(3, 1.25)}),
    ("Request_HostToPluginParam", {"AttrId_HostIndex": i32(3), "AttrId_HostParamValue": f32(-0.5)}),
    ("Command_LoadPreset", {"AttrId_Path": text("/home/u/Presets/\u00dcber.vorn")}),
    ("Command_SavePreset", {"AttrId_Path": text("/home/u/Presets/New.vorn"), "AttrId_Name": text("New Tone"),
                            "AttrId_Category": ("int", 7)}),
    ("Request_PresetInfo", {}),
    ("Command_LoadIRFile", {"AttrId_IRChannel": i32(1), "AttrId_RelIRPath": padded("Cabs/4x12.wav"),
                            "AttrId_UserIRFolder": padded("/home/u/IR")}),
    ("Request_IRInfo", {}),
    ("Request_RealTimeStatus", {}),
    ("Request_PluginVersionInfo", {}),
    ("Request_HostId", {}),
    ("Request_HostVersion", {}),
    ("Command_SetParameter", {"AttrId_PluginParamId": i32(0x1F000), "AttrId_PluginParamValue": value(1, 1),
                              "AttrId_Gesture": i32(3)}),
    ("Request_GetParameter", {"AttrId_PluginParamId": i32(0x20007)}),
    ("Request_GetParametersForGroup", {"AttrId_PluginParamClass": i32(2), "AttrId_PluginParamGroup": i32(0x500)}),
    ("Request_MIDIAssignsForGroup", {"AttrId_PluginParamClass": i32(0), "AttrId_PluginParamGroup": i32(0x800)}),
    ("Request_GetMIDIAssign", {"AttrId_PluginParamId": i32(0x1003)}),
    ("Command_SetMIDIAssign", {"AttrId_PluginParamId": i32(0x1004), "AttrId_MidiCC": ("uint8", 74)}),
    ("Command_BroadcastExternalNotification", {"AttrId_ExternalNotification": ("notify", (5, -1, 2, 0x10000))}),
    ("Request_ExternalNotifications", {}),
]


def decode(form, data):
    """The attribute's bytes read as the table says its form is."""
    kind = form[0]
    if kind == "int32":
        check("int32 size", len(data), 4)
        return ("int32", struct.unpack("<i", data)[0])
    if kind == "float32":
        check("float32 size", len(data), 4)
        return ("float32", struct.unpack("<f", data)[0])
    if kind == "uint8":
        check("uint8 size", len(data), 1)
        return ("uint8", data[0])
    if kind == "value":
        check("value size", len(data), 8)
        k = struct.unpack_from("<i", data, 0)[0]
        if k == 3:
            return ("value", k, struct.unpack_from("<f", data, 4)[0])
        if k == 1:
            check("bool's upper bytes", data[5:8], b"\0\0\0")
            return ("value", k, data[4])
        return ("value", k, struct.unpack_from("<i", data, 4)[0])
    if kind == "text":
        # length + 1: the text and exactly one NUL.
        check("text terminator", data[-1:], b"\0")
        check("text NULs", data.count(b"\0"), 1)
        return ("text", data[:-1].decode())
    if kind == "padded":
        check("padded size", len(data), 4096)
        end = data.index(b"\0")
        check("padding", data[end:], b"\0" * (4096 - end))
        return ("padded", data[:end].decode())
    if kind == "notify":
        check("notification size", len(data), 16)
        return ("notify", struct.unpack("<iiii", data))
    if kind == "int":
        return ("int", int(data.decode()))
    raise ValueError(kind)


def main():
    probe = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([probe, "write", folder], check=True, timeout=60)
        files = sorted(os.listdir(folder))
        seen_ids = []
        for place, (message, attributes) in enumerate(REQUESTS, start=1):
            prefix = "%02d.%s." % (place, message)
            mine = {}
            for name in files:
                if name.startswith(prefix):
                    attribute, _, ending = name[len(prefix):].rpartition(".")
                    with open(os.path.join(folder, name), "rb") as f:
                        mine[attribute] = (ending, f.read())
            if "AttrId_MessageID" not in mine:
                FAILURES.append("%s: no AttrId_MessageID" % message)
            else:
                seen_ids.append(decode(i32(0), mine.pop("AttrId_MessageID")[1])[1])
            check("%s attributes" % message, sorted(mine), sorted(attributes))
            for attribute, form in attributes.items():
                if attribute not in mine:
                    continue
                ending, data = mine[attribute]
                check("%s %s form" % (message, attribute), ending, "int" if form[0] == "int" else "bin")
                check("%s %s" % (message, attribute), decode(form, data), form)
        check("request count", len([n for n in files if ".AttrId_MessageID." in n]), len(REQUESTS))
        check("fresh message ids", len(set(seen_ids)), len(seen_ids))
        check("ids rise", seen_ids, sorted(seen_ids))
        if seen_ids and min(seen_ids) <= 0:
            FAILURES.append("message ids must be positive: %r" % seen_ids)
    if FAILURES:
        for failure in FAILURES:
            print("FAIL: " + failure)
        sys.exit(1)
    print("all %d requests agree" % len(REQUESTS))


if __name__ == "__main__":
    main()
