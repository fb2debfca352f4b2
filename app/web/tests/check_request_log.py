"""Checks one request of the test server's log (JSON lines) with python's json.

  check_request_log.py LOG [--index N] [--method M] [--body B]
                           [--headers "Name: value" ...]

With --headers the request must carry exactly these headers, in this
order (Host first, as HTTP clients send it), and nothing else.
Exits 0 when every check holds; otherwise prints what differs, exits 1.
"""
import argparse
import json
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("log")
    parser.add_argument("--index", type=int, default=-1)
    parser.add_argument("--count", type=int)
    parser.add_argument("--method")
    parser.add_argument("--body")
    parser.add_argument("--headers", nargs="*")
    args = parser.parse_args()

    with open(args.log, encoding="utf-8") as log:
        requests = [json.loads(line) for line in log if line.strip()]
    problems = []
    if args.count is not None and len(requests) != args.count:
        problems.append(f"{len(requests)} requests, expected {args.count}")
    if requests:
        request = requests[args.index]
        if args.method is not None and request["method"] != args.method:
            problems.append(f"method {request['method']!r}, expected {args.method!r}")
        if args.body is not None and request["body"] != args.body:
            problems.append(f"body {request['body']!r}, expected {args.body!r}")
        if args.headers is not None:
            got = [f"{name}: {value}" for name, value in request["headers"]]
            if got != args.headers:
                problems.append(f"headers {got!r}, expected {args.headers!r}")
    elif args.count != 0:
        problems.append("no request logged")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
