// The online transport against a real relay on loopback, as the session sees it.

#include "online/transport/network_transport_photon.h"

#include <chrono>
#include <thread>

#include <gmock/gmock.h>

#include "engine/scene/scene_object.h"
#include "framework/match/match_rule.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "net/network_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/loopback_relay.h"

namespace zentrox {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

std::string Text(ByteView block) { return {block.begin(), block.end()}; }
// The view points into the caller's string. In Send(Bytes("hello"), ...) the temporary string
// lives until the end of that statement, so a view kept any longer would dangle.
ByteView Bytes(const std::string& text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }

/// A transport of one player, and what it told its session.
struct Side {
    // The credentials callback holds its own copy of the user name, because it outlives the
    // constructor's argument. The nickname is the name with an N before it, which is why the tests
    // look for "Nhost".
    explicit Side(const std::string& address, const std::string& user)
        : transport(address, [user] {
              return RelayCredentials{.userId = user, .token = "live-" + user, .nickname = "N" + user};
          }) {
        // The callbacks keep this pointer, so a Side must never move once it is made; the fixture
        // holds each one by unique_ptr for that reason.
        TransportCallbacks& callbacks = transport.callbacks();
        callbacks.acceptCallback = [this](int index) { heard.push_back(Format("{0} came", index)); };
        callbacks.receivedCallback = [this](int index, ByteView block) {
            // The index comes first, then the block as text: "hello" from index 1 is written as
            // "1:hello".
            heard.push_back(Format("{0}:{1}", index, Text(block)));
        };
        callbacks.disconnectCallback = [this](int index, eDisconnectReason reason) {
            heard.push_back(Format("{0} left {1}", index, reason));
        };
        transport.SetInfraActive(true);
    }

    // Compares whole lines, and no line is ever taken out. Once a line was heard this stays true,
    // so a test that waits for the same line a second time has to count it.
    bool Heard(const std::string& line) const { return std::ranges::find(heard, line) != heard.end(); }

    NetworkTransportPhoton transport;
    // What the transport told unasked: arrivals, data and departures, in the order they came.
    std::vector<std::string> heard;
    // Answers to what the test asked for, such as "host yes" from Result or "listed" from a room
    // list.
    std::vector<std::string> results;
};

class PhotonTransport : public EngineTest {
protected:
    PhotonTransport() {
        // Each case follows nobody at first, whatever ran before it in this process.
        PlayerPrefsWrapper::DeleteKey(NetworkTransportPhoton::friendKey);
        // The component that the callbacks of these tests are tied to; a BehaviorAction takes it
        // beside the function.
        owner = SceneObject::Create("Lobby")->transform();
    }

    // Ends the transports while the relay they talk to and the owner of their callbacks still
    // exist.
    ~PhotonTransport() override { sides.clear(); }

    // The reference stays good when more sides are added, since the vector moves only the
    // pointers.
    Side& Add(const std::string& user) { return *sides.emplace_back(std::make_unique<Side>(relay.address(), user)); }

    /// Writes the results of an operation down on its side.
    BehaviorAction<bool> Result(Side& side, const std::string& what) {
        return {[&side, what](bool success) { side.results.push_back(what + (success ? " yes" : " no")); }, owner};
    }

