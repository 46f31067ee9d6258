"""Plays ranked matches with real game processes through one zentrox-server on loopback, driven by the rank scripts of
tests/play/online/. The scores are stored in the service's database before the games that play start. The arguments
are the game and the server."""

import pathlib
import re
import sqlite3
import subprocess
import sys
import threading
import time
import unittest

from server_fixture import ServerTest

GAME, SERVER = sys.argv.pop(1), sys.argv.pop(1)
SCRIPTS = pathlib.Path(__file__).resolve().parents[1] / "play" / "online"


class Ranked(ServerTest):
    server_program = SERVER

    def game(self, script, name, **words):
        """Starts the game of the player `name` on a rank script, with the script's capital words replaced; the same
        player keeps its data folder."""
        data = pathlib.Path(self.folder.name) / name
        data.mkdir(exist_ok=True)
        text = (SCRIPTS / script).read_text()
        for word, value in sorted({"NAME": name, **words}.items(), key=lambda item: -len(item[0])):
            text = text.replace(word, str(value))
        path = data / script
        path.write_text(text)
        game = subprocess.Popen(
            [GAME, "--headless", "--seed", "1", "--data-dir", str(data), "--script", str(path), *self.through],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        game.log = data / "zentrox.log"
        self.games.append(game)
        return game

    def hosting(self, game, within=300):
        """Waits until `game` has made the search's room, so that the player who looks next finds it there rather
        than making one too: a fixed pause is too short on a busy machine."""
        deadline = time.monotonic() + within
        while time.monotonic() < deadline and game.poll() is None:
            if game.log.exists() and "OnCreatedRoom" in game.log.read_text(errors="replace"):
                return
            time.sleep(0.2)
        self.fail("the first player never made the search's room")

    def finish(self, *games):
        outputs = []
        for game in games:
            output, _ = game.communicate(timeout=900)
            self.assertEqual(game.returncode, 0, output[-3000:])
            outputs.append(output)
        return outputs

    def database(self):
        database = sqlite3.connect(f"{self.folder.name}/accounts.db", timeout=10)
        self.addCleanup(database.close)
        return database

    def stored_score(self, name):
        row = self.database().execute(
            "SELECT s.value FROM statistics s JOIN accounts a ON a.id = s.account_id "
            "WHERE a.display_name = ? AND s.name = 'RANKMATCH'", (name,)).fetchone()
        return row[0] if row else None

    def sign_up(self, *players):
        """Makes the accounts of the players, each a name and a stored rank score."""
        self.finish(*(self.game("rank_sign_up.play", name) for name, _ in players))
        with self.database() as database:
            for name, score in players:
                (account,) = database.execute("SELECT id FROM accounts WHERE display_name = ?", (name,)).fetchone()
                database.execute(
                    "INSERT INTO statistics (account_id, name, version, value, updated) VALUES (?, 'RANKMATCH', 1, ?, ?)",
                    (account, score, int(time.time())))

    def play_ranked(self, winner, winner_score, loser, loser_score, winner_script="rank_win.play"):
        """Signs both players up, stores their scores, and plays one ranked match: the winner looks first, the loser
        once the winner waits in its room. Gives the rank filter that each game searched with."""
        self.sign_up((winner, winner_score), (loser, loser_score))
        first = self.game(winner_script, winner)
        self.hosting(first)
        second = self.game("rank_lose.play", loser)
        outputs = self.finish(first, second)
        filters = [re.search(r"StartAuto:(.*)", output).group(1).strip() for output in outputs]
        won, lost = self.stored_score(winner), self.stored_score(loser)
        self.assertGreater(won, winner_score)
        self.assertLess(lost, loser_score)
        # Both results are on the board, which shows tenfold points.
        self.finish(self.game("rank_board.play", winner, OPPONENT_SCORE=lost * 10, OWN_SCORE=won * 10))
        return filters

    def test_two_close_scores_meet_in_the_first_window(self):
        filters = self.play_ranked("Pearlfin", 1500, "Mudskip", 1800)
        # Both look within 5000 of their own score, and each finds the other there.
        self.assertEqual(filters, ["C1 = 3 AND C0 BETWEEN 0 AND 6500;C1 = 3", "C1 = 3 AND C0 BETWEEN 0 AND 6800;C1 = 3"])

    def test_two_far_apart_meet_once_the_search_has_widened_to_any_score(self):
        filters = self.play_ranked("Pearlfin", 1000, "Gravelback", 9000)
        # The second's window, 4000 to 14000, leaves the first's room out: only the last condition takes it.
        self.assertEqual(filters[1], "C1 = 3 AND C0 BETWEEN 4000 AND 14000;C1 = 3")

    def test_a_loser_whose_rival_quits_on_winning_is_offered_to_follow_it_all_the_same(self):
        # The rival's leaving reaches the loser on its result, before the page that makes the offer is there.
        self.play_ranked("Pearlfin", 1500, "Mudskip", 1800, winner_script="rank_win_leave.play")

    def test_a_match_left_by_killing_the_game_is_shown_as_a_loss_at_the_next_visit(self):
        self.sign_up(("Pearlfin", 1500), ("Mudskip", 1800))
        first = self.game("rank_win.play", "Pearlfin")
        self.hosting(first)
        second = self.game("rank_left_alone.play", "Mudskip")
        # Killed a few seconds into the fight, which leaves the match under way on the service.
        watchdog = threading.Timer(300, first.kill)
        watchdog.start()
        for line in first.stdout:
            if "RecvBattleReady" in line:
                break
        watchdog.cancel()
        time.sleep(3)
        first.kill()
        first.communicate()
        self.finish(second)
        self.assertEqual(self.stored_score("Pearlfin"), 1500)
        # A loss against 1800 from 1500 costs 4 points; the screen shows tenfold points.
        shot = pathlib.Path(self.folder.name) / "abandoned.png"
        self.finish(self.game("rank_abandoned.play", "Pearlfin", OLD_SCORE=15000, NEW_SCORE=14960, SHOT=shot))
        self.assertEqual(self.stored_score("Pearlfin"), 1496)
        self.assertTrue(shot.exists())


if __name__ == "__main__":
    unittest.main()
