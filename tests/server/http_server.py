#!/usr/bin/python3
"""Local stand-in for the maker's web server, started by the tests.

Serves the files below --root at their server paths: the request
"/content/jacketeersoft/dvd/x_full.jpg" answers with the file
ROOT/content/jacketeersoft/dvd/x_full.jpg. It listens on 127.0.0.1 only and
prints "PORT <n>" as its first line once it accepts connections (--port 0
takes a free port).

Request log (--log): one line per request, "METHOD PATH" with the path as it
came over the wire (percent-encoding kept); a POST adds a blank and its body
percent-encoded. Each line is flushed at once.

Faults (--faults): a text file read again on every request, so a test can
switch faults while the server runs. Each line is "MODE [PATH]"; the first
line whose PATH equals the decoded request path, or that has no PATH,
decides:
    missing         404, even when the file is there
    error           500
    slow SECONDS    waits that long before answering anything
    hold            waits until the test takes the line away (at most a
                    minute), then answers as the faults file says then
    cut             the headers with the full Content-Length, then half of
                    the body, then the connection is closed
    stall           the headers with the full Content-Length, then half of
                    the body, then nothing more for a minute (the
                    connection stays open)
    trickle         200 without a length, then 512 bytes every 0.1 s without
                    end (faster than a low-speed limit, slower than any cap)
    unsized         200 with the file's body but no Content-Length: the end
                    of the body is the end of the connection
    last-apart      as unsized, but the body's last byte goes out alone a
                    moment after the rest, so the client reads it in a chunk
                    of its own
    flood           200 without a length, then bytes as fast as the client
                    takes them until it goes or FLOOD_BYTES (256 MiB, more
                    than any package may have) went out
    flood-claiming BYTES
                    the same flood after a Content-Length of BYTES
    header-flood    200, then header lines as fast as the client takes them
                    until it goes or FLOOD_BYTES went out: no body ever
    empty           200 with an empty body
    status CODE     answers CODE (204, 304, 203, ...) without a body
    html            200 with an HTML page, as a captive portal sends
    redirect URL    302 to URL

--tls-cert and --tls-key serve HTTPS instead of HTTP.

Later pages of the maker's server are files below the root, or routes added
to ROUTES below (path -> function(handler) returning (status, bytes)).
"""

import argparse
import http.server
import os
import socket
import ssl
import sys
import threading
import time
import urllib.parse

# The most a flood sends: more than any package may have, and a bound on
# what a client that does not stop can write to its disk.
FLOOD_BYTES = 256 * 1024 * 1024

def _modules(handler):
    """The maker's site modules. The usage report
    (name=Jacketeer_Stats&op=update) is received with a 200 and an empty
    body, as the real server answers; its query is in the request log. A
    fault switch on the path /modules.php changes the answer: "html" for a
    page with a body, "error" for a 500, "slow SECONDS" for a late answer."""
    query = urllib.parse.parse_qs(handler.path.split("?", 1)[1] if "?" in handler.path else "")
    name = query.get("name", [""])[0]
    op = query.get("op", [""])[0]
    if name == "Jacketeer_Stats" and op == "update":
        return 200, b""
    if name == "Covers_Needed" and op == "submit":
        # A cover request: received, its title in the request log.
        return 200, b"Thank you: your request is in."
    return 404, b"Not Found"


def _search_page(site, key):
    def page(handler):
        query = urllib.parse.parse_qs(handler.path.split("?", 1)[1] if "?" in handler.path else "")
        wanted = query.get(key, [""])[0]
        return 200, (site + " search results for: " + wanted + "\n").encode("utf-8")
    return page


# The two cover sites the search window opens in the browser: a plain page
# that names the query, so that a person trying the stand-in sees the search
# arrive.
ROUTES = {
    "/modules.php": _modules,
    "/search.php": _search_page("ZiZaruri", "terms"),
    "/dvdcoverart/search.php": _search_page("DVDCoverArt", "keywords"),
}

_log_lock = threading.Lock()