    // Updates every side about once a millisecond until the condition holds, and gives false when
    // the time is up. The tests call Update nowhere else, so a transport makes no progress between
    // two waits. The condition is looked at only after an update and may do work of its own, such
    // as serving a client that is not among the sides.
    [[nodiscard]] bool Until(const std::function<bool()>& condition, uint32_t milliseconds = 5000) {
        const auto limit = std::chrono::milliseconds(milliseconds);
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            for (auto& side : sides) {
                side->transport.Update();
            }
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // Opens a public room as the user "host" and returns once the relay has let it in. Its checks
    // are EXPECT, because ASSERT returns without a value and cannot be used in a function that
    // returns one.
    Side& Host(const std::string& password = {}) {
        Side& host = Add("host");
        host.transport.StartHost("Room", Result(host, "host"), password, true);
        EXPECT_TRUE(Until([&] { return host.transport.client().inRoom(); }));
        return host;
    }

    /// Lists the rooms and joins the first.
    Side& Join(const std::string& user) {
        Side& side = Add(user);
        // The callback may run again whenever the list changes, so "listed" can stand more than
        // once among the results.
        side.transport.GetMatches({[&side](const MatchList&) { side.results.push_back("listed"); }, owner}, false);
        EXPECT_TRUE(Until([&] { return !side.results.empty(); }));
        // The 0 is a place in the list just received, which is why the wait for the list has to
        // come first.
        side.transport.StartClient(0, Result(side, "join"));
        EXPECT_TRUE(Until([&] { return side.transport.isConnected(); }));
        return side;
    }

    // Declared before the sides, so it is destroyed after them.
    LoopbackRelay relay;
    Ref<Component> owner;
    std::vector<std::unique_ptr<Side>> sides;
};

// Actor numbers only rise, while indices are used again. Host, first and second are actors 1, 2
// and 3 under the indices 0, 1 and 2, so "actor minus one" would seem right until someone leaves.
// The newcomer is actor 4, for whom that sum gives 3 instead of the index 1 that the host gave it.
TEST_F(PhotonTransport, DataCarryTheIndexTheHostAcceptedItsSenderUnderAfterALeaveAndAJoin) {
    Side& host = Host();
    EXPECT_THAT(host.results, ElementsAre("host yes"));
    Side& first = Join("first");
    Side& second = Join("second");
    ASSERT_TRUE(Until([&] { return host.Heard("1 came") && host.Heard("2 came"); }));

    first.transport.Dispose();
    // Checked without a wait: Dispose tells its own side before it returns.
    EXPECT_THAT(first.heard, ElementsAre("0 left SelfLeftRoom"));
    ASSERT_TRUE(Until([&] { return host.Heard("1 left OpponentLeftRoom"); }));

    // The newcomer holds actor number 4, and is accepted under the free index 1.
    Side& third = Join("third");
    // The first player's "1 came" is still in the list, so only a second one shows the newcomer.
    ASSERT_TRUE(Until([&] { return std::ranges::count(host.heard, "1 came") == 2; }));
    ASSERT_TRUE(Until([&] { return third.transport.client().room()->localActor == 4; }));
    // Sent without an index, the block reaches the host and the other guest alike. Both must name
    // the sender 1, so the guests have to go by the host's numbering too.
    third.transport.Send(Bytes("hello"), eNetworkChannels::Reliable);
    ASSERT_TRUE(Until([&] { return host.Heard("1:hello") && second.Heard("1:hello"); }));

    // The host reaches the newcomer by that index, and an index nobody holds reaches nobody.
    host.transport.Send(1, Bytes("to one"), eNetworkChannels::Reliable);
    // Sending to an index without a player still returns true. The 3 is also what the newcomer
    // would have if its index were worked out from its actor number.
    EXPECT_TRUE(host.transport.Send(3, Bytes("to none"), eNetworkChannels::Reliable));
    ASSERT_TRUE(Until([&] { return third.Heard("0:to one"); }));
    EXPECT_FALSE(second.Heard("0:to one"));
    EXPECT_FALSE(second.Heard("0:to none") || third.Heard("0:to none"));
}

TEST_F(PhotonTransport, ThePasswordStaysOnTheRelayAndIsCheckedOnEveryJoin) {
    Host("sesame");
    Side& guest = Add("guest");
    // Holds no value until the first answer, so an empty list can be told from no list yet.
    MatchList listed;
    guest.transport.GetMatches({[&](const MatchList& list) { listed = list; }, owner}, false);
    ASSERT_TRUE(Until([&] { return listed.has_value(); }));
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->at(0).displayName, "Room");
    EXPECT_TRUE(listed->at(0).hasPassword);
    // The listing tells that a password is needed, but its password field stays empty.
    EXPECT_EQ(listed->at(0).password, "");

    // StartClient has no argument for the password; it is handed over in this static.
    NetworkManager::joinPassword = "wrong";
    guest.transport.StartClient(0, Result(guest, "join"));
    ASSERT_TRUE(Until([&] { return !guest.results.empty(); }));
    EXPECT_THAT(guest.results, ElementsAre("join no"));

