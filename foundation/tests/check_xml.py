#!/usr/bin/python3
"""XML reading and writing against xmllint.

Usage: check_xml.py PROBE

Random element trees are rendered as documents in the layout the writer
uses (two-space indents, text between newlines when an element also has
children), but spelled differently wherever canonical XML does not care:
attribute order and quotes, character and entity references, CDATA
sections, empty-element tags and the XML declaration. Each goes through the
probe; xmllint must accept the output and its canonical form (--c14n) must
equal the input's.
"""
import os
import random
import subprocess
import sys
import tempfile

NAMES = ["a", "skin", "row-1", "x.y", "_n", "\u00e9l\u00e9ment", "k2"]
CHARS = "abc XYZ 0123&<>\"'\u00e9\u20ac\U0001F3B8]/=;"


def escape_text(rng, text, in_attribute, quote):
    out = []
    for c in text:
        r = rng.random()
        if c == "&":
            out.append("&amp;" if r < 0.7 else "&#38;")
        elif c == "<":
            out.append("&lt;" if r < 0.7 else "&#x3C;")
        elif c == ">":
            out.append("&gt;" if r < 0.5 else ">")
        elif in_attribute and c == quote:
            out.append("&quot;" if c == '"' else "&apos;")
        elif r < 0.1:
            out.append(f"&#{ord(c)};" if r < 0.05 else f"&#x{ord(c):X};")
        else:
            out.append(c)
    return "".join(out)


def random_text(rng):
    text = "".join(rng.choice(CHARS) for _ in range(rng.randint(1, 15))).strip()
    if rng.random() < 0.2:
        text = text[: len(text) // 2] + "\n" + text[len(text) // 2:]
    return text.strip() or "t"


def random_tree(rng, depth):
    attributes = {}
    for _ in range(rng.randint(0, 4)):
        value = "".join(rng.choice(CHARS) for _ in range(rng.randint(1, 8)))
        if rng.random() < 0.1:
            value += "\n\t"  # stays as references, so it keeps its whitespace
        attributes[rng.choice(NAMES)] = value
    text = random_text(rng) if rng.random() < 0.5 else ""
    children = [random_tree(rng, depth + 1) for _ in range(rng.randint(0, 4 if depth < 3 else 0))]
    return (rng.choice(NAMES), attributes, text, children)


def render(rng, tree, depth):
    name, attributes, text, children = tree
    indent = "  " * depth
    pieces = []
    items = list(attributes.items())
    rng.shuffle(items)
    for key, value in items:
        quote = rng.choice(['"', "'"])
        spelled = escape_text(rng, value, True, quote).replace("\n", "&#10;").replace("\t", "&#9;")
        pieces.append(f" {key}={quote}{spelled}{quote}")
    start = f"<{name}{''.join(pieces)}"
    if rng.random() < 0.3:
        start += " " * rng.randint(1, 2)
    if not text and not children:
        return indent + (start + "/>" if rng.random() < 0.5 else start + f"></{name}>") + "\n"
    if text:
        if rng.random() < 0.3 and "]]>" not in text:
            body = f"<![CDATA[{text}]]>"
        else:
            body = escape_text(rng, text, False, None)
    if not children:
        return f"{indent}{start}>{body}</{name}>\n"
    inner = "".join(render(rng, child, depth + 1) for child in children)
    lead = f"\n{body}\n" if text else "\n"
    return f"{indent}{start}>{lead}{inner}{indent}</{name}>\n"


DECLARATIONS = [
    "",
    '<?xml version="1.0"?>\n',
    '<?xml version="1.0" encoding="UTF-8"?>\n',
    "<?xml version='1.0' encoding='utf-8' standalone='yes'?>\n",
]


def c14n(path):
    return subprocess.run(["xmllint", "--c14n", path], check=True, capture_output=True).stdout


def main():
    probe = sys.argv[1]
    rng = random.Random(0x125)
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        in_path = os.path.join(folder, "in.xml")
        out_path = os.path.join(folder, "out.xml")
        for n in range(200):
            document = rng.choice(DECLARATIONS) + render(rng, random_tree(rng, 0), 0)
            with open(in_path, "w", encoding="utf-8") as f:
                f.write(document)
            result = subprocess.run([probe, "xml", "roundtrip", in_path, out_path])
            if result.returncode != 0:
                print(f"FAIL: document {n}: probe exit {result.returncode}\n{document}")
                failures += 1
                continue
            lint = subprocess.run(["xmllint", "--noout", out_path], capture_output=True, text=True)
            if lint.returncode != 0:
                print(f"FAIL: document {n}: xmllint refuses our output: {lint.stderr}")
                failures += 1
                continue
            if c14n(in_path) != c14n(out_path):
                with open(out_path, encoding="utf-8") as f:
                    written = f.read()
                print(f"FAIL: document {n}: canonical forms differ\n--- in\n{document}--- out\n{written}")
                failures += 1
    if failures:
        print(f"{failures} failures")
        return 1
    print("xml: 200 documents round-trip canonically")
    return 0


if __name__ == "__main__":
    sys.exit(main())
