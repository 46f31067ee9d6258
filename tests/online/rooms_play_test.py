"""Plays the rooms of online versus that wait for a rival, that only followers see, and that stay in their region, with
real game processes through one zentrox-server on loopback. The arguments are the game and the server."""

import socket
import sys
import time
import unittest

from server_fixture import SCRIPTS, GameTest, free_port, silent_service, start_server

GAME, SERVER = sys.argv.pop(1), sys.argv.pop(1)


class Rooms(GameTest):
    server_program = SERVER
    game_program = GAME

    def one_after_the_other(self, host_script, guest_script, mark):
        """Starts the guest only once the host's log shows `mark`."""
        host = self.start(host_script)
        self.wait_for(host, mark)
        guest = self.start(guest_script)
        self.finish([host_script, guest_script], [host, guest])

    def wait_elsewhere(self, host_script, away):
        self.one_after_the_other(host_script, "wait_join.play", away)

    def test_a_host_practising_while_its_room_waits_is_brought_back_to_fight_the_rival_who_joins(self):
        self.wait_elsewhere("wait_host_practise.play", "AddFadeWait:Practice")

    def test_a_host_in_a_lesson_of_the_campaign_while_its_room_waits_is_brought_back_to_fight_the_rival(self):
        self.wait_elsewhere("wait_host_campaign.play", "AddFadeWait:Lesson")

    def test_players_meet_only_in_the_region_that_each_has_chosen(self):
        self.one_after_the_other("region_host.play", "region_join.play", "OnCreatedRoom")

    def test_a_room_for_followers_is_joined_by_a_follower_of_its_host_and_hidden_from_a_stranger(self):
        host = self.start("private_host.play")
        self.wait_for(host, "OnCreatedRoom")
        self.finish(["private_stranger.play"], [self.start("private_stranger.play")])
        host_id = self.account_id("Ridgeback", host)
        follower = self.start("private_join.play",
                              (SCRIPTS / "private_join.play").read_text().replace("HOST_ID", host_id))
        self.finish(["private_host.play", "private_join.play"], [host, follower])

    def test_games_told_only_the_account_server_meet_through_the_relay_that_its_login_names(self):
        server_only = self.through[:2]
        host = self.start("lobby_host_search.play", through=server_only)
        self.wait_for(host, "OnCreatedRoom")
        guest = self.start("lobby_join_search.play", through=server_only)
        self.finish(["lobby_host_search.play", "lobby_join_search.play"], [host, guest])

    def test_a_relay_that_cannot_be_reached_is_named_to_the_player_who_stays_on_the_rules(self):
        # A port that nothing listens on: free when looked at, and no relay of the test's.
        nowhere = ["--relay", f"127.0.0.1:{free_port(socket.SOCK_DGRAM)}"]
        self.finish(["relay_unreachable.play"], [self.start("relay_unreachable.play", through=[*self.through[:2], *nowhere])])

    def test_a_wait_given_up_for_an_account_service_that_never_answers_is_not_followed_by_its_failure(self):
        quiet = ["--server", silent_service(self), "--relay", self.through[3]]
        self.finish(["silent_sign_in.play"], [self.start("silent_sign_in.play", through=quiet)])

    def test_a_relay_that_stops_while_the_list_is_shown_is_named_on_the_list_and_again_on_a_new_search(self):
        # A relay of its own over the same accounts, so that it can stop while the account service stays.
        relay, relay_through = start_server(SERVER, self.folder.name, 2)
        self.addCleanup(relay.wait)
        self.addCleanup(relay.terminate)
        game = self.start("relay_lost_list.play", through=[*self.through[:2], *relay_through[2:]])
        self.wait_for(game, "OnRoomListUpdate")
        relay.terminate()
        self.finish(["relay_lost_list.play"], [game])

    def test_a_relay_that_stops_during_a_duel_ends_it_for_both_with_a_word_that_their_link_to_it_went(self):
        relay, relay_through = start_server(SERVER, self.folder.name, 2)
        self.addCleanup(relay.wait)
        self.addCleanup(relay.terminate)
        through = [*self.through[:2], *relay_through[2:]]
        host = self.start("relay_lost_host.play", through=through)
        self.wait_for(host, "OnCreatedRoom")
        guest = self.start("relay_lost_join.play", through=through)
        self.wait_for(host, "RecvBattleReady")
        time.sleep(5)  # into the fight, past its go sign
        relay.terminate()
        self.finish(["relay_lost_host.play", "relay_lost_join.play"], [host, guest])


if __name__ == "__main__":
    unittest.main()