class StandInHandler(http.server.BaseHTTPRequestHandler):
    server_version = "StandIn/1.0"
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # keep stderr quiet
        pass

    def _log(self, line):
        path = self.server.log_path
        if not path:
            return
        with _log_lock:
            with open(path, "a", encoding="utf-8") as f:
                f.write(line + "\n")
                f.flush()

    def _decoded_path(self):
        raw = self.path.split("?", 1)[0]
        return urllib.parse.unquote(raw, encoding="utf-8", errors="surrogateescape")

    def _fault(self, path):
        faults = self.server.faults_path
        if not faults:
            return None
        # A test takes the file away while requests read it (the end of a
        # hold): gone between a look and the read is the same as no faults,
        # never a request that ends without an answer.
        try:
            with open(faults, encoding="utf-8") as f:
                lines = f.readlines()
        except FileNotFoundError:
            return None
        for line in lines:
            parts = line.split()
            if not parts:
                continue
            mode = parts[0]
            rest = parts[1:]
            arg = None
            if mode == "slow":
                arg = float(rest[0]) if rest else 5.0
                rest = rest[1:]
            elif mode in ("status", "redirect", "flood-claiming"):
                arg = rest[0]
                rest = rest[1:]
            target = " ".join(rest) if rest else None
            if target is None or target == path:
                return (mode, arg)
        return None

    def _local_file(self, path):
        root = os.path.realpath(self.server.root)
        full = os.path.realpath(os.path.join(root, path.lstrip("/")))
        if full != root and not full.startswith(root + os.sep):
            return None
        return full if os.path.isfile(full) else None

    def _send_stalled(self, body):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.close_connection = True
        try:
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            time.sleep(60)
        except OSError:
            pass

    def _send(self, status, body, head_only=False, cut=False):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        if cut:
            self.send_header("Connection", "close")
        self.end_headers()
        if head_only:
            return
        if cut:
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        self.wfile.write(body)

    def _send_unsized(self, chunks):
        """200 without Content-Length: the body ends when the connection does."""
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        try:
            for chunk in chunks:
                self.wfile.write(chunk)
                self.wfile.flush()
        except OSError:
            pass

    def _send_flood(self, claimed=None):
        """200 and a body without end, sent as fast as the client reads it."""
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if claimed is not None:
            self.send_header("Content-Length", claimed)
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        self._pour(b"\xee" * 65536)

    def _pour(self, block):
        """block again and again, as fast as the client takes it, until it
        goes or FLOOD_BYTES went out."""
        sent = 0
        try:
            while sent < FLOOD_BYTES:
                self.wfile.write(block)
                sent += len(block)
            self.wfile.flush()
        except OSError:
            pass

    def _send_header_flood(self):
        """200 and header lines without end: the headers never close."""
        self.send_response(200)
        self.flush_headers()
        self.close_connection = True
        self._pour((b"X-Filler: " + b"f" * 1000 + b"\r\n") * 64)

    def _last_apart(self, body):
        yield body[:-1]
        time.sleep(0.3)
        yield body[-1:]

    def _trickle(self):
        while True:
            yield b"\xff" * 512
            time.sleep(0.1)

    def _answer(self, method, body_in=None):
        path = self._decoded_path()
        line = method + " " + self.path
        if body_in is not None:
            line += " " + urllib.parse.quote(body_in, safe="")
        self._log(line)

        fault = self._fault(path)
        deadline = time.monotonic() + 60
        while fault and fault[0] == "hold" and time.monotonic() < deadline:
            time.sleep(0.02)
            fault = self._fault(path)
        if fault and fault[0] == "hold":
            fault = None
        if fault and fault[0] == "slow":
            time.sleep(fault[1])
            fault = None
        if fault and fault[0] == "missing":
            return self._send(404, b"Not Found", method == "HEAD")
        if fault and fault[0] == "error":
            return self._send(500, b"Server Error", method == "HEAD")
        if fault and fault[0] == "trickle":
            return self._send_unsized(self._trickle())
        if fault and fault[0] == "flood" and method != "HEAD":
            return self._send_flood()
        if fault and fault[0] == "header-flood":
            return self._send_header_flood()
        if fault and fault[0] == "flood-claiming" and method != "HEAD":
            return self._send_flood(fault[1])
        if fault and fault[0] == "empty":
            return self._send(200, b"", method == "HEAD")
        if fault and fault[0] == "html":
            page = b"<!DOCTYPE html><html><head><title>Sign in</title></head><body>Sign in</body></html>"
            return self._send(200, page, method == "HEAD")
        if fault and fault[0] == "status":
            self.send_response(int(fault[1]))
            if int(fault[1]) not in (204, 304):
                self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        if fault and fault[0] == "redirect":
            self.send_response(302)
            self.send_header("Location", fault[1])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None

        if path in ROUTES:
            status, body = ROUTES[path](self)
            return self._send(status, body, method == "HEAD")
        local = self._local_file(path)
        if local is None:
            return self._send(404, b"Not Found", method == "HEAD")
        with open(local, "rb") as f:
            body = f.read()
        if fault and fault[0] == "unsized":
            return self._send_unsized([body])
        if fault and fault[0] == "last-apart":
            return self._send_unsized(self._last_apart(body))
        if fault and fault[0] == "stall" and method != "HEAD":
            return self._send_stalled(body)
        self._send(200, body, method == "HEAD", cut=bool(fault and fault[0] == "cut"))

    def do_GET(self):
        self._answer("GET")

    def do_HEAD(self):
        self._answer("HEAD")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        self._answer("POST", body)


class StandInServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--log", default="")
    ap.add_argument("--faults", default="")
    ap.add_argument("--tls-cert", default="")
    ap.add_argument("--tls-key", default="")
    args = ap.parse_args()

    server = StandInServer(("127.0.0.1", args.port), StandInHandler)
    server.root = args.root
    server.log_path = args.log
    server.faults_path = args.faults
    if args.tls_cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(args.tls_cert, args.tls_key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
