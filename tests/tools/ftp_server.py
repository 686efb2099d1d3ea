#!/usr/bin/python3
"""A local FTP server for the tests and benchmarks.

Listens on 127.0.0.1 on a port the system picks, prints "PORT <n>" once it is
ready, and serves --root to one user until it is stopped. With --tls it
requires explicit FTP over TLS on commands and data, with a self-signed
certificate for 127.0.0.1 written to --tls (the test trusts that file).
With --many N the folder "many" lists N made-up entries (every hundredth a
folder) that exist on no disk, generated as they are sent.
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
from test_certificate import write_certificate


def make_tls_data_handler():
    from pyftpdlib.handlers import TLS_DTPHandler

    class Handler(TLS_DTPHandler):
        # libcurl starts the data connection's TLS handshake as soon as it
        # connects, before the transfer command. pyftpdlib takes a data
        # connection that is readable that early for a closed one; let the
        # handshake run instead, then wait for the command.
        def readable(self):
            if not self.receive and not self._initialized and self._ssl_requested:
                return not self._ssl_established
            return super().readable()

    return Handler


def make_many_filesystem(count):
    when = "20240102030405"

    def names():
        for i in range(count):
            if i % 100 == 0:
                yield True, "folder%07d" % i, 0
            else:
                yield False, "page%07d.htm" % i, i

    def chunks(line):
        block = []
        for entry in names():
            block.append(line(*entry))
            if len(block) == 1000:
                yield "".join(block).encode()
                block = []
        if block:
            yield "".join(block).encode()

    def mlsd_line(is_dir, name, size):
        if is_dir:
            return "type=dir;modify=%s;perm=el; %s\r\n" % (when, name)
        return "type=file;size=%d;modify=%s;perm=r; %s\r\n" % (size, when, name)

    def list_line(is_dir, name, size):
        return "%s 1 owner group %10d Jan 02  2024 %s\r\n" % (
            "drwxr-xr-x" if is_dir else "-rw-r--r--", size, name)

    class ManyFS(AbstractedFS):
        def _is_many(self, basedir, listing):
            # MLST of a single file passes its name; the folder itself is empty.
            return os.path.basename(os.path.normpath(basedir)) == "many" and not listing

        def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
            if self._is_many(basedir, listing):
                return chunks(mlsd_line)
            return AbstractedFS.format_mlsx(self, basedir, listing, perms, facts, ignore_err)

        def format_list(self, basedir, listing, ignore_err=True):
            if self._is_many(basedir, listing):
                return chunks(list_line)
            return AbstractedFS.format_list(self, basedir, listing, ignore_err)

    return ManyFS


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="tester")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--tls", help="where to write the server's certificate")
    parser.add_argument("--no-mlsd", action="store_true", help="offer LIST only")
    parser.add_argument("--throttle", type=int, default=0, help="bytes per second on data")
    parser.add_argument("--no-rename", action="store_true", help="refuse RNFR and RNTO")
    parser.add_argument("--many", type=int, default=0, help="entries in the folder \"many\"")
    args = parser.parse_args()

    logging.basicConfig(level=logging.ERROR, stream=sys.stderr)
    authorizer = DummyAuthorizer()
    perm = "elradfmwMT"
    if args.no_rename:
        perm = perm.replace("f", "")
    authorizer.add_user(args.user, args.password, args.root, perm=perm)

    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler

        class Handler(TLS_FTPHandler):
            pass

        from OpenSSL import SSL
        keyfile = write_certificate(args.tls)
        # libcurl resumes the control connection's TLS session on each data
        # connection; that needs a session id context on the server.
        context = SSL.Context(SSL.TLS_SERVER_METHOD)
        context.set_options(SSL.OP_NO_SSLv2 | SSL.OP_NO_SSLv3)
        context.use_certificate_chain_file(keyfile)
        context.use_privatekey_file(keyfile)
        context.set_session_id(b"pagelorn-test")
        Handler.ssl_context = context
        Handler.tls_control_required = True
        Handler.dtp_handler = make_tls_data_handler()
        Handler.tls_data_required = True
    else:
        class Handler(FTPHandler):
            pass

    Handler.authorizer = authorizer
    Handler.banner = "test server ready"
    if args.no_mlsd:
        Handler.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items()
                              if k not in ("MLSD", "MLST")}
    if args.many:
        os.makedirs(os.path.join(args.root, "many"), exist_ok=True)
        Handler.abstracted_fs = make_many_filesystem(args.many)
    if args.throttle:
        class Throttled(ThrottledDTPHandler):
            read_limit = args.throttle
            write_limit = args.throttle
        Handler.dtp_handler = Throttled

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    try:
        server.serve_forever(handle_exit=True)
    finally:
        server.close_all()


if __name__ == "__main__":
    os.umask(0o022)
    main()