    // Joining by the room's name, as a followed user's room is joined, asks for it too.
    MatchUser followed;
    // Only the room's id is filled in. This overload needs no place in a list.
    followed.lobbyId = listed->at(0).lobbyId;
    guest.transport.StartClient(followed, Result(guest, "follow"));
    ASSERT_TRUE(Until([&] { return guest.results.size() == 2; }));
    EXPECT_EQ(guest.results.back(), "follow no");

    NetworkManager::joinPassword = "sesame";
    // The same request as the refused one; only the static has changed.
    guest.transport.StartClient(followed, Result(guest, "follow"));
    ASSERT_TRUE(Until([&] { return guest.results.size() == 3; }));
    EXPECT_EQ(guest.results.back(), "follow yes");
    // The static outlives the test, and a password left in it would reach the joins of later
    // tests.
    NetworkManager::joinPassword.clear();
}

TEST_F(PhotonTransport, APrivateRoomIsListedOnlyToFollowersOfItsHost) {
    Side& host = Add("host");
    // The last argument makes the room public or not; false gives it the visibility Friend.
    host.transport.StartHost("Friends", Result(host, "host"), "", false);
    ASSERT_TRUE(Until([&] { return host.transport.client().inRoom(); }));
    EXPECT_EQ(host.transport.matchVisibility(), eVisibilty::Friend);

    Side& stranger = Add("stranger");
    MatchList seen;
    stranger.transport.GetMatches({[&](const MatchList& list) { seen = list; }, owner}, false);
    ASSERT_TRUE(Until([&] { return seen.has_value(); }));
    // The stranger does get an answer, and it is an empty list: the room is hidden and the search
    // has not failed.
    EXPECT_TRUE(seen->empty());

    // Following goes by the user id "host"; "Nhost" is the nickname kept beside it.
    stranger.transport.AddFriends({{"host", "Nhost"}});
    // Without the reset the wait below would end at once on the earlier, empty list.
    seen.reset();
    stranger.transport.GetMatches({[&](const MatchList& list) { seen = list; }, owner}, false);
    ASSERT_TRUE(Until([&] { return seen.has_value(); }));
    ASSERT_EQ(seen->size(), 1u);
    EXPECT_EQ(seen->at(0).displayName, "Friends");
}

TEST_F(PhotonTransport, TheRegionOfTheLastLoginStaysOnceAFetchOfTheFollowedPlayersHasEndedItsLink) {
    Host();
    Side& follower = Add("follower");
    // The brackets hold the region that the relay named at login, so they are empty before the
    // first one.
    EXPECT_EQ(follower.transport.cloudRegion(), "Auto()") << "before the relay was first reached";
    follower.transport.AddFriends({{"host", "Nhost"}});
    MatchList seen;
    follower.transport.GetFriends({[&](const MatchList& list) { seen = list; }, owner});
    ASSERT_TRUE(Until([&] { return seen.has_value(); }));
    ASSERT_EQ(seen->size(), 1u);
    // InRoom means a room that the asker is not in; someone in the asker's own room is SameRoom.
    EXPECT_EQ(seen->at(0).state, eNetworkUserState::InRoom);
    ASSERT_TRUE(Until([&] { return !follower.transport.client().isConnected(); })) << "the fetch ends its link";
    // Read after the link has closed, so the region must have been kept from the login and not
    // asked of a live connection.
    EXPECT_EQ(follower.transport.cloudRegion(), "Auto(eu)");
}

TEST_F(PhotonTransport, ASearcherInTheLobbyHearsOfEveryRoomThatOpensAfterItsFirstList) {
    Side& searcher = Add("searcher");
    std::vector<size_t> counts;
    // The 99 marks an answer without a list, so that a lost search is not taken for a list of 0
    // rooms.
    searcher.transport.GetMatches({[&](const MatchList& list) { counts.push_back(list ? list->size() : 99); }, owner},
                                  false);
    ASSERT_TRUE(Until([&] { return !counts.empty(); }));
    EXPECT_EQ(counts.front(), 0u);

    Host();
    // No second GetMatches is made: the first one's callback is called again when the lobby
    // changes.
    ASSERT_TRUE(Until([&] { return counts.back() == 1; })) << counts.size();
}

TEST_F(PhotonTransport, HostingWithAnEmptyNameFromTheLobbyAnswers) {
    Side& side = Add("host");
    side.transport.GetMatches({[&](const MatchList&) { side.results.push_back("listed"); }, owner}, false);
    // Waits for the lobby and not for the list, so the room is asked for while the search is still
    // on.
    ASSERT_TRUE(Until([&] { return side.transport.client().inLobby(); }));
    side.transport.StartHost("", Result(side, "host"), "", true);
    // Two entries are needed, the list's answer and the room's, and the room's must be the last.
    ASSERT_TRUE(Until([&] { return side.results.size() >= 2; }));
    EXPECT_EQ(side.results.back(), "host yes");
    EXPECT_TRUE(side.transport.isHost());
}

TEST_F(PhotonTransport, RoomsWhoseFilterValuesAreNoIntegersAreSkipped) {
    // Rooms that other software made.
    struct Maker : RelayListener {
        void OnJoinedRoom() override { joined = true; }
        bool joined = false;
    };
    // Each client keeps a reference to its listener. The makers are therefore declared first, to
    // be destroyed last, and held by pointer, so that they stay in place as the vector grows.
    std::vector<std::unique_ptr<Maker>> makers;
    std::vector<std::unique_ptr<RelayClient>> clients;
    // Only the value under the filter key "0" matters here: "duel" cannot be read as an integer
    // and "1" can. The part of a room's name from the @ on is not shown, so "fine@0000:0" is
    // listed as "fine".
    for (const auto& [name, rule] : {std::pair{"odd@0000:0", "duel"}, std::pair{"fine@0000:0", "1"}}) {
        makers.push_back(std::make_unique<Maker>());
        clients.push_back(std::make_unique<RelayClient>(*makers.back()));
        RelayClient& client = *clients.back();
        const std::string user = std::string("maker-") + name;
        // A bare relay client is used because it can set any properties. It logs in with the
        // transport's own game version, so that a room missing from the list can only be missing
        // for its filter value.
        ASSERT_TRUE(client.Connect(
            relay.address(),
            {.userId = user, .token = "live-" + user, .gameVersion = NetworkTransportPhoton::GameVersion()}));
        ASSERT_TRUE(Until([&] {
            // Until updates only the sides, so the condition has to serve this client itself.
            client.Service();
            return client.isConnectedAndReady();
        }));
        client.CreateRoom(name,
                          {.properties = {{"0", std::string(rule)}, {"mode", 0}}, .lobbyProperties = {"0", "mode"}});
        ASSERT_TRUE(Until([&] {
            client.Service();
            return makers.back()->joined;
        }));
    }
    Side& searcher = Add("searcher");
    MatchList listed;
    searcher.transport.GetMatches({[&](const MatchList& list) { listed = list; }, owner}, false);
    ASSERT_TRUE(Until([&] { return listed.has_value(); }));
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->at(0).displayName, "fine");
    // The text "1" under the key "0" arrives as the pair of integers 0 and 1, while "mode" is not
    // among the filters.
    EXPECT_THAT(listed->at(0).m_Filters, ElementsAre(std::pair{0, 1}));
}

