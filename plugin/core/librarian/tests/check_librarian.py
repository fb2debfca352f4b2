#!/usr/bin/python3
"""The librarian's scanned trees against python's own walk and sort.

Usage: check_librarian.py PROBE

Python makes random preset and impulse-response folders: names in several
scripts and letter cases, accepted and refused extensions, hidden files and
folders, links back up the tree, an unreadable folder, a folder big enough
for the heapsort, and "catalog.json" files that python's json writes (or
that are broken on purpose). For every folder it works out, by the rules
the librarian follows, which entries are listed and in what order, with
python's sort, and compares that with the tree the probe prints.

As root every folder is readable, so the probe then runs as "nobody".
"""
import json
import os
import pwd
import random
import shutil
import subprocess
import sys
import tempfile

PRESET_ENDINGS = [".vorn", ".iwv"]
IR_ENDINGS = [".wav", ".yqir", ".yir", ".aif", ".aiff"]
REFUSED_ENDINGS = [".VORN", ".Vorn", ".vorn.bak", ".IWV", ".json", ".WAV", ".wav.bak", ".aifc", ".kesh", ""]
# Letters whose lower case is their case fold, in four scripts.
LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ" "éÉöÖñÑ" "αβΩω" "жЖяЯ"
OTHERS = "0123456789 -_()+"
CATALOG = "catalog.json"


def position_of(value):
    """A catalog value as the librarian takes it."""
    if isinstance(value, bool):
        return 1 if value else 0
    if isinstance(value, int):
        return value if 0 <= value < 2**32 else 0
    if isinstance(value, str):
        if value.isascii() and value.isdigit():
            number = int(value)
            return number if number < 2**32 else 0
        return 0
    return 0


def accepted(name, endings):
    dot = name.rfind(".")
    return dot >= 0 and name[dot:] in endings


def list_key(entry):
    name, is_folder, position = entry
    if position:
        return (0, position)
    return (1, 0 if is_folder else 1, name.lower())


def expected_tree(path, endings, unreadable, ancestors=()):
    """[(name, is_folder, position, children)] in listing order (ties in
    python's order)."""
    try:
        info = os.stat(path)
    except OSError:
        return []
    identity = (info.st_dev, info.st_ino)
    if identity in ancestors or path in unreadable:
        return []
    entries = []
    for name in os.listdir(path):
        if name.startswith("."):
            continue
        full = os.path.join(path, name)
        is_folder = os.path.isdir(full)
        if not is_folder and (name == CATALOG or not accepted(name, endings)):
            continue
        entries.append((name, is_folder))
    catalog = {}
    catalog_path = os.path.join(path, CATALOG)
    if os.path.isfile(catalog_path):
        try:
            with open(catalog_path, encoding="utf-8") as f:
                document = json.load(f)
            if isinstance(document, dict):
                catalog = document
        except ValueError:
            pass
    listed = sorted(((name, folder, position_of(catalog.get(name))) for name, folder in entries), key=list_key)
    return [(name, folder, position,
             expected_tree(os.path.join(path, name), endings, unreadable, ancestors + (identity,)) if folder else [])
            for name, folder, position in listed]


def parse_probe(lines):
    """{label: (root path, [(path, is_folder, position, children)])}."""
    roots = {}
    stack = None
    for line in lines:
        if line.startswith("root "):
            _, label, path = line.split(" ", 2)
            stack = [[]]
            roots[label] = (path, stack[0])
            continue
        depth, kind, position, path = line.split("\t", 3)
        del stack[int(depth) + 1:]
        node = (path, kind == "d", int(position), [])
        stack[-1].append(node)
        stack.append(node[3])
    return roots


def compare(where, parent_path, got, want):
    failures = []
    got_names = [(os.path.basename(p), f, pos) for p, f, pos, _ in got]
    want_names = [(n, f, pos) for n, f, pos, _ in want]
    for path, _, _, _ in got:
        if path != parent_path.rstrip("/") + "/" + os.path.basename(path):
            failures.append(f"{where}: path {path!r} is not the parent's joined with the name")
    if sorted(got_names) != sorted(want_names):
        failures.append(f"{where}: entries {sorted(got_names)} != {sorted(want_names)}")
        return failures
    got_keys = [list_key(e) for e in got_names]
    want_keys = [list_key(e) for e in want_names]
    if got_keys != want_keys:
        failures.append(f"{where}: order {[e[0] for e in got_names]} != {[e[0] for e in want_names]}")
        return failures
    children = {os.path.basename(p): (p, c) for p, f, pos, c in got if f}
    for name, folder, _, want_children in want:
        if folder:
            path, got_children = children[name]
            failures += compare(f"{where}/{name}", path, got_children, want_children)
    return failures


def random_name(rng, taken):
    while True:
        length = rng.randint(1, 12)
        name = rng.choice(LETTERS) + "".join(rng.choice(LETTERS + OTHERS) for _ in range(length - 1))
        if name.lower() not in taken:
            taken.add(name.lower())
            return name


def random_catalog_value(rng):
    return rng.choice([
        lambda: rng.randint(1, 50),
        lambda: rng.randint(1, 50),
        lambda: 0,
        lambda: -rng.randint(1, 2**31),
        lambda: rng.choice([2**31 - 1, 2**31, 2**32 - 1, 2**32, 2**40, -2**40]),
        lambda: str(rng.randint(0, 60)),
        lambda: rng.choice(["x", "", "7a", "-3", "4294967295", "4294967296", "1e3", "3.5"]),
        lambda: rng.choice([True, False]),
        lambda: rng.choice([2.5, 3.0, -1.0]),
        lambda: None,
        lambda: [rng.randint(1, 9)],
        lambda: {"p": rng.randint(1, 9)},
    ])()


