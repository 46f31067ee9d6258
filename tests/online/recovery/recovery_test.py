"""The recovery of a forgotten password from end to end, on loopback: zentrox-server sends the mail through a mail
server of the test's own, which takes it only over STARTTLS and with a login; a headless browser, with scripts turned
off, opens the mail's link and sets a new password through the page; and the game's own account client then logs in
with the new password and not with the old.

recovery_test.py ZENTROX_SERVER ZENTROX_PASSWORD_LOGIN"""

import email
import email.policy
import json
import logging
import os
import pathlib
import re
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.request

import websocket
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

SERVER, LOGIN = sys.argv[1], sys.argv[2]
CONTENT = pathlib.Path(SERVER).resolve().parent / "data" / "server"
TEXTS = json.loads((CONTENT / "recovery.data.json").read_text())["texts"]
TITLE = json.loads((CONTENT / "title.data.json").read_text())["titleId"]
MAIL_USER, MAIL_PASSWORD = "zentrox-mailer", "mail-" + os.urandom(8).hex()
# Every wait of the test ends by then at the latest.
PATIENCE = 30
# The mail server logs its own use of a field that it has deprecated, at every login.
logging.getLogger("mail.log").setLevel(logging.ERROR)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class MailSink:
    """Keeps the mails that it is given, once the sender has logged in over TLS."""

    def __init__(self):
        self.mails = []
        self.arrived = threading.Condition()

    async def handle_DATA(self, server, session, envelope):
        with self.arrived:
            self.mails.append(envelope)
            self.arrived.notify_all()
        return "250 Kept"

    def wait(self, count):
        with self.arrived:
            if not self.arrived.wait_for(lambda: len(self.mails) >= count, timeout=PATIENCE):
                raise AssertionError(f"{count} mails were expected, {len(self.mails)} came")
            return self.mails[count - 1]


def check_login(server, session, envelope, mechanism, auth_data):
    good = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == MAIL_USER and \
        auth_data.password.decode() == MAIL_PASSWORD
    return AuthResult(success=good)


