"""Scripted HTTP and HTTPS replies on 127.0.0.1 for the web tests.

Listens on a free port and writes it to --port-file. Every request is
logged to --log as one JSON line (method, path, headers in the order they
came, body). The reply is chosen by the path; the server ends by itself
after --lifetime seconds, or when it is sent SIGTERM.

The web service's calls (/api/rest/v1/<method> and /getrelease) follow
--script, a JSON file read at each call: per method name an object with
"expect" (the query's pairs in order, as urllib.parse.parse_qsl reads
them), "user_agent", and the reply: "reply" (sent as json.dumps makes it),
"raw" (text as it is), "size" (that many bytes) or "stall". An entry named
"<method>?<key>=<value>" answers the calls whose query has that pair. What differs from the expectations is
written to <log>.checks as {"method", "problems": [...]}, one line a call.
"""
import argparse
import json
import os
import ssl
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlsplit

STALL_SECONDS = 60
stopping = threading.Event()
log_lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.answer()

    def do_POST(self):
        self.answer()

    def do_PUT(self):
        self.answer()

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        self.body = body
        with log_lock, open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps({"method": self.command, "path": self.path,
                                  "headers": [[k, v] for k, v in self.headers.items()],
                                  "body": body.decode("latin-1")}) + "\n")
        self.close_connection = True
        parts = self.path.split("?")[0].strip("/").split("/")
        name, arg = parts[0], (parts[1] if len(parts) > 1 else "")
        reply = getattr(self, "reply_" + name.replace("-", "_"), None)
        if reply is None:
            self.whole(404, b"no such script")
        else:
            reply(arg)

    def head(self, status, headers):
        self.send_response_only(status)
        for key, value in headers:
            self.send_header(key, value)
        self.send_header("Connection", "close")
        self.end_headers()

    def whole(self, status, body, extra=()):
        self.head(status, [("Content-Length", str(len(body)))] + list(extra))
        self.wfile.write(body)

    def reply_ok(self, _):
        self.whole(200, b"hello")

    def reply_bytes(self, arg):
        count = int(arg)
        self.whole(200, (bytes(range(251)) * (count // 251 + 1))[:count])

    def reply_zero(self, _):
        self.head(200, [("Content-Length", "0")])

    def reply_chunked(self, _):
        self.head(200, [("Transfer-Encoding", "chunked")])
        self.wfile.write(b"5\r\nhello\r\n0\r\n\r\n")

    def reply_empty(self, _):
        self.head(200, [])

    def reply_cut(self, arg):
        count = int(arg)
        self.head(200, [("Content-Length", str(count))])
        self.wfile.write(b"c" * (count // 2))

    def reply_stall(self, _):
        self.head(200, [("Content-Length", "100")])
        self.wfile.write(b"s")
        self.wfile.flush()
        stopping.wait(STALL_SECONDS)

    def reply_silent(self, _):
        stopping.wait(STALL_SECONDS)

    def reply_oversize(self, _):
        self.head(200, [("Content-Length", "999999999999")])
        self.wfile.write(b"o" * 1000)

    def reply_notfound(self, _):
        self.whole(404, b"missing")

    def reply_redirect(self, _):
        self.whole(302, b"moved", [("Location", "/ok")])

    def reply_echo(self, _):
        self.whole(200, self.command.encode() + b" " + self.body)

    def reply_api(self, _):
        self.service_call(urlsplit(self.path).path.split("/api/rest/v1/", 1)[-1])

    def reply_getrelease(self, _):
        self.service_call("getrelease")

    def service_call(self, method):
        query = parse_qsl(urlsplit(self.path).query, keep_blank_values=True)
        entries = {}
        if self.server.script:
            with open(self.server.script, encoding="utf-8") as source:
                entries = json.load(source)
        # "<method>?<key>=<value>" answers the calls whose query has that pair.
        script = next((entries[f"{method}?{key}={value}"] for key, value in query
                       if f"{method}?{key}={value}" in entries), entries.get(method, {}))
        problems = []
        if "expect" in script and [list(pair) for pair in query] != script["expect"]:
            problems.append(f"query {query!r}, expected {script['expect']!r}")
        if "user_agent" in script and self.headers.get("User-Agent") != script["user_agent"]:
            problems.append(f"user agent {self.headers.get('User-Agent')!r}, expected {script['user_agent']!r}")
        with log_lock, open(self.server.log_path + ".checks", "a", encoding="utf-8") as checks:
            checks.write(json.dumps({"method": method, "problems": problems}) + "\n")
        if script.get("stall"):
            self.reply_stall("")
        elif "size" in script:
            self.reply_bytes(script["size"])
        elif "raw" in script:
            self.whole(200, script["raw"].encode("utf-8"))
        else:
            self.whole(200, json.dumps(script.get("reply", {})).encode("utf-8"))

    def reply_file(self, arg):
        path = os.path.join(self.server.files, os.path.basename(arg))
        size = os.path.getsize(path)
        self.head(200, [("Content-Length", str(size))])
        self.wfile.flush()
        with open(path, "rb") as source:
            self.connection.sendfile(source)


class Server(ThreadingHTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--files", default=".")
    parser.add_argument("--script")
    parser.add_argument("--lifetime", type=float, default=120)
    args = parser.parse_args()

    server = Server(("127.0.0.1", 0), Handler)
    server.log_path = args.log
    server.files = args.files
    server.script = args.script
    open(args.log, "w").close()
    open(args.log + ".checks", "w").close()
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        # The handshake runs in the request's thread, so a failing client
        # never holds up the others.
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)

    def end():
        stopping.set()
        os._exit(0)

    timer = threading.Timer(args.lifetime, end)
    timer.daemon = True
    timer.start()
    written = args.port_file + ".part"
    with open(written, "w") as out:
        out.write(str(server.server_address[1]))
    os.rename(written, args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
