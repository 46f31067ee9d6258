"""What the tests that play online through real game processes share: a zentrox-server of their own on loopback, over a
fresh SQLite file, run as nobody when the tests run as root."""

import os
import pathlib
import socket
import subprocess
import tempfile
import time
import unittest


def free_port(kind):
    with socket.socket(socket.AF_INET, kind) as probe:
        probe.bind(("127.0.0.1", 0))
        return str(probe.getsockname()[1])


class ServerTest(unittest.TestCase):
    """Starts `server_program` before each test, and gives the games' options for it in `self.through`."""

    server_program = None
    # A game keeps its connection to the server open, and with it one of the server's threads. Up to five play at once.
    server_threads = 6

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        os.chmod(self.folder.name, 0o777)
        http, udp = free_port(socket.SOCK_STREAM), free_port(socket.SOCK_DGRAM)
        as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if os.getuid() == 0 else []
        self.server = subprocess.Popen(
            [*as_user, self.server_program, "--listen", f"127.0.0.1:{http}", "--relay-port", udp,
             "--threads", str(self.server_threads),
             "--database", f"sqlite:{self.folder.name}/accounts.db",
             "--content", str(pathlib.Path(self.server_program).resolve().parent / "data/server")],
            stdout=subprocess.DEVNULL)
        # The games sign in at once, so the server must be taking connections first.
        deadline = time.monotonic() + 20
        while True:
            try:
                socket.create_connection(("127.0.0.1", int(http)), timeout=1).close()
                break
            except OSError:
                self.assertLess(time.monotonic(), deadline, "the server did not start")
                time.sleep(0.2)
        self.through = ["--server", f"http://127.0.0.1:{http}", "--relay", f"127.0.0.1:{udp}"]

    def tearDown(self):
        self.server.terminate()
        self.server.wait()
        self.folder.cleanup()
