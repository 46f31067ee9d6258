#!/usr/bin/env python3
"""Fills the room relay with links that never log in, and shows that a player still connects and logs in meanwhile.

Starts a zentrox-server of its own on loopback over a fresh SQLite file (or attacks one given by --http and --relay),
signs a device in for the player's session, and runs bench-relay_strangers once for each attack: 4,095 links from one
address, from 256 addresses, and handshakes left unfinished from 256 addresses. Each prints one line of JSON; the exit
status is 1 when a login of the player failed.

bench/hostile_relay.py [--build build] [--seconds 10] [--http URL --relay HOST:PORT]
"""

import argparse
import json
import os
import pathlib
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = pathlib.Path(__file__).resolve().parents[1]
# What ENet numbers: every slot of the relay's socket.
LINKS = 4095
ATTACKS = [
    ("4,095 links from one address", [str(LINKS), "1"]),
    ("4,095 links from 256 addresses", [str(LINKS), "256"]),
    ("4,095 unfinished handshakes from 256 addresses", [str(LINKS), "256", None, "half-open"]),
]


def free_port(kind):
    with socket.socket(socket.AF_INET, kind) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_server(build, folder):
    http, udp = free_port(socket.SOCK_STREAM), free_port(socket.SOCK_DGRAM)
    as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if os.getuid() == 0 else []
    server = subprocess.Popen(
        [*as_user, str(build / "zentrox-server"), "--listen", f"127.0.0.1:{http}", "--relay-port", str(udp),
         "--database", f"sqlite:{folder}/accounts.db", "--content", str(build / "data/server")],
        stdout=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while True:
        try:
            socket.create_connection(("127.0.0.1", http), timeout=1).close()
            return server, f"http://127.0.0.1:{http}", f"127.0.0.1:{udp}"
        except OSError:
            if time.monotonic() > deadline or server.poll() is not None:
                server.kill()
                raise RuntimeError("the server did not start")
            time.sleep(0.2)


def sign_in(http):
    body = json.dumps({"titleId": "ZNTRX", "deviceId": f"hostile-relay-{os.getpid()}", "createAccount": True})
    request = urllib.request.Request(f"{http}/v1/LoginWithDevice", body.encode(),
                                     {"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=10) as answer:
        login = json.load(answer)
    login = login.get("data", login)
    return login["accountId"], login["sessionToken"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--http", help="an account service to sign the player in at, with --relay")
    parser.add_argument("--relay", help="HOST:PORT of that service's relay")
    options = parser.parse_args()
    build = pathlib.Path(options.build)
    subprocess.run(["ninja", "-C", str(build), "-j3", "zentrox-server", "bench-relay_strangers"], check=True,
                   stdout=subprocess.DEVNULL)

    folder = tempfile.TemporaryDirectory()
    os.chmod(folder.name, 0o777)
    server = None
    http, relay = options.http, options.relay
    if not http or not relay:
        server, http, relay = start_server(build, folder.name)
    failed = False
    try:
        user, token = sign_in(http)
        for name, arguments in ATTACKS:
            arguments = [value if value is not None else str(options.seconds) for value in arguments]
            if len(arguments) < 3:
                arguments.append(str(options.seconds))
            run = subprocess.run([str(build / "bench-relay_strangers"), relay, user, token, *arguments],
                                 stdout=subprocess.PIPE, text=True, timeout=options.seconds + 60)
            figures = json.loads(run.stdout)
            figures["attack"] = name
            print(json.dumps(figures), flush=True)
            failed = failed or run.returncode != 0
    finally:
        if server:
            server.terminate()
            server.wait()
        folder.cleanup()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
