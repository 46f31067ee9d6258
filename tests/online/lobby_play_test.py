"""Plays the online lobby with real game processes, driven by the scripts of tests/play/online/, through one
zentrox-server on loopback. The arguments are the game and the server."""

import sys
import time
import unittest

from server_fixture import SCRIPTS, GameTest

GAME, SERVER = sys.argv.pop(1), sys.argv.pop(1)


class Lobby(GameTest):
    server_program = SERVER
    game_program = GAME

    def test_a_duel_is_played_to_its_end_again_after_a_rematch_and_after_a_refusal_in_a_new_room(self):
        self.play("lobby_host.play", "lobby_join.play")

    def test_a_room_with_a_code_turns_a_wrong_one_away_and_takes_the_right_one(self):
        self.play("lobby_host_code.play", "lobby_join_code.play")

    def test_a_full_room_leaves_the_list_of_a_player_and_reaches_that_of_a_watcher_both_waiting_before_it_filled(self):
        lookers = [self.start("lobby_search_full.play"), self.start("lobby_watch.play")]
        # Both have their lists before the room opens, so that each sees it change.
        for looker in lookers:
            self.wait_for(looker, "OnRoomListUpdate")
        host = self.start("lobby_host_watched.play")
        # Games loading at once slow the menus past what the scripts wait for.
        time.sleep(5)
        self.finish(["lobby_search_full.play", "lobby_watch.play", "lobby_host_watched.play", "lobby_join_watched.play"],
                    [*lookers, host, self.start("lobby_join_watched.play")])

    def test_a_search_for_tag_matches_passes_over_a_duel_and_one_for_duels_finds_and_joins_it(self):
        host = self.start("lobby_host_search.play")
        # The duel is open before the guest looks, so that the search for tag matches has a duel to pass over.
        self.wait_for(host, "OnCreatedRoom")
        self.finish(["lobby_host_search.play", "lobby_join_search.play"], [host, self.start("lobby_join_search.play")])

    def rival(self, name, seated):
        """A tag_rival.play for the guest `name`, who joins once `seated` are in the room."""
        text = (SCRIPTS / "tag_rival.play").read_text().replace("NAME", name).replace("SEATED", str(seated))
        return self.start("tag_rival.play", text)

    def test_four_play_a_tag_match_to_its_end_while_a_fifth_watches_it_and_is_told_the_winners_names(self):
        games = [self.start("tag_host.play")]
        for start in (lambda: self.start("tag_partner.play"), lambda: self.rival("Saltmarsh", 2),
                      lambda: self.rival("Driftwood", 3), lambda: self.start("tag_watch.play")):
            time.sleep(5)
            games.append(start())
        self.finish(["tag_host.play", "tag_partner.play", "tag_rival.play as Saltmarsh", "tag_rival.play as Driftwood",
                     "tag_watch.play"], games)

    def test_the_host_leaving_a_room_of_three_ends_the_match_for_both_others_who_are_offered_to_follow_the_rest(self):
        games = [self.start("leave_host.play")]
        for name, seated, other in (("Tidepool", 1, "Saltmarsh"), ("Saltmarsh", 2, "Tidepool")):
            time.sleep(5)
            text = (SCRIPTS / "leave_join.play").read_text()
            games.append(self.start("leave_join.play", text.replace("NAME", name).replace("SEATED", str(seated))
                                    .replace("OTHER", other)))
        self.finish(["leave_host.play", "leave_join.play as Tidepool", "leave_join.play as Saltmarsh"], games)

    def test_a_followed_host_is_found_by_id_shown_in_its_room_and_joined_from_the_follow_list(self):
        host = self.start("follow_host.play")
        host_id = self.account_id("Ridgeback", host)
        follower = self.start("follow_join.play", (SCRIPTS / "follow_join.play").read_text().replace("HOST_ID", host_id))
        self.finish(["follow_host.play", "follow_join.play"], [host, follower])

    def test_a_followed_hosts_room_with_a_code_asks_for_it_when_joined_from_the_follow_list(self):
        host = self.start("lobby_host_code.play")
        host_id = self.account_id("Ridgeback", host)
        self.wait_for(host, "OnCreatedRoom")
        follower = self.start("follow_join_code.play",
                              (SCRIPTS / "follow_join_code.play").read_text().replace("HOST_ID", host_id))
        self.finish(["lobby_host_code.play", "follow_join_code.play"], [host, follower])


if __name__ == "__main__":
    unittest.main()