class Browser:
    """A headless browser driven over its debugging protocol, on loopback, with the pages' scripts turned off."""

    def __init__(self, folder):
        self.profile = pathlib.Path(folder) / "browser"
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
             "--no-first-run", "--no-default-browser-check", "--remote-debugging-address=127.0.0.1",
             "--remote-debugging-port=0", "--remote-allow-origins=http://127.0.0.1", f"--user-data-dir={self.profile}",
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        active = self.profile / "DevToolsActivePort"
        deadline = time.monotonic() + PATIENCE
        while not (active.exists() and len(active.read_text().split()) == 2):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise AssertionError("the browser did not start")
            time.sleep(0.1)
        port = active.read_text().split()[0]
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=PATIENCE) as answer:
            page = next(target for target in json.load(answer) if target["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=PATIENCE,
                                                  suppress_origin=True)
        self.last = 0
        self.events = []
        self.call("Page.enable")
        self.call("Emulation.setScriptExecutionDisabled", value=True)

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def call(self, method, **params):
        self.last += 1
        self.socket.send(json.dumps({"id": self.last, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.last:
                if "error" in message:
                    raise AssertionError(f"{method}: {message['error']}")
                return message["result"]
            self.events.append(message.get("method"))

    def wait_for_load(self):
        deadline = time.monotonic() + PATIENCE
        while "Page.loadEventFired" not in self.events:
            if time.monotonic() > deadline:
                raise AssertionError("the page did not load")
            message = json.loads(self.socket.recv())
            self.events.append(message.get("method"))
        self.events.clear()

    def open(self, url):
        self.events.clear()
        self.call("Page.navigate", url=url)
        self.wait_for_load()

    def node(self, selector):
        root = self.call("DOM.getDocument", depth=-1)["root"]["nodeId"]
        return self.call("DOM.querySelector", nodeId=root, selector=selector)["nodeId"]

    def html(self, selector="html"):
        node = self.node(selector)
        return self.call("DOM.getOuterHTML", nodeId=node)["outerHTML"] if node else ""

    def type_into(self, selector, text):
        self.call("DOM.focus", nodeId=self.node(selector))
        self.call("Input.insertText", text=text)

    def click(self, selector):
        quad = self.call("DOM.getBoxModel", nodeId=self.node(selector))["model"]["content"]
        x, y = (quad[0] + quad[4]) / 2, (quad[1] + quad[5]) / 2
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)


class RecoveryTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zentrox-recovery-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        # The server runs as nobody when the test runs as root, and reads the certificate and writes its database here.
        os.chmod(self.folder, 0o777)
        certificate, key = f"{self.folder}/mail.pem", f"{self.folder}/mail.key"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                        "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out",
                        certificate], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        os.chmod(certificate, 0o644)

        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(certificate, key)
        self.sink = MailSink()
        mail_port = free_port()
        self.mail_server = Controller(self.sink, hostname="127.0.0.1", port=mail_port, tls_context=tls,
                                      require_starttls=True, auth_required=True, authenticator=check_login)
        self.mail_server.start()
        self.addCleanup(self.mail_server.stop)

        http, udp = free_port(), free_port()
        self.url = f"http://127.0.0.1:{http}"
        as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if os.getuid() == 0 else []
        self.server = subprocess.Popen(
            [*as_user, SERVER, "--listen", f"127.0.0.1:{http}", "--relay-port", str(udp), "--threads", "4",
             "--database", f"sqlite:{self.folder}/accounts.db", "--content", str(CONTENT),
             "--smtp", f"smtp://127.0.0.1:{mail_port}", "--smtp-from", "no-reply@zentrox.test",
             "--smtp-ca-file", certificate, "--public-url", self.url],
            env={**os.environ, "ZENTROX_SMTP_USER": MAIL_USER, "ZENTROX_SMTP_PASSWORD": MAIL_PASSWORD},
            stdout=subprocess.DEVNULL)
        self.addCleanup(self.stop_server)
        deadline = time.monotonic() + PATIENCE
        while True:
            try:
                socket.create_connection(("127.0.0.1", http), timeout=1).close()
                break
            except OSError:
                if time.monotonic() > deadline or self.server.poll() is not None:
                    raise AssertionError("the server did not start")
                time.sleep(0.2)

        self.browser = Browser(self.folder)
        self.addCleanup(self.browser.close)

    def stop_server(self):
        self.server.terminate()
        try:
            ended = self.server.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.server.kill()
            ended = self.server.wait()
        # The server stops cleanly on SIGTERM, so any other end, such as a sanitizer's report, fails the test.
        self.assertEqual(ended, 0, "the server did not stop cleanly")

    def post(self, name, body, session=None):
        """The status and answer of one request of the account service."""
        request = urllib.request.Request(f"{self.url}/v1/{name}", data=json.dumps(body).encode(), method="POST",
                                         headers={"Content-Type": "application/json"})
        if session:
            request.add_header("Authorization", f"Bearer {session}")
        try:
            with urllib.request.urlopen(request, timeout=PATIENCE) as answer:
                return answer.status, json.load(answer)
        except urllib.error.HTTPError as refusal:
            return refusal.code, json.load(refusal)

    def log_in(self, user, password):
        """What the game's own client says of a password login: its exit code and what it printed."""
        done = subprocess.run([LOGIN, self.url, TITLE, user], input=password + "\n", capture_output=True, text=True,
                              timeout=PATIENCE + 10)
        return done.returncode, done.stdout.strip()

    def test_a_forgotten_password_is_set_anew_through_the_mail_and_its_page(self):
        # A player with a user name and password, who plays in Japanese, on a device that stays logged in.
        status, login = self.post("LoginWithDevice", {"titleId": TITLE, "deviceId": "recovery-device-1",
                                                      "createAccount": True})
        self.assertEqual(status, 200, login)
        session, account = login["sessionToken"], login["accountId"]
        status, answer = self.post("AddUserNamePassword", {"userName": "Clawdia", "email": "Clawdia@Zentrox.test",
                                                           "password": "forgotten-1"}, session)
        self.assertEqual(status, 200, answer)
        self.post("SetProfileLanguage", {"entity": {"id": account, "type": "player"}, "language": "ja"}, session)
        status, remembered = self.post("LoginWithPassword", {"titleId": TITLE, "userName": "Clawdia",
                                                             "password": "forgotten-1", "issueRememberToken": True})
        self.assertEqual(status, 200, remembered)
        self.assertEqual(self.log_in("Clawdia", "forgotten-1"), (0, account))

        # The answer is the same for an address that no account has, which gets no mail.
        known = self.post("SendRecoveryMail", {"titleId": TITLE, "email": "clawdia@zentrox.test"})
        unknown = self.post("SendRecoveryMail", {"titleId": TITLE, "email": "nobody@zentrox.test"})
        self.assertEqual(known, (200, {}))
        self.assertEqual(unknown, known)

        envelope = self.sink.wait(1)
        self.assertEqual(envelope.rcpt_tos, ["clawdia@zentrox.test"])
        self.assertEqual(envelope.mail_from, "no-reply@zentrox.test")
        mail = email.message_from_bytes(envelope.content, policy=email.policy.default)
        self.assertEqual(mail["Subject"], TEXTS["MAIL_SUBJECT"]["ja"])
        text = mail.get_content().replace("\r\n", "\n")
        link = re.search(r"http://\S+", text).group(0)
        self.assertEqual(text, TEXTS["MAIL_BODY"]["ja"].replace("{link}", link))
        self.assertRegex(link, re.escape(self.url) + r"/reset-password\?token=[0-9a-f]{64}&lang=ja$")

        # The page, in the player's language: two different passwords are refused, then one set twice is taken.
        self.browser.open(link)
        self.assertIn('<html lang="ja">', self.browser.html())
        self.assertIn(TEXTS["PAGE_TITLE"]["ja"], self.browser.html("h1"))
        self.browser.type_into("#password", "remembered-2")
        self.browser.type_into("#repeat", "remembered-3")
        self.browser.click("#submit")
        self.browser.wait_for_load()
        self.assertIn(TEXTS["MISMATCH"]["ja"], self.browser.html("#problem"))
        self.browser.type_into("#password", "remembered-2")
        self.browser.type_into("#repeat", "remembered-2")
        self.browser.click("#submit")
        self.browser.wait_for_load()
        self.assertIn(TEXTS["DONE"]["ja"], self.browser.html("#notice"))

        # The game's client logs in with the new password and not with the old; the device's session and its remember
        # token have ended.
        self.assertEqual(self.log_in("Clawdia", "forgotten-1"), (1, "InvalidCredentials"))
        self.assertEqual(self.log_in("Clawdia", "remembered-2"), (0, account))
        self.assertEqual(self.post("GetAccountInfo", {}, session)[0], 401)
        self.assertEqual(self.post("LoginWithRememberToken", {"titleId": TITLE,
                                                              "rememberToken": remembered["rememberToken"]})[0], 401)

        # The link has been spent.
        self.browser.open(link)
        self.assertIn(TEXTS["EXPIRED"]["ja"], self.browser.html("#notice"))
        self.assertEqual(len(self.sink.mails), 1, "the unknown address got a mail")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