TEST_F(PhotonTransport, ARoomIsListedWithTheSeatsOfItsRule) {
    const std::vector<std::pair<eMatchRule, int>> seats{
        {eMatchRule::Vs_Solo, 2}, {eMatchRule::Vs_Tag, 4}, {eMatchRule::Variable, 4}};
    for (const auto& [rule, count] : seats) {
        Side& host = Add(Format("host{0}", rule));
        // Filter 0 carries the rule as a number. StartHost is given no seat count, so the filter
        // has to be set before it for the room to get the seats of its rule.
        host.transport.SetFilter(RoomFilter{{0, ToInt(rule)}});
        host.transport.StartHost(Format("{0}", rule), Result(host, "host"), "", true);
        ASSERT_TRUE(Until([&] { return host.transport.client().inRoom(); }));
    }
    Side& searcher = Add("searcher");
    MatchList listed;
    searcher.transport.GetMatches({[&](const MatchList& list) { listed = list; }, owner}, false);
    // A list may come before all three rooms are in it, so the wait is for the full number.
    ASSERT_TRUE(Until([&] { return listed && listed->size() == seats.size(); }));
    std::vector<std::string> shown;
    for (const MatchInfo& room : *listed) {
        shown.push_back(Format("{0} {1}", room.displayName, room.maxCount));
    }
    // The order of the rooms in a list is not part of the check.
    EXPECT_THAT(shown, testing::UnorderedElementsAre("Vs_Solo 2", "Vs_Tag 4", "Variable 4"));
}

