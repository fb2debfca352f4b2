"""The tree's rows against python's walk of an XML outline.

Usage: check_tree_outline.py PROBE

A seeded random outline of nested <node name="..."> elements (some names
non-ASCII) is written as XML and read back with xml.etree.ElementTree.
Its nodes go to the probe's "tree" breadth first, so that the order the
tree shows them in is its own doing. Fully expanded, the rows must be
ElementTree's iter() order, each at its depth; with chosen branches
collapsed, they must be a depth-first walk that skips the children of the
collapsed nodes.
"""
import random
import subprocess
import sys
import xml.etree.ElementTree as ET

NAMES = ['Amp', 'Cab', 'Room', 'Drive', 'Chorus', 'Délai', 'Ré-verb', 'Fuzz', 'Bass', 'Clean']


def outline(seed, count):
    rng = random.Random(seed)
    root = ET.Element('outline')
    nodes = [root]
    for n in range(count):
        parent = rng.choice(nodes[-12:] + [root])  # mostly recent nodes: deep branches
        node = ET.SubElement(parent, 'node', name=f'{rng.choice(NAMES)} {n}')
        nodes.append(node)
    return ET.fromstring(ET.tostring(root, encoding='unicode'))


def rows_of(probe, root, ids, collapsed):
    parents = {child: parent for parent in root.iter() for child in parent}
    feed = []
    queue = list(root)
    while queue:  # breadth first
        node = queue.pop(0)
        parent = parents[node]
        feed.append(f'{ids[parent] if parent is not root else 0} {ids[node]} {node.get("name")}')
        queue.extend(node)
    out = subprocess.run([probe, 'tree'] + [str(ids[n]) for n in collapsed], input='\n'.join(feed) + '\n',
                         capture_output=True, text=True, check=True).stdout
    rows = []
    for line in out.splitlines():
        depth, item, text = line.split(' ', 2)
        rows.append((int(depth), int(item), text))
    return rows


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def walk(node, depth, ids, collapsed, rows):
    for child in node:
        rows.append((depth, ids[child], child.get('name')))
        if child not in collapsed:
            walk(child, depth + 1, ids, collapsed, rows)


def main():
    probe = sys.argv[1]
    failures = []
    for seed in (1, 2, 3):
        root = outline(seed, 400)
        nodes = [n for n in root.iter() if n is not root]
        ids = {n: i + 1 for i, n in enumerate(nodes)}
        depth = {}
        for parent in root.iter():
            for child in parent:
                depth[child] = 0 if parent is root else depth[parent] + 1
        expected = [(depth[n], ids[n], n.get('name')) for n in nodes]
        got = rows_of(probe, root, ids, [])
        if got != expected:
            failures.append(f'seed {seed}: expanded, the tree shows {len(got)} rows, iter() {len(expected)}; '
                            f'first difference at row {first_difference(got, expected)}')
        branches = [n for n in nodes if len(n)]
        collapsed = set(random.Random(seed).sample(branches, max(1, len(branches) // 4)))
        walked = []
        walk(root, 0, ids, collapsed, walked)
        got = rows_of(probe, root, ids, collapsed)
        if got != walked:
            failures.append(f'seed {seed}: with {len(collapsed)} branches collapsed the rows differ from the walk')
        if len(walked) >= len(expected):
            failures.append(f'seed {seed}: collapsing hid nothing')
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print('trees of 400 nodes show the outline in iter() order expanded, and the walk with branches collapsed')


if __name__ == '__main__':
    main()
