// What the player reads when the relay turns the game down, in the started game with its network dialog.

#include <optional>
#include <thread>

#include <gmock/gmock.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/ui_inspection.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "net/network_manager.h"
#include "online/transport/network_transport_photon.h"
#include "screens/lobby/ui_dialog_network.h"
#include "tests/support/game_fixture.h"
#include "tests/support/loopback_relay.h"

namespace zentrox {
namespace {

using namespace std::chrono_literals;

/// How a relay is set up to turn the player down, and what the player then does.
struct Refusal {
    const char* what;
    services::relay::RelayOptions relay;
    // Live leaves the answer to LiveTokens, Dead turns each login down, and Down throws out of the
    // check. The last two end in different texts, ONLINE_RELAY_SESSION and ONLINE_RELAY_ACCOUNTS.
    enum class Check { Live, Dead, Down } check = Check::Live;
    enum class Step { Login, Host, JoinGone, JoinClosed } step = Step::Login;
    const char* region = "";
    // A localization key, looked up in the language of the round; the dialog shows what it stands
    // for, never the key.
    const char* expected;   ///< the text that the dialog fills in
    const char* relaySaid;  ///< the relay's own words, which the player never reads
};

// One round is Serve, then Run, then the dialog closed, the transports cleared and the relay
// reset. The started game lives through all rounds of a test, so whatever a round leaves behind is
// met by the next.
class RelayRefusals : public GameTest {
protected:
    // Lets the transports go while the relay is still there, and removes the region even when a
    // test ends in the middle of a round.
    ~RelayRefusals() override {
        transports.clear();
        PlayerPrefsWrapper::DeleteKey(NetworkTransportPhoton::prefsReagion);
    }

    // Must come before Add, which reads the address from the relay, and before Host or Run, which
    // hand `owner` on with their callbacks.
    void Serve(const Refusal& refusal) {
        relay.emplace(services::relay::RelayServerOptions{.relay = refusal.relay},
                      [check = refusal.check](const std::string& user, const std::string& token) {
                          // An exception is a check that could not be made, as opposed to false,
                          // which is a check that said no.
                          if (check == Refusal::Check::Down) {
                              throw std::runtime_error("the accounts are down");
                          }
                          return check == Refusal::Check::Live && LoopbackRelay::LiveTokens(user, token);
                      });
        owner = SceneObject::Create("Lobby")->transform();
    }

    NetworkTransportPhoton& Add(const std::string& user) {
        // The vector holds pointers, so the reference given back stays good as more are added:
        // JoinClosed still uses its host after adding "player".
        auto& transport = *transports.emplace_back(std::make_unique<NetworkTransportPhoton>(relay->address(), [user] {
            return RelayCredentials{.userId = user, .token = "live-" + user, .nickname = "N" + user};
        }));
        transport.SetInfraActive(true);
        return transport;
    }

    // The transports here are moved on by hand, so waiting for anything from the relay has to go
    // through this and not through a bare RunUntil. The condition is asked after each of them has
    // been updated.
    [[nodiscard]] bool Until(const std::function<bool()>& condition) {
        return RunUntil(
            [&] {
                for (auto& transport : transports) {
                    transport->Update();
                }
                std::this_thread::sleep_for(1ms);
                return condition();
            },
            10);
    }

    /// A room of "host", as the lobby screen hosts one.
    NetworkTransportPhoton& Host() {
        NetworkTransportPhoton& host = Add("host");
        host.StartHost("Room", {[](bool) {}, owner}, "", true);
        // An ASSERT cannot be used in a function that returns a value, so a failed wait still
        // returns the host, and the caller has to look at inRoom() again.
        EXPECT_TRUE(Until([&] { return host.client().inRoom(); }));
        return host;
    }

    /// Runs the refusal's step; answers the result that the screen received.
    std::optional<bool> Run(const Refusal& refusal) {
        // Empty means that no answer has come yet, which the wait below must tell apart from an
        // answer of false.
        std::optional<bool> result;
        const BehaviorAction<bool> answer{[&result](bool success) { result = success; }, owner};
        MatchUser room;
        // A room that nobody hosts on this relay. JoinGone uses it as it is; JoinClosed puts the
        // name of a real room in its place.
        room.lobbyId = "Gone@0000:0";
        switch (refusal.step) {
            case Refusal::Step::Login:
                if (*refusal.region) {
                    // Written before the transport is made and logs in, so that the choice is in
                    // place whenever it is read.
                    PlayerPrefsWrapper::SetString(NetworkTransportPhoton::prefsReagion, refusal.region);
                }
                Add("player").Login([&result](bool success) { result = success; });
                break;
            case Refusal::Step::Host:
                Add("player").StartHost("Room", answer, "", true);
                break;
            case Refusal::Step::JoinGone:
                Add("player").StartClient(room, answer);
                break;
            case Refusal::Step::JoinClosed: {
                NetworkTransportPhoton& host = Host();
                if (!host.client().inRoom()) {
                    // Still empty here, which does not equal false, so the caller's check fails
                    // too instead of reading a room that is not there.
                    return result;
                }
                room.lobbyId = host.client().room()->name;
                host.SetMatchOpened(false);
                // The player joins only once the host itself sees the room closed; asked earlier,
                // the relay might still let the player in.
                EXPECT_TRUE(Until([&] { return !host.client().room()->open; }));
                Add("player").StartClient(room, answer);
                break;
            }
        }
        // The answer and the dialog may come in either order, so both are waited for.
        EXPECT_TRUE(Until([&] { return result.has_value() && UIDialogNetwork::isActive(); })) << refusal.what;
        RunSeconds(0.3f);
        return result;
    }