def fill_folder(folder, rng, endings, depth, count, folders):
    taken = set()
    names = []
    for _ in range(count):
        roll = rng.random()
        if roll < 0.2 and depth < 3:
            name = random_name(rng, taken)
            os.mkdir(os.path.join(folder, name))
            folders.append((os.path.join(folder, name), depth + 1))
        elif roll < 0.3:
            name = "." + random_name(rng, taken) + rng.choice(endings)
            if rng.random() < 0.5:
                os.mkdir(os.path.join(folder, name))
                with open(os.path.join(folder, name, "inside" + endings[0]), "wb") as f:
                    f.write(b"x")
            else:
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(b"x")
        else:
            ending = rng.choice(endings) if roll < 0.8 else rng.choice(REFUSED_ENDINGS)
            name = random_name(rng, taken) + ending
            with open(os.path.join(folder, name), "wb") as f:
                f.write(b"x")
        names.append(name)
    kind = rng.random()
    catalog_path = os.path.join(folder, CATALOG)
    if kind < 0.5:
        catalog = {name: random_catalog_value(rng) for name in names if rng.random() < 0.5}
        catalog["not-there" + endings[0]] = 3
        with open(catalog_path, "w", encoding="utf-8") as f:
            json.dump(catalog, f, ensure_ascii=rng.random() < 0.5, indent=rng.choice([None, 1]))
    elif kind < 0.6:
        with open(catalog_path, "w", encoding="utf-8") as f:
            json.dump([{name: 1} for name in names], f)
    elif kind < 0.65:
        with open(catalog_path, "w", encoding="utf-8") as f:
            f.write('{"' + (names[0] if names else "a") + '": 1,')


def make_library(root, rng, endings, big):
    os.mkdir(root)
    folders = [(root, 0)]
    made = 0
    while made < len(folders):
        folder, depth = folders[made]
        count = 80 if big and made == 0 else rng.randint(0, 14)
        fill_folder(folder, rng, endings, depth, count, folders)
        made += 1
    # A link back to the top from the deepest folder, one to a sibling
    # folder, and one that leads nowhere.
    deepest = max(folders, key=lambda f: f[1])[0]
    os.symlink(root, os.path.join(deepest, "Back to top"))
    if len(folders) > 2:
        os.symlink(folders[1][0], os.path.join(root, "Linked" + str(rng.randint(0, 9))))
    os.symlink(os.path.join(root, "nowhere"), os.path.join(root, "Dangling" + endings[0]))
    # A folder nobody may read.
    unreadable = os.path.join(root, "Locked away")
    os.mkdir(unreadable)
    with open(os.path.join(unreadable, "secret" + endings[0]), "wb") as f:
        f.write(b"x")
    return unreadable


def run_probe(probe, args, as_nobody):
    def drop():
        user = pwd.getpwnam("nobody")
        os.setgroups([])
        os.setgid(user.pw_gid)
        os.setuid(user.pw_uid)

    result = subprocess.run([probe, *args], capture_output=True, text=True, encoding="utf-8",
                            preexec_fn=drop if as_nobody else None)
    if result.returncode != 0:
        raise RuntimeError(f"probe {args} failed ({result.returncode}): {result.stderr}")
    return result.stdout.splitlines()


def check_round(probe, base, seed, as_nobody):
    rng = random.Random(seed)
    top = os.path.join(base, f"round-{seed}")
    os.mkdir(top)
    factory = os.path.join(top, "Factory Presets")
    user = os.path.join(top, "User Presets")
    irs = os.path.join(top, "Impulse Responses")
    locked = [make_library(factory, rng, PRESET_ENDINGS, big=True),
              make_library(user, rng, PRESET_ENDINGS, big=False),
              make_library(irs, rng, IR_ENDINGS, big=seed % 2 == 0)]
    for path in locked:
        os.chmod(path, 0)
    unreadable = set(locked) if as_nobody else set()
    try:
        got = parse_probe(run_probe(probe, ["presets", ",".join(PRESET_ENDINGS), factory, user + "/"], as_nobody))
        got.update(parse_probe(run_probe(probe, ["irs", irs], as_nobody)))
    finally:
        for path in locked:
            os.chmod(path, 0o755)
    failures = []
    for label, root, endings in (("factory", factory, PRESET_ENDINGS), ("user", user + "/", PRESET_ENDINGS),
                                 ("irs", irs, IR_ENDINGS)):
        if label not in got:
            failures.append(f"seed {seed}: no {label} tree")
            continue
        path, children = got[label]
        if path != root:
            failures.append(f"seed {seed}: {label} root is {path!r}, not {root!r}")
        want = expected_tree(root.rstrip("/"), endings, unreadable)
        if label == "factory" and len(want) < 33:
            failures.append(f"seed {seed}: the factory root lists {len(want)} entries, too few for the heapsort")
        failures += compare(f"seed {seed} {label}", root, children, want)
    return failures


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    probe = os.path.abspath(sys.argv[1])
    as_nobody = os.geteuid() == 0
    base = tempfile.mkdtemp(prefix="iw-librarian-")
    os.chmod(base, 0o755)
    failures = []
    try:
        if as_nobody:
            # The build tree may lie where "nobody" cannot reach; a copy in
            # the open temporary folder runs wherever the clone is.
            copy = os.path.join(base, os.path.basename(probe))
            shutil.copy2(probe, copy)
            os.chmod(copy, 0o755)
            probe = copy
        for seed in range(1, 7):
            failures += check_round(probe, base, seed, as_nobody)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    for failure in failures[:20]:
        print("FAIL:", failure)
    if failures:
        return 1
    print("librarian trees match python's walk and sort" + (" (probe run as nobody)" if as_nobody else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
