"""A local SMTP sink for the mail tests (Debian's python3-aiosmtpd).

usage: smtp_sink.py PORT OUTDIR [--tls CERT KEY] [--user NAME PASSWORD]

Every accepted message is written to OUTDIR/<n>.eml with its envelope in OUTDIR/<n>.env
("from" line, then one "to" line per recipient). A recipient whose address starts with "ret"
is refused with 550, so tests can make one delivery fail. With --tls the server offers and
requires STARTTLS; with --user it requires that login (after STARTTLS). Prints READY when it
listens and runs until it is terminated.
"""
import logging
import os
import signal
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Sink:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0
        self.lock = threading.Lock()

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("ret"):
            return "550 recipient refused"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            n = self.count
        base = os.path.join(self.outdir, str(n))
        with open(base + ".eml.part", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".env", "w") as f:
            f.write("from " + envelope.mail_from + "\n")
            for r in envelope.rcpt_tos:
                f.write("to " + r + "\n")
        os.rename(base + ".eml.part", base + ".eml")
        return "250 OK"


def main():
    # A refused handshake is what some tests want; keep its traceback out of the test output.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    args = sys.argv[1:]
    port, outdir = int(args[0]), args[1]
    kw = {}
    if "--tls" in args:
        i = args.index("--tls")
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(args[i + 1], args[i + 2])
        kw.update(tls_context=ctx, require_starttls=True)
    if "--user" in args:
        i = args.index("--user")
        name, password = args[i + 1].encode(), args[i + 2].encode()

        def auth(server, session, envelope, mechanism, data):
            ok = isinstance(data, LoginPassword) and data.login == name and data.password == password
            return AuthResult(success=ok)

        kw.update(authenticator=auth, auth_required=True, auth_require_tls="--tls" in args)
    controller = Controller(Sink(outdir), hostname="127.0.0.1", port=port, **kw)
    controller.start()
    print("READY", flush=True)
    done = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: done.set())
    signal.signal(signal.SIGINT, lambda *_: done.set())
    done.wait()
    controller.stop()


if __name__ == "__main__":
    main()
