#!/usr/bin/python3
"""Writes replies of the web service into the folder given, as seeds for
the reply fuzz target: success with data and release lists, the failure
shapes with numbers and texts, and replies that are not the service's.

Usage: web_response_seeds.py FOLDER
"""

import json
import os
import sys


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    releases = [{"id": i, "version": f"1.0{i}", "release_date_unix": 1700000000 + i, "product": "Vorn"}
                for i in range(4)]
    replies = [
        {"result": {"status": "OK", "data": {"releases": releases}}},
        {"result": {"status": "OK", "data": {"releases": releases + ["x", 5, None]}}},
        {"result": {"status": "OK", "data": {"releases": {"id": 1}}}},
        {"result": {"status": "OK", "data": {}}},
        {"result": {"status": "OK", "data": ""}},
        {"result": {"status": "OK", "data": None}},
        {"result": {"status": "OK"}},
        {"result": {"status": "ok", "data": 1}},
        {"result": {"status": "FAIL", "code": "9996", "string": "x"}},
        {"result": {"status": "FAIL", "code": 73, "string": "expired"}},
        {"result": {"status": "FAIL", "code": 12345}},
        {"result": {"status": "FAIL", "code": "-2147483648", "string": "w" * 600}},
        {"result": "OK"},
        [{"result": {"status": "OK", "data": 1}}],
    ]
    texts = [json.dumps(reply) for reply in replies] + ["", "<html>", "[" * 64 + "]" * 64]
    for index, text in enumerate(texts):
        with open(os.path.join(folder, f"reply-{index:02d}.json"), "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
