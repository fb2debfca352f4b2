"""Reads an art manifest and checks every entry against its kind.

A manifest is a JSON object:
    {"modules": {"kind name": "path/of/module.py", ...},     (optional)
     "entries": [{"id": 1000, "name": "knob_big", "kind": "knob",
                  "frame_size": [48, 48], "frames": 64, "rows": 8,
                  "columns": 8, "colours": {"pointer": "FFFFFF"},
                  "hires": true, "variant": "..."}, ...]}
Module paths are relative to the manifest. "id", "name", "kind" and
"frame_size" are always needed; "frames" when the kind has no single count;
"rows" and "columns" default to one row of all frames; "variant" only where
the kind has variants. Any fault raises ArtError naming the entry and the
field, so that the build stops at the manifest's own mistake."""

import json
import os
import re

from .colours import parse_colour
from .kind import load_module_kind

FIELDS = ("id", "name", "kind", "frame_size", "frames", "rows", "columns", "colours", "hires", "variant")
REQUIRED = ("id", "name", "kind", "frame_size")
MAX_ID = 0x7FFFFFFF          # bit 31 marks the double-resolution copies
MAX_SIDE = 8192
# Names become file names in the output folder: nothing that leaves it.
NAME = re.compile(r"[A-Za-z0-9_-]{1,100}")


class ArtError(Exception):
    pass


def _is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


class _Where:
    def __init__(self, manifest, index, raw):
        name = raw.get("name") if isinstance(raw, dict) else None
        self.text = f'entry "{name}"' if isinstance(name, str) and name else f"entry {index}"
        self.manifest = manifest

    def fail(self, field, problem):
        raise ArtError(f'{self.manifest}: {self.text}: field "{field}": {problem}')


def _positive_int(where, raw, field, limit=None):
    v = raw[field]
    if not _is_int(v) or v < 1 or (limit is not None and v > limit):
        bound = f" up to {limit}" if limit else ""
        where.fail(field, f"{v!r} is not a whole number from 1{bound}")
    return v


def _check_entry(where, raw, kinds):
    if not isinstance(raw, dict):
        raise ArtError(f"{where.manifest}: {where.text}: not a JSON object")
    for field in raw:
        if field not in FIELDS:
            where.fail(field, "unknown field")
    for field in REQUIRED:
        if field not in raw:
            where.fail(field, "missing field")

    entry = {}
    v = raw["id"]
    if not _is_int(v) or v < 0 or v > MAX_ID:
        where.fail("id", f"{v!r} is not a whole number from 0 to {MAX_ID:#x}")
    entry["id"] = v

    v = raw["name"]
    if not isinstance(v, str) or not NAME.fullmatch(v):
        where.fail("name", f"{v!r} is not 1 to 100 letters, digits, '_' or '-'")
    entry["name"] = v

    v = raw["kind"]
    if not isinstance(v, str) or v not in kinds:
        where.fail("kind", f"unknown kind {v!r}")
    kind = kinds[v]
    entry["kind"] = v

    v = raw["frame_size"]
    if (not isinstance(v, list) or len(v) != 2
            or not all(_is_int(x) and 1 <= x <= MAX_SIDE for x in v)):
        where.fail("frame_size", f"{v!r} is not [width, height] of 1 to {MAX_SIDE} pixels")
    entry["frame_size"] = (v[0], v[1])

    if "frames" in raw:
        frames = _positive_int(where, raw, "frames")
    elif kind.default_frames() is not None:
        frames = kind.default_frames()
    else:
        where.fail("frames", f"missing field (kind {kind.name} has no fixed frame count)")
    if not kind.allows_frames(frames):
        where.fail("frames", f"{frames} frames; kind {kind.name} has {kind.frames_text()}")
    entry["frames"] = frames

    rows = _positive_int(where, raw, "rows") if "rows" in raw else None
    columns = _positive_int(where, raw, "columns") if "columns" in raw else None
    if rows is None and columns is None:
        rows, columns = 1, frames
    elif rows is None:
        rows = frames // columns
    elif columns is None:
        columns = frames // rows
    if rows * columns != frames:
        where.fail("rows" if "rows" in raw else "columns",
                   f"a grid of {rows} rows x {columns} columns does not hold {frames} frames")
    entry["rows"], entry["columns"] = rows, columns
    if entry["frame_size"][0] * columns > 65535 or entry["frame_size"][1] * rows > 65535:
        where.fail("frame_size", "the strip would pass 65535 pixels a side")

    colours = dict(kind.colours)
    given = raw.get("colours", {})
    if not isinstance(given, dict):
        where.fail("colours", "not an object of role: colour")
    for role, text in given.items():
        if role not in kind.colours:
            roles = ", ".join(sorted(kind.colours)) or "none"
            where.fail(f"colours.{role}", f"kind {kind.name} has no such colour (it has {roles})")
        try:
            colours[role] = parse_colour(text)
        except ValueError as e:
            where.fail(f"colours.{role}", str(e))
    entry["colours"] = colours

    v = raw.get("hires", False)
    if not isinstance(v, bool):
        where.fail("hires", f"{v!r} is not true or false")
    entry["hires"] = v

    if kind.variants:
        if "variant" not in raw:
            where.fail("variant", f"missing field (kind {kind.name} has {', '.join(kind.variants)})")
        if raw["variant"] not in kind.variants:
            where.fail("variant", f"{raw['variant']!r}; kind {kind.name} has {', '.join(kind.variants)}")
        entry["variant"] = raw["variant"]
    elif "variant" in raw:
        where.fail("variant", f"kind {kind.name} has no variants")
    else:
        entry["variant"] = None
    return entry


def load_manifest(path, builtin_kinds):
    """(entries, kinds, module paths) of a manifest; raises ArtError."""
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        raise ArtError(f"{path}: cannot be read as JSON: {e}")
    if not isinstance(doc, dict):
        raise ArtError(f"{path}: not a JSON object")
    for key in doc:
        if key not in ("entries", "modules"):
            raise ArtError(f'{path}: unknown top-level field "{key}"')

    kinds = dict(builtin_kinds)
    module_paths = []
    modules = doc.get("modules", {})
    if not isinstance(modules, dict):
        raise ArtError(f'{path}: "modules" is not an object of kind: file')
    for name, rel in modules.items():
        if name in builtin_kinds:
            raise ArtError(f'{path}: module kind "{name}" would replace a built-in kind')
        if not isinstance(rel, str):
            raise ArtError(f'{path}: module of kind "{name}" is not a file name')
        full = os.path.join(os.path.dirname(os.path.abspath(path)), rel)
        try:
            kinds[name] = load_module_kind(name, full)
        except ValueError as e:
            raise ArtError(f'{path}: kind "{name}": {e}')
        module_paths.append(full)

    raws = doc.get("entries")
    if not isinstance(raws, list):
        raise ArtError(f'{path}: "entries" is missing or not a list')
    entries, by_id, by_name = [], {}, {}
    for i, raw in enumerate(raws):
        where = _Where(path, i, raw)
        e = _check_entry(where, raw, kinds)
        if e["id"] in by_id:
            where.fail("id", f'id {e["id"]} is also entry "{by_id[e["id"]]}"')
        if e["name"] in by_name:
            where.fail("name", f"the name is also entry {by_name[e['name']]}")
        by_id[e["id"]] = e["name"]
        by_name[e["name"]] = i
        entries.append(e)
    return entries, kinds, module_paths
