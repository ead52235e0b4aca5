#!/usr/bin/python3
"""Local stand-in for an FTP server (the maker's upload account or a user's
own account), started by the tests. Needs Debian's python3-pyftpdlib, so it
runs under /usr/bin/python3.

Listens on 127.0.0.1 only and prints "PORT <n>" as its first line once it
accepts connections (--port 0 takes a free port). Active and passive
transfers both work.

--user NAME:PASSWORD:HOME adds an account (repeatable) with full rights in
HOME, a folder below --root that is made when missing; the password may be
empty.

Command log (--log): "CONNECT" when a client connects, then one line per
command as the server received it ("USER name", "CWD /uploads", ...), with
the argument of PASS written as "****".

--auth-failed-delay: seconds before a refused login is answered (0.1). A log without "CONNECT" means that no
client came. Each line is flushed at once.
"""

import argparse
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

_log_lock = threading.Lock()
_log_path = ""


def _log(line):
    if not _log_path:
        return
    with _log_lock:
        with open(_log_path, "a", encoding="utf-8", errors="surrogateescape") as f:
            f.write(line + "\n")
            f.flush()


class LoggingHandler(FTPHandler):
    def on_connect(self):
        _log("CONNECT")

    def pre_process_command(self, line, cmd, arg):
        if cmd == "PASS":
            _log("PASS ****")
        else:
            _log(line)
        return super().pre_process_command(line, cmd, arg)


def main():
    global _log_path
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--log", default="")
    ap.add_argument("--user", action="append", default=[])
    ap.add_argument("--auth-failed-delay", type=float, default=0.1)
    args = ap.parse_args()
    _log_path = args.log

    logging.basicConfig(level=logging.ERROR, stream=sys.stderr)
    authorizer = DummyAuthorizer()
    for account in args.user:
        name, password, home = account.split(":", 2)
        home = os.path.join(args.root, home.lstrip("/"))
        os.makedirs(home, exist_ok=True)
        authorizer.add_user(name, password, home, perm="elradfmwMT")

    LoggingHandler.authorizer = authorizer
    LoggingHandler.banner = "stand-in ready"
    LoggingHandler.permit_foreign_addresses = False
    # A refused login answers after this many seconds (pyftpdlib waits 3 by
    # default, which only slows the tests down).
    LoggingHandler.auth_failed_timeout = args.auth_failed_delay
    server = FTPServer(("127.0.0.1", args.port), LoggingHandler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
