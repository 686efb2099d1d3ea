#!/usr/bin/python3
"""A local SMTP server for the mail tests.

Listens on 127.0.0.1 on a port the system picks, prints "PORT <n>" once it is
ready, and writes every message it accepts into --out as <n>.json: the
envelope, the main headers, the text body and the attachments (base64), as
the message's own MIME structure gives them.

--starttls CERT  require STARTTLS, with a fresh self-signed certificate for
                 127.0.0.1 written to CERT (the test trusts that file)
--tls CERT       TLS from the first byte ("smtps"), certificate as above
--user/--password  require logging in (only offered over TLS)
--refuse         reject every recipient with 550
--drop           close the connection as soon as the message's data arrived
--silent         never answer the end of the message's data
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import logging
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword
from test_certificate import write_certificate


def server_context(path):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(path, write_certificate(path))
    return context


class Handler:
    def __init__(self, args):
        self.args = args
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.args.refuse:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.args.drop:
            server.transport.abort()
            return "451 never seen"
        if self.args.silent:
            await asyncio.sleep(3600)
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        body = message.get_body(preferencelist=("plain",))
        attachments = []
        for part in message.iter_attachments():
            attachments.append({
                "filename": part.get_filename(),
                "type": part.get_content_type(),
                "data": base64.b64encode(part.get_payload(decode=True)).decode(),
            })
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None
                   or server.transport.get_extra_info("ssl_object") is not None,
            "authenticated": session.authenticated,
            "headers": {name: str(message[name]) for name in
                        ("From", "To", "Cc", "Subject", "Date", "Message-ID",
                         "Disposition-Notification-To") if name in message},
            "body": body.get_content() if body is not None else None,
            "attachments": attachments,
        }
        self.count += 1
        path = os.path.join(self.args.out, "%d.json" % self.count)
        with open(path + ".part", "w") as f:
            json.dump(record, f)
        os.replace(path + ".part", path)
        return "250 Message accepted for delivery"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--starttls")
    parser.add_argument("--tls")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--refuse", action="store_true")
    parser.add_argument("--drop", action="store_true")
    parser.add_argument("--silent", action="store_true")
    args = parser.parse_args()
    logging.basicConfig(level=logging.DEBUG if os.environ.get("SMTP_TEST_DEBUG") else logging.WARNING)

    context = server_context(args.starttls) if args.starttls else None
    implicit = server_context(args.tls) if args.tls else None

    def authenticate(server, session, envelope, mechanism, data):
        ok = (isinstance(data, LoginPassword) and data.login.decode() == args.user
              and data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False)

    handler = Handler(args)

    def factory():
        return SMTP(handler, hostname="pagelorn-test", tls_context=context,
                    require_starttls=context is not None,
                    auth_required=args.user is not None,
                    authenticator=authenticate if args.user else None)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(
        loop.create_server(factory, "127.0.0.1", 0, ssl=implicit))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    try:
        loop.run_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