TEST_F(PhotonTransport, TheHostLeavingARoomOfThreeEndsItForBothOthers) {
    Side& host = Host();
    Side& first = Join("first");
    Side& second = Join("second");
    ASSERT_TRUE(Until([&] { return host.Heard("2 came"); }));
    host.transport.Dispose();
    ASSERT_TRUE(
        Until([&] { return first.Heard("0 left OpponentLeftRoom") && second.Heard("0 left OpponentLeftRoom"); }));
    // The host's part is not handed on: the two who remain are in a match that has ended, and
    // neither becomes its host.
    EXPECT_FALSE(first.transport.isHost() || second.transport.isHost());
    // One departure must be told once, though the end of the room could be noticed on more than
    // one path.
    EXPECT_EQ(std::ranges::count(first.heard, "0 left OpponentLeftRoom"), 1);

    // The players met stay to be offered for following, each once.
    std::vector<std::string> met;
    // A met player who is followed would show as "host followed", so the plain names below also
    // prove that neither is. The side itself is not among those it met.
    for (const NetworkUser& user : first.transport.metPlayers()) {
        met.push_back(user.userId + (user.isFriend ? " followed" : ""));
    }
    EXPECT_THAT(met, testing::UnorderedElementsAre("host", "second"));
}

TEST_F(PhotonTransport, AFollowedPlayerMetInTheRoomIsStoredOnceUnderItsNewNameAndNeitherLookedUpNorOffered) {
    // Must be stored before the guest is made. It holds the host twice under old nicknames, and
    // one entry without a user id.
    PlayerPrefsWrapper::SetString(
        NetworkTransportPhoton::friendKey,
        R"({"users": [{"userId": "host", "nickName": "Old"},)"
        R"( {"userId": "host", "nickName": "Older"}, {"userId": "", "nickName": "Nobody"}]})");
    Host();
    Side& guest = Join("guest");
    const std::string stored = PlayerPrefsWrapper::GetString(NetworkTransportPhoton::friendKey);
    // Three entries become one: the double is merged, the entry without an id is dropped, and the
    // nickname is the one the host logged in with.
    EXPECT_EQ(stored, R"({"users":[{"userId":"host","nickName":"Nhost"}]})");

    // The room's other player is listed as followed; the look-up leaves out who sits in this very room.
    std::optional<std::vector<MatchUser>> sameRoom;
    guest.transport.GetSameMatchUsers({[&](const std::vector<MatchUser>& users) { sameRoom = users; }, owner});
    // Checked without a wait, because the players of the own room are known without asking the
    // relay.
    ASSERT_TRUE(sameRoom.has_value());
    ASSERT_EQ(sameRoom->size(), 1u);
    EXPECT_EQ(sameRoom->at(0).user.nickName, "Nhost");
    EXPECT_EQ(sameRoom->at(0).follow, eFollowState::Follow);
    EXPECT_EQ(sameRoom->at(0).state, eNetworkUserState::SameRoom);

    MatchList looked;
    guest.transport.GetFriends({[&](const MatchList& list) { looked = list; }, owner});
    ASSERT_TRUE(Until([&] { return looked.has_value(); }));
    // With its only followed player left out, the look-up answers with an empty list and not with
    // none.
    EXPECT_TRUE(looked->empty());

    // Whom this side followed when they met is never offered.
    ASSERT_EQ(guest.transport.metPlayers().size(), 1u);
    EXPECT_TRUE(guest.transport.metPlayers().front().isFriend);
    // Forgets the players met, so that the offer to follow them is made for one match only.
    guest.transport.DisconnectedPostProcess();
    EXPECT_TRUE(guest.transport.metPlayers().empty());
}

