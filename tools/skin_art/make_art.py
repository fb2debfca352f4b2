#!/usr/bin/python3
"""Draws a skin's pictures from a JSON manifest.

    make_art.py MANIFEST OUTDIR [--depfile FILE]

Every entry of the manifest (see artlib/manifest.py) becomes OUTDIR/NAME.png,
a strip of its frames in a grid of rows x columns, frame k at column
k mod columns and row k div columns; an entry flagged "hires" also becomes
OUTDIR/NAME@2x.png at twice the size, listed under id | 0x80000000. The
index OUTDIR/index.json, written last, lists every PNG with its id, size and
grid, in id order; iw_imb_pack packs a bundle from it. With --depfile the
files the result depends on (manifest, kind modules, this generator) are
written as a make rule for the build.

A fault in the manifest stops the run with a message naming the entry and
the field, and leaves no index behind."""

import argparse
import glob
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# The build runs this from the source tree: leave no bytecode there.
sys.dont_write_bytecode = True

from artlib.builtin import BUILTIN_KINDS  # noqa: E402
from artlib.manifest import ArtError, load_manifest  # noqa: E402
from artlib.render import render_entry, save_png  # noqa: E402

HIRES_BIT = 0x80000000


def index_record(entry, name, file_name, img, path, hires_of=None):
    rec = {"id": entry["id"] | (HIRES_BIT if hires_of is not None else 0), "name": name,
           "kind": entry["kind"], "file": file_name, "width": img.size[0], "height": img.size[1],
           "rows": entry["rows"], "columns": entry["columns"], "frames": entry["frames"],
           "bytes": os.path.getsize(path)}
    if hires_of is not None:
        rec["hires_of"] = hires_of
    return rec


def write_atomically(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def depfile_text(target, sources):
    def esc(p):
        return p.replace("\\", "\\\\").replace(" ", "\\ ").replace("#", "\\#").replace("$", "$$")
    return esc(target) + ": " + " \\\n  ".join(esc(s) for s in sources) + "\n"


def run(manifest, outdir, depfile):
    index_path = os.path.join(outdir, "index.json")
    if os.path.exists(index_path):
        os.remove(index_path)
    entries, kinds, modules = load_manifest(manifest, BUILTIN_KINDS)
    os.makedirs(outdir, exist_ok=True)
    records = []
    for entry in entries:
        kind = kinds[entry["kind"]]
        base, hires = render_entry(entry, kind, manifest)
        file_name = entry["name"] + ".png"
        path = os.path.join(outdir, file_name)
        save_png(base, path, kind.opaque)
        records.append(index_record(entry, entry["name"], file_name, base, path))
        if hires is not None:
            file_name = entry["name"] + "@2x.png"
            path = os.path.join(outdir, file_name)
            save_png(hires, path, kind.opaque)
            records.append(index_record(entry, entry["name"] + "@2x", file_name, hires, path,
                                        hires_of=entry["id"]))
    records.sort(key=lambda r: r["id"])
    write_atomically(index_path, json.dumps({"entries": records}, indent=1) + "\n")
    if depfile:
        sources = [os.path.abspath(manifest)] + modules + [os.path.abspath(__file__)]
        sources += sorted(glob.glob(os.path.join(HERE, "artlib", "*.py")))
        write_atomically(depfile, depfile_text(os.path.abspath(index_path), sources))


def main():
    parser = argparse.ArgumentParser(description="Draws a skin's pictures from a JSON manifest.")
    parser.add_argument("manifest")
    parser.add_argument("outdir")
    parser.add_argument("--depfile")
    args = parser.parse_args()
    try:
        run(args.manifest, args.outdir, args.depfile)
    except ArtError as e:
        print(f"make_art: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
