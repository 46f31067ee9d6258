"""Plays the online lobby with real game processes, driven by the scripts of tests/play/online/, through one
zentrox-server on loopback. The arguments are the game and the server."""

import os
import pathlib
import socket
import subprocess
import sys
import tempfile
import time
import unittest

GAME, SERVER = sys.argv.pop(1), sys.argv.pop(1)
SCRIPTS = pathlib.Path(__file__).resolve().parents[1] / "play" / "online"


def free_port(kind):
    with socket.socket(socket.AF_INET, kind) as probe:
        probe.bind(("127.0.0.1", 0))
        return str(probe.getsockname()[1])


class Lobby(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        os.chmod(self.folder.name, 0o777)
        http, udp = free_port(socket.SOCK_STREAM), free_port(socket.SOCK_DGRAM)
        as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if os.getuid() == 0 else []
        self.server = subprocess.Popen(
            [*as_user, SERVER, "--listen", f"127.0.0.1:{http}", "--relay-port", udp, "--threads", "2",
             "--database", f"sqlite:{self.folder.name}/accounts.db",
             "--content", str(pathlib.Path(SERVER).resolve().parent / "data/server")],
            stdout=subprocess.DEVNULL)
        time.sleep(1)
        self.through = ["--server", f"http://127.0.0.1:{http}", "--relay", f"127.0.0.1:{udp}"]

    def tearDown(self):
        self.server.terminate()
        self.server.wait()
        self.folder.cleanup()

    def play(self, *scripts, apart=0):
        """Runs one game for each script, started `apart` seconds one after the other, and fails with the log of any
        that fails."""
        games = []
        for number, script in enumerate(scripts):
            time.sleep(apart if number else 0)
            data = pathlib.Path(self.folder.name) / f"game{number}"
            data.mkdir()
            games.append(subprocess.Popen(
                [GAME, "--headless", "--seed", "1", "--data-dir", str(data), "--script", str(SCRIPTS / script),
                 *self.through], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True))
        for script, game in zip(scripts, games):
            output, _ = game.communicate(timeout=600)
            self.assertEqual(game.returncode, 0, f"{script}:\n{output[-3000:]}")

    def test_a_duel_is_played_to_its_end_again_after_a_rematch_and_after_a_refusal_in_a_new_room(self):
        self.play("lobby_host.play", "lobby_join.play")

    def test_a_room_with_a_code_turns_a_wrong_one_away_and_takes_the_right_one(self):
        self.play("lobby_host_code.play", "lobby_join_code.play")

    def test_a_full_room_leaves_the_list_of_a_player_and_reaches_that_of_a_watcher_both_waiting_before_it_filled(self):
        # Games loading at once slow the menus past what the scripts wait for.
        self.play("lobby_search_full.play", "lobby_watch.play", "lobby_host_watched.play", "lobby_join_watched.play",
                  apart=5)


if __name__ == "__main__":
    unittest.main()
