"""Plays the shop's SP purchases and the video for SP through a real game process and a zentrox-server on loopback
whose accounts start with SP. The arguments are the game and the server."""

import json
import os
import pathlib
import shutil
import socket
import sqlite3
import subprocess
import sys
import threading
import unittest

from server_fixture import SCRIPTS, GameTest, Output, pass_the_lessons, start_server

GAME, SERVER = sys.argv.pop(1), sys.argv.pop(1)


def read_message(stream):
    """One HTTP message with a Content-Length from a socket's file, or None once it has closed."""
    head = b""
    while not head.endswith(b"\r\n\r\n"):
        line = stream.readline()
        if not line:
            return None
        head += line
    length = 0
    for line in head.split(b"\r\n"):
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value)
    return head + stream.read(length)


def losing_answers(test, upstream, path, count, delivered=True):
    """The address of a proxy to the account service at `upstream` ("http://HOST:PORT") that passes every request on,
    but ends the connection in place of the first `count` answers to requests for `path`, as a network that drops
    them would; or, unless `delivered`, drops those requests themselves."""
    host, port = upstream.removeprefix("http://").split(":")
    listener = socket.create_server(("127.0.0.1", 0))
    left = [count]

    def serve(client):
        with client, client.makefile("rb") as requests:
            while request := read_message(requests):
                lost = request.split(b" ")[1] == path and left[0] > 0
                if lost and not delivered:
                    return
                with socket.create_connection((host, int(port))) as server, server.makefile("rb") as answers:
                    server.sendall(request)
                    answer = read_message(answers)
                if answer is None:
                    return
                if lost:
                    left[0] -= 1
                    return
                client.sendall(answer)

    def accept():
        try:
            while True:
                threading.Thread(target=serve, args=(listener.accept()[0],), daemon=True).start()
        except OSError:
            pass

    threading.Thread(target=accept, daemon=True).start()
    test.addCleanup(listener.close)
    return f"http://127.0.0.1:{listener.getsockname()[1]}"


class Shop(GameTest):
    server_program = SERVER
    game_program = GAME

    def rich_server(self):
        """A server of the test's own whose accounts start with 1000 SP, and the games' options for it."""
        folder = pathlib.Path(self.folder.name)
        content = folder / "content"
        shutil.copytree(pathlib.Path(SERVER).resolve().parent / "data/server", content)
        title = json.loads((content / "title.data.json").read_text())
        title["startingCurrency"]["SP"] = 1000
        (content / "title.data.json").write_text(json.dumps(title))
        os.chmod(content, 0o755)
        (folder / "rich").mkdir()
        os.chmod(folder / "rich", 0o777)
        server, through = start_server(SERVER, folder / "rich", 2, content)
        self.addCleanup(server.wait)
        self.addCleanup(server.terminate)
        return through

    def play_at_home(self, script, through):
        data = pathlib.Path(self.folder.name) / script.removesuffix(".play")
        data.mkdir()
        pass_the_lessons(GAME, data)
        game = subprocess.Popen(
            [GAME, "--headless", "--seed", "1", "--data-dir", str(data), "--first-scene", "selector_home",
             "--script", str(SCRIPTS / script), *through],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        game.output = Output(game)
        self.games.append(game)
        self.finish([script], [game])

    def test_a_purchase_whose_answer_was_lost_is_bought_again_without_a_second_charge(self):
        through = self.rich_server()
        # The client sends a purchase three times before it gives up: each sale is made, and each answer lost.
        self.play_at_home("shop_lost_answer.play",
                          ["--server", losing_answers(self, through[1], b"/v1/PurchaseItem", 3), *through[2:]])

        with sqlite3.connect(f"file:{self.folder.name}/rich/accounts.db?mode=ro", uri=True) as database:
            self.assertEqual(database.execute("SELECT amount FROM currencies WHERE code = 'SP'").fetchall(), [(900,)])
            self.assertEqual(database.execute("SELECT COUNT(*) FROM items WHERE item_id = 'VoskZwi'").fetchone(), (1,))

    def test_a_video_whose_reward_cannot_be_claimed_says_that_the_service_was_not_reached(self):
        through = self.rich_server()
        self.play_at_home("advert_unclaimed.play", [
            "--server", losing_answers(self, through[1], b"/v1/ClaimAdReward", 10, delivered=False), *through[2:]])


if __name__ == "__main__":
    unittest.main()
