"""What the tests that play online through real game processes share: a zentrox-server of their own on loopback, over a
fresh SQLite file, run as nobody when the tests run as root, and games driven by the scripts of tests/play/online/."""

import os
import pathlib
import sqlite3
import socket
import subprocess
import tempfile
import threading
import time
import unittest

SCRIPTS = pathlib.Path(__file__).resolve().parents[1] / "play" / "online"


def free_port(kind):
    with socket.socket(socket.AF_INET, kind) as probe:
        probe.bind(("127.0.0.1", 0))
        return str(probe.getsockname()[1])


def start_server(program, folder, threads=None, content=None):
    """Starts `program` on loopback over a fresh SQLite file in `folder`, and returns it once it takes connections,
    with the games' options for it. `content` replaces the server's own content folder."""
    http, udp = free_port(socket.SOCK_STREAM), free_port(socket.SOCK_DGRAM)
    as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if os.getuid() == 0 else []
    server = subprocess.Popen(
        [*as_user, str(program), "--listen", f"127.0.0.1:{http}", "--relay-port", udp,
         *(["--threads", str(threads)] if threads else []),
         "--database", f"sqlite:{folder}/accounts.db",
         "--content", str(content or pathlib.Path(program).resolve().parent / "data/server")],
        stdout=subprocess.DEVNULL)
    # The games sign in at once, so the server must be taking connections first.
    deadline = time.monotonic() + 20
    while True:
        try:
            socket.create_connection(("127.0.0.1", int(http)), timeout=1).close()
            return server, ["--server", f"http://127.0.0.1:{http}", "--relay", f"127.0.0.1:{udp}"]
        except OSError:
            if time.monotonic() > deadline or server.poll() is not None:
                server.kill()
                server.wait()
                raise RuntimeError("the server did not start")
            time.sleep(0.2)


def silent_service(test):
    """The address of an account service that takes every connection and holds it without a word until `test` ends,
    as "http://127.0.0.1:PORT"."""
    silent = socket.create_server(("127.0.0.1", 0))
    held = []

    def hold():
        try:
            while True:
                held.append(silent.accept()[0])
        except OSError:
            pass

    threading.Thread(target=hold, daemon=True).start()
    test.addCleanup(lambda: [connection.close() for connection in held])
    test.addCleanup(silent.close)
    return f"http://127.0.0.1:{silent.getsockname()[1]}"


def pass_the_lessons(game, data):
    """Makes a new save in `data` whose lessons are behind it, as a player's who has just finished them."""
    subprocess.run([game, "--headless", "--seed", "1", "--data-dir", str(data), "--first-scene", "selector_home",
                    "--script", str(SCRIPTS.parent / "restart" / "new_save.play")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT, timeout=300)
    prefs = data / "PlayerPrefs.txt"
    text = prefs.read_text()
    # The ring's lessons all marked won, and its progress past them.
    passed = text.replace("STAGE_RINGC : 0 : System.Int32",
                          "STAGE_RINGC : 127 : System.Int32 ; STAGE_RING : 7 : System.Int32")
    if passed == text:
        raise RuntimeError("the new save has no lessons to pass")
    prefs.write_text(passed)


class ServerTest(unittest.TestCase):
    """Starts `server_program` before each test, and gives the games' options for it in `self.through`. The games in
    `self.games` that a test leaves running are stopped after it."""

    server_program = None
    # A game keeps its connection to the server open, and with it one of the server's threads. Up to five play at once.
    server_threads = 6

    def setUp(self):
        # The games that a test starts, and that a failed test leaves behind.
        self.games = []
        self.folder = tempfile.TemporaryDirectory()
        os.chmod(self.folder.name, 0o777)
        self.server, self.through = start_server(self.server_program, self.folder.name, self.server_threads)

    def tearDown(self):
        for game in self.games:
            if game.poll() is None:
                game.kill()
                game.wait()
        self.server.terminate()
        ended = self.server.wait()
        self.folder.cleanup()
        # The server stops cleanly on SIGTERM, so any other end, such as a sanitizer's report above, fails the test.
        self.assertEqual(ended, 0, "the server did not stop cleanly")


class Output:
    """Reads a game's output as it comes, so that a game that nobody waits for yet never stalls on a full pipe."""

    def __init__(self, game):
        self.lines = []
        self.reader = threading.Thread(target=lambda: self.lines.extend(game.stdout), daemon=True)
        self.reader.start()

    def text(self):
        self.reader.join()
        return "".join(self.lines)


class GameTest(ServerTest):
    """Runs `game_program` on scripts through the server."""

    game_program = None

    def start(self, script, text=None, through=None):
        """Starts a game on a script of tests/play/online/, or on `text` under that script's name, with the options
        `through` in place of the server's own."""
        data = pathlib.Path(self.folder.name) / f"game{len(list(pathlib.Path(self.folder.name).glob('game*')))}"
        data.mkdir()
        path = SCRIPTS / script
        if text is not None:
            path = data / script
            path.write_text(text)
        game = subprocess.Popen(
            [self.game_program, "--headless", "--seed", "1", "--data-dir", str(data), "--script", str(path),
             *(self.through if through is None else through)],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        game.output = Output(game)
        game.log = data / "zentrox.log"
        self.games.append(game)
        return game

    def account_id(self, name, game, within=120):
        """The account id of the player called `name`, once that player has logged in under it."""
        deadline = time.monotonic() + within
        while time.monotonic() < deadline and game.poll() is None:
            with sqlite3.connect(f"file:{self.folder.name}/accounts.db?mode=ro", uri=True) as database:
                row = database.execute("SELECT id FROM accounts WHERE display_name = ?", (name,)).fetchone()
            if row:
                return row[0]
            time.sleep(0.5)
        self.fail(f"{name} never logged in")

    def wait_for(self, game, text, within=300):
        """Waits until the game's log file, which takes every line at once, has a line with `text`."""
        deadline = time.monotonic() + within
        while time.monotonic() < deadline and game.poll() is None:
            if game.log.exists() and text in game.log.read_text(errors="replace"):
                return
            time.sleep(0.2)
        self.fail(f"the game never logged {text!r}:\n{game.output.text()[-3000:] if game.poll() is not None else ''}")

    def play(self, *scripts, apart=0):
        """Runs one game for each script, started `apart` seconds one after the other, and fails with the log of any
        that fails."""
        games = []
        for number, script in enumerate(scripts):
            time.sleep(apart if number else 0)
            games.append(self.start(script))
        self.finish(scripts, games)

    def finish(self, scripts, games):
        """Waits for every game, and fails with the log of any that fails."""
        for script, game in zip(scripts, games):
            game.wait(timeout=600)
            self.assertEqual(game.returncode, 0, f"{script}:\n{game.output.text()[-3000:]}")