TEST_F(PhotonTransport, ARoomAskedForAsTheRelayGoesIsAnsweredNo) {
    Side& host = Add("host");
    // Logs in first, so that the room is asked for over a link that still looks whole when the
    // relay has stopped.
    host.transport.Login([&host](bool success) { host.results.push_back(success ? "login yes" : "login no"); });
    ASSERT_TRUE(Until([&] { return !host.results.empty(); }));
    relay.Stop();

    host.transport.StartHost("Room", Result(host, "host"), "", true);
    // Nothing tells the client that the relay is gone; it finds out when its own time limit
    // passes. The wait is therefore three times that limit.
    ASSERT_TRUE(Until([&] { return host.results.size() == 2; }, 3 * RelayClient::kTimeoutMilliseconds));
    EXPECT_THAT(host.results, ElementsAre("login yes", "host no"));
    EXPECT_FALSE(host.transport.isHost());
}

TEST_F(PhotonTransport, ARoomAskedForWhileTheListsLinkIsClosingIsMadeOnceItHasClosed) {
    Side& side = Add("host");
    side.transport.GetMatches({[&](const MatchList&) { side.results.push_back("listed"); }, owner}, false);
    ASSERT_TRUE(Until([&] { return !side.results.empty(); }));
    // Leaving the list ends its link, and the player asks for a room before the relay has acknowledged that.
    side.transport.StopGetMatches();
    // No update runs between StopGetMatches and StartHost, so the link is certain to be still
    // closing when the room is asked for. The transport has to keep the request and log in again
    // by itself.
    ASSERT_TRUE(side.transport.isBusy());
    EXPECT_FALSE(side.transport.isConnectedMaster());
    side.transport.StartHost("Room", Result(side, "host"), "", true);
    ASSERT_TRUE(Until([&] { return side.results.size() == 2; }));
    EXPECT_EQ(side.results.back(), "host yes");
    EXPECT_TRUE(side.transport.client().inRoom());
}

TEST_F(PhotonTransport, AListWhoseRelayGoesIsAnsweredNoneSoThatItsScreenSaysSo) {
    Side& searcher = Add("searcher");
    std::vector<std::string> lists;
    searcher.transport.GetMatches(
        {[&](const MatchList& list) { lists.push_back(list ? Format("{0} rooms", list->size()) : "none"); }, owner},
        false);
    ASSERT_TRUE(Until([&] { return !lists.empty(); }));
    relay.Stop();

    ASSERT_TRUE(Until([&] { return lists.size() == 2; }, 3 * RelayClient::kTimeoutMilliseconds));
    EXPECT_THAT(lists, ElementsAre("0 rooms", "none"));

    // A search that cannot log in hears none once, from the login.
    Side& late = Add("late");
    lists.clear();
    late.transport.GetMatches({[&](const MatchList& list) { lists.push_back(list ? "list" : "none"); }, owner}, false);
    ASSERT_TRUE(Until([&] { return !late.transport.client().isConnected(); }, 3 * RelayClient::kTimeoutMilliseconds));
    EXPECT_THAT(lists, ElementsAre("none"));
}

TEST_F(PhotonTransport, TwoRankSearchesMeetInOneRoom) {
    Side& first = Add("first");
    Side& second = Add("second");
    first.transport.StartAuto(Result(first, "auto"));
    ASSERT_TRUE(Until([&] { return first.results.size() == 2; }));
    // The side that made the room hears true twice: made, and joined.
    EXPECT_THAT(first.results, ElementsAre("auto yes", "auto yes"));
    EXPECT_TRUE(first.transport.isHost());

    // Started only once the first side's room stands, so this search has a room to find and need
    // not make its own. That is why it hears true once, for the join alone.
    second.transport.StartAuto(Result(second, "auto"));
    ASSERT_TRUE(Until([&] { return !second.results.empty() && first.Heard("1 came"); }));
    EXPECT_THAT(second.results, ElementsAre("auto yes"));
    EXPECT_FALSE(second.transport.isHost());
    // Both could be in rooms of their own and still have heard yes; the shared name shows that
    // they met.
    EXPECT_EQ(second.transport.client().room()->name, first.transport.client().room()->name);
}

}  // namespace
}  // namespace zentrox
