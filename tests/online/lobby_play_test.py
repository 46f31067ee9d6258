"""Plays the online lobby with real game processes, driven by the scripts of tests/play/online/, through one
zentrox-server on loopback. The arguments are the game and the server."""

import pathlib
import sqlite3
import subprocess
import sys
import time
import unittest

from server_fixture import ServerTest

GAME, SERVER = sys.argv.pop(1), sys.argv.pop(1)
SCRIPTS = pathlib.Path(__file__).resolve().parents[1] / "play" / "online"


class Lobby(ServerTest):
    server_program = SERVER

    def start(self, script, text=None):
        """Starts a game on a script of tests/play/online/, or on `text` under that script's name."""
        data = pathlib.Path(self.folder.name) / f"game{len(list(pathlib.Path(self.folder.name).glob('game*')))}"
        data.mkdir()
        path = SCRIPTS / script
        if text is not None:
            path = data / script
            path.write_text(text)
        return subprocess.Popen(
            [GAME, "--headless", "--seed", "1", "--data-dir", str(data), "--script", str(path), *self.through],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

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

    def play(self, *scripts, apart=0):
        """Runs one game for each script, started `apart` seconds one after the other, and fails with the log of any
        that fails."""
        games = []
        for number, script in enumerate(scripts):
            time.sleep(apart if number else 0)
            games.append(self.start(script))
        self.finish(scripts, games)

    def finish(self, scripts, games):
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

    def test_a_search_for_tag_matches_passes_over_a_duel_and_one_for_duels_finds_and_joins_it(self):
        self.play("lobby_host_search.play", "lobby_join_search.play", apart=5)

    def test_a_followed_host_is_found_by_id_shown_in_its_room_and_joined_from_the_follow_list(self):
        host = self.start("follow_host.play")
        host_id = self.account_id("Ridgeback", host)
        follower = self.start("follow_join.play", (SCRIPTS / "follow_join.play").read_text().replace("HOST_ID", host_id))
        self.finish(["follow_host.play", "follow_join.play"], [host, follower])


if __name__ == "__main__":
    unittest.main()