    std::optional<LoopbackRelay> relay;
    Ref<Component> owner;
    std::vector<std::unique_ptr<NetworkTransportPhoton>> transports;
};

// Each entry names only what differs from a live login that the relay would take. With maxPeers at
// 0 the login itself is refused, while maxRooms at 0 lets the player log in and refuses the room.
// `relaySaid` may be a mere part of the relay's sentence, as it is searched for within the visible
// texts.
const Refusal kRefusals[] = {
    {.what = "a full relay", .relay = {.maxPeers = 0}, .expected = "ONLINE_RELAY_FULL", .relaySaid = "ServerFull"},
    {.what = "a dead session",
     .check = Refusal::Check::Dead,
     .expected = "ONLINE_RELAY_SESSION",
     .relaySaid = "the session is not valid"},
    {.what = "accounts out of reach",
     .check = Refusal::Check::Down,
     .expected = "ONLINE_RELAY_ACCOUNTS",
     .relaySaid = "the accounts cannot be reached"},
    {.what = "a region the relay has not",
     .region = "mars",
     .expected = "ONLINE_RELAY_REGION",
     .relaySaid = "unknown region"},
    {.what = "no room left",
     .relay = {.maxRooms = 0},
     .step = Refusal::Step::Host,
     .expected = "ONLINE_ROOM_LIMIT",
     .relaySaid = "as many rooms"},
    {.what = "a room gone",
     .step = Refusal::Step::JoinGone,
     .expected = "ONLINE_ROOM_GONE",
     .relaySaid = "the room is gone"},
    {.what = "a closed room",
     .step = Refusal::Step::JoinClosed,
     .expected = "ONLINE_ROOM_CLOSED",
     .relaySaid = "takes nobody"},
};

// Seven refusals in two languages make fourteen rounds in one started game.
TEST_F(RelayRefusals, EachRefusalSaysInThePlayersLanguageWhatHappenedAndWhatToDo) {
    for (const AvailableLanguage language : {AvailableLanguage::English, AvailableLanguage::Japanese}) {
        LocalizationData::Entity()->ChangeLanguage(language);
        RunFrames(2);
        for (const Refusal& refusal : kRefusals) {
            SCOPED_TRACE(refusal.what);
            Serve(refusal);
            // Compared with an optional, so both a success and a missing answer fail.
            EXPECT_EQ(Run(refusal), false) << "the screen that asked hears of the failure";
            const std::string explained = Localization::Get(refusal.expected);
            EXPECT_TRUE(IsTextVisible(Format(Localization::Get(LocalizedTextKey::ERROR_NETWORK), explained)))
                << testing::PrintToString(VisibleTexts());
            // Catches a lookup that gives the key itself back, which the visibility check above
            // would let through.
            EXPECT_NE(explained, refusal.expected) << "the text is there in this language";
            EXPECT_THAT(FindTextFaults(), testing::IsEmpty());
            EXPECT_TRUE(std::ranges::none_of(VisibleTexts(), [&](const std::string& text) {
                return text.find(refusal.relaySaid) != text.npos;
            })) << "the relay's own words stay in the log";
            // The dialog has to be gone before the next round: Run waits for an active one, and
            // would take this one for its own.
            UIDialogNetwork::Instance()->Decide();
            RunSeconds(0.3f);
            transports.clear();
            PlayerPrefsWrapper::DeleteKey(NetworkTransportPhoton::prefsReagion);
            relay.reset();
        }
    }
}

// Puts the texts into the dialog directly, without a relay, and so covers seven keys that the
// table above never brings about, such as ONLINE_ROOM_FULL and ONLINE_RELAY_VERSION.
TEST_F(RelayRefusals, EveryRefusalFitsTheDialogInEveryLanguage) {
    for (const AvailableLanguage language : EnumValues<AvailableLanguage>()) {
        LocalizationData::Entity()->ChangeLanguage(language);
        RunFrames(2);
        for (const char* key :
             {"ONLINE_RELAY_FULL", "ONLINE_RELAY_SESSION", "ONLINE_RELAY_VERSION", "ONLINE_RELAY_REGION",
              "ONLINE_RELAY_ACCOUNTS", "ONLINE_RELAY_PASSWORDS", "ONLINE_RELAY_DIRECTORY", "ONLINE_RELAY_REQUEST",
              "ONLINE_ROOM_GONE", "ONLINE_ROOM_FULL", "ONLINE_ROOM_CLOSED", "ONLINE_ROOM_LIMIT",
              "ONLINE_ROOM_NAME_TAKEN", "ONLINE_ROOM_UNREACHABLE"}) {
            const std::string text = Format(Localization::Get(LocalizedTextKey::ERROR_NETWORK), Localization::Get(key));
            UIDialogNetwork::Instance()->PutConfirm(text, {});
            RunSeconds(0.3f);
            EXPECT_TRUE(IsTextVisible(text)) << key << " in " << ToInt(language);
            EXPECT_THAT(FindTextFaults(), testing::IsEmpty()) << key << " in " << ToInt(language);
            UIDialogNetwork::Instance()->Decide();
            RunSeconds(0.3f);
        }
    }
}

}  // namespace
}  // namespace zentrox
