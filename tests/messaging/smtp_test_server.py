"""A local SMTP server for the mail tests: every message it accepts is saved in a folder
as NNN.eml (the data as received) and NNN.json (envelope, TLS, login).

usage: smtp_test_server.py FOLDER PORT [--tls USER PASSWORD]
With --tls it makes a self-signed certificate (FOLDER/cert.pem), insists on STARTTLS and
on a login with USER and PASSWORD. Prints "ready" once it accepts connections.
"""
import json
import os
import ssl
import subprocess
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder, port = sys.argv[1], int(sys.argv[2])
tls = len(sys.argv) > 5 and sys.argv[3] == "--tls"


class Saver:
    count = 0

    async def handle_DATA(self, server, session, envelope):
        Saver.count += 1
        name = os.path.join(folder, "%03d" % Saver.count)
        with open(name + ".eml", "wb") as f:
            f.write(envelope.original_content)
        login = session.auth_data if isinstance(session.auth_data, str) else ""
        meta = {"from": envelope.mail_from, "to": envelope.rcpt_tos,
                "tls": session.ssl is not None, "login": login}
        with open(name + ".json.tmp", "w") as f:
            json.dump(meta, f)
        os.rename(name + ".json.tmp", name + ".json")
        return "250 Message accepted"


def authenticator(user, password):
    def check(server, session, envelope, mechanism, auth_data):
        if (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode()
                and auth_data.password == password.encode()):
            return AuthResult(success=True, auth_data=user)
        return AuthResult(success=False, handled=False)
    return check


options = {}
if tls:
    user, password = sys.argv[4], sys.argv[5]
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1",
                    "-addext", "basicConstraints=critical,CA:TRUE"],
                   check=True, capture_output=True)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    options = dict(tls_context=context, require_starttls=True,
                   authenticator=authenticator(user, password), auth_require_tls=True)

controller = Controller(Saver(), hostname="127.0.0.1", port=port, **options)
controller.start()
print("ready", flush=True)
try:
    while True:
        time.sleep(3600)
finally:
    controller.stop()
