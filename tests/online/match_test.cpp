#include <algorithm>

#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "battle/stage/stage_dictionary.h"
#include "creatures/body/creature_body.h"
#include "engine/input/input_queue.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_inspection.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/startup/initializer.h"
#include "menus/versus/ui_selector.h"
#include "online/account/accounts.h"
#include "online/network_manager_vosk.h"
#include "online/socket/network_transport_socket.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "screens/battle/ui_photo_mode.h"
#include "screens/battle/ui_player_hud.h"
#include "screens/battle/ui_watching_hud.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network.h"
#include "screens/versus/ui_versus_settings.h"
#include "tests/support/peer_group.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr std::array kKinds{eCreatureType::Blue, eCreatureType::Lobster, eCreatureType::Hair, eCreatureType::Mitten};

// These run inside a peer.

NetworkManagerVosk& Session() { return *NetworkManagerVosk::InstanceVosk(); }

UISelector& Selector() { return *Scenes::Find<UISelector>(); }

void Boot() {
    setenv("LC_ALL", "C", true);
    Initializer::OverrideFirstScene("");
    Scenes::LoadNow("boot", LoadMode::Single);
}

void UseSocket(int port) {
    Session().UseTransport(std::make_unique<NetworkTransportSocket>(port, NetworkTransportSocket::kLoopback));
}

bool IsSelecting() { return SceneManager::LevelName() == "selector_vs" && !SceneManager::IsSceneChanging(); }

/// The creatures of the slots, in order.
std::string Choices() {
    std::string choices;
    for (const PlayerInfo& player : PlayerInfos::GetPlayerInfos(eGameMode::Versus)) {
        choices += Format("{0} ", player.creatureType);
    }
    return choices;
}

/// The rounds won by this peer's side and by the other.
std::string Score() { return Format("{0}:{1}", MatchInfos::teamWinCount[0], MatchInfos::teamWinCount[1]); }

void FallOffTheStage() {
    for (const Ref<CreatureBody>& body : BattleManager::Instance()->allMembers()) {
        if (body->isLocal()) {
            body->WarpPosition({0, -200, 0});
        }
    }
}

/// The named parts of the seats, shown, that the arena button lies over.
std::string UnderTheArenaButton(std::initializer_list<const char*> parts) {
    const auto named = [](std::string_view name) {
        std::vector<Rect> rects;
        for (const Ref<UiRect>& rect : Selector().GetComponentsInChildren<UiRect>()) {
            if (rect->object().name() == name) {
                rects.push_back(rect->worldBounds());
            }
        }
        return rects;
    };
    const std::vector<Rect> stage = named("StageButton");
    std::string under;
    for (const char* part : parts) {
        for (const Rect& rect : named(part)) {
            under += Meet(rect, stage.at(0)) ? Format("{0}; ", part) : "";
        }
    }
    return under;
}

std::string PlatesUnderTheArenaButton() { return UnderTheArenaButton({"Creature", "RightHand", "LeftHand"}); }

/// How many locked-in stamps this device shows, and those the arena button lies over.
std::string StampsUnderTheArenaButton() {
    const auto shown = Selector().GetComponentsInChildren<UiRect>();
    const auto stamps =
        std::ranges::count_if(shown, [](const Ref<UiRect>& rect) { return rect->object().name() == "Ready"; });
    return Format("{0} shown; {1}", stamps, UnderTheArenaButton({"Ready"}));
}

/// How many of the selection's hints for a computer's level stand ready to show for a pad or the keyboard.
std::string CpuLevelHints() {
    const std::string label = Localization::Get("VS_CPU_LEVEL");
    const auto texts = Selector().GetComponentsInChildren<Text>(true);
    return std::to_string(std::ranges::count_if(texts, [&label](const Ref<Text>& text) {
        const SceneObject* hint = text->object().parent();
        return text->text() == label && hint && hint->activeSelf();
    }));
}

/// Whole games, from the selection on.
class OnlineMatch : public PeerGroupTest {
protected:
    /// Those beyond the players come to watch.
    void Gather(int players, int spectators = 0) {
        for (int count = 0; count < players + spectators; ++count) {
            peers.emplace_back().Run(&Boot);
        }
        ASSERT_TRUE(RunUntilAll([] { return Initializer::isReady() && !Initializer::isExists(); }));

        const int port = peers[0].Run([players] {
            UseSocket(0);
            PlayerInfos::SetRule(players == 2 ? eMatchRule::Vs_Solo : eMatchRule::Vs_Tag, eGameMode::Versus);
            MatchInfos::SetMatchTime(90);
            Session().StartHost("room", {}, eGameMode::Versus, false, true, "");
            NetworkManagerVosk::waitingMode = NetworkManagerVosk::WaitingMode::Versus;
            Session().TransitionToVersus();
            return static_cast<NetworkTransportSocket&>(Session().network()).portNum();
        });
        for (int index = 1; index < std::ssize(peers); ++index) {
            peers[index].Run([port, watches = index >= players] {
                UseSocket(port);
                Session().SetGameMode(watches ? eGameMode::Watching : eGameMode::Versus);
                Session().StartClient(0, {});
            });
            ASSERT_TRUE(RunUntil([&] { return peers[index].Run([] { return Session().GetProfile(0) != nullptr; }); }));
        }
        ASSERT_TRUE(RunUntilAll(&IsSelecting));

        for (int index = 0; index < players; ++index) {
            peers[index].Run([index] { Selector().SetCreature(0, kKinds.at(index)); });
        }
        RunSeconds(1);
    }

    /// Each player votes for a stage, and the round begins.
    void Start(const std::vector<int>& votes) {
        for (size_t index = 0; index < votes.size(); ++index) {
            peers[index].Run([stage = votes[index]] { Selector().SetStage(stage, true); });
        }
        RunSeconds(0.5f);
        for (size_t index = 0; index < votes.size(); ++index) {
            peers[index].Run([] { Selector().Finish(); });
        }
        ASSERT_TRUE(RunUntilAll([] { return BattleManager::isExists() && VoskGameSystem::isFighting(); }));
    }

    void ExpectDialogLeadsBack(PeerProcess& peer, const char* text) {
        ASSERT_TRUE(RunUntil([&] { return peer.Run([text] { return IsTextVisible(text); }); }, 10)) << text;
        peer.Run([] { UIDialogNetwork::Instance()->Decide(); });
        EXPECT_TRUE(RunUntilAll(&IsSelecting));
    }
};

TEST_F(OnlineMatch, TwoPeersSeeEachOthersChoicesStartTogetherAndAgreeOnTheWinner) {
    Gather(2);
    EXPECT_THAT(Ask(Choices), ElementsAre("Blue Lobster ", "Lobster Blue "));
    EXPECT_THAT(Ask(PlatesUnderTheArenaButton), ElementsAre("", ""));
    // Online every seat is a player's.
    EXPECT_THAT(Ask(CpuLevelHints), ElementsAre("0", "0"));

    // The first to lock in sees its own stamp in the top half, where the arena button stands online.
    for (PeerProcess& peer : peers) {
        peer.Run([] { Selector().SetStage(1, true); });
    }
    RunSeconds(0.5f);
    peers[0].Run([] { Selector().Finish(); });
    RunSeconds(0.5f);
    EXPECT_EQ(peers[0].Run(StampsUnderTheArenaButton), "1 shown; ");
    Start({1, 1});
    EXPECT_THAT(Ask([] { return SceneManager::LevelName(); }), ElementsAre("stage_city", "stage_city"));
    const auto clock = [] { return BattleManager::Instance()->battleTimeRaw(); };
    EXPECT_NEAR(peers[0].Run(clock), peers[1].Run(clock), 0.2f);
    EXPECT_EQ(peers[1].Run([] { return MatchInfos::matchTime(); }), 90);

    peers[1].Run(&FallOffTheStage);
    ASSERT_TRUE(RunUntilAll([] { return MatchInfos::allWinCount() > 0; }));
    EXPECT_THAT(Ask(Score), ElementsAre("1:0", "0:1"));
    EXPECT_TRUE(RunUntilAll(&IsSelecting));
}

TEST_F(OnlineMatch, OnceOneSideIsReadyTheOtherHasFortySecondsBeforeItIsLockedIn) {
    Gather(2);
    const auto counts = [] { return IsTextVisible("35"); };
    peers[0].Run([] { Selector().Finish(); });
    ASSERT_TRUE(RunUntilAll(counts, 10));

    // A side that steps back stops the count, and the next start counts from the top.
    peers[0].Run([] { Selector().SetPlayerState(0, UISelector::eSTATE::GADGET_L); });
    ASSERT_TRUE(RunUntilAll([] { return !IsTextVisible("35") && !IsTextVisible("34"); }, 2));
    peers[0].Run([] { Selector().Finish(); });
    ASSERT_TRUE(RunUntilAll([] { return IsTextVisible("40"); }, 2));

    EXPECT_FALSE(RunUntilAll([] { return BattleManager::isExists(); }, 35));
    EXPECT_EQ(peers[1].Run([] { return Selector().GetPlayerState(0); }), UISelector::eSTATE::CREATURE_SEL);
    ASSERT_TRUE(RunUntilAll([] { return BattleManager::isExists() && VoskGameSystem::isFighting(); }, 15));
}

TEST_F(OnlineMatch, FourPeersPlayATagMatchWhileAFifthWatches) {
    Gather(4, 1);
    EXPECT_THAT(Ask(Choices),
                ElementsAre("Blue Lobster Hair Mitten ", "Lobster Blue Hair Mitten ", "Hair Mitten Blue Lobster ",
                            "Mitten Hair Blue Lobster ", "Blue Lobster Hair Mitten "));

    Start({0, 2, 2, 1});
    EXPECT_THAT(Ask([] {
                    return Format("{0} {1}", SceneManager::LevelName(), BattleManager::Instance()->allMembers().size());
                }),
                testing::Each("stage_castle 4"));

    // A side fights on when one of its two has gone.
    peers[1].Kill();
    RunSeconds(1);
    EXPECT_FALSE(peers[2].Run([] { return UIDialogNetwork::isActive() || BattleManager::Instance()->isFinished(); }));
    EXPECT_TRUE(peers[2].Run([] { return IsTextVisible("has left"); }));

    peers[0].Run(&FallOffTheStage);
    ASSERT_TRUE(RunUntilAll([] { return MatchInfos::allWinCount() > 0; }));
    EXPECT_THAT(Ask(Score), ElementsAre("0:1", "dead", "1:0", "1:0", "0:1"));
}

TEST_F(OnlineMatch, ASurrenderGivesTheOtherSideTheMatch) {
    Gather(2);
    Start({0, 0});
    peers[1].Run([] { Session().SendSurrender(); });
    RunSeconds(0.2f);
    EXPECT_THAT(Ask(Score), ElementsAre("1:0", "0:1"));
    ExpectDialogLeadsBack(peers[0], "Surrendered");
}

/// Which camera a spectator looks through, and which of the players' cameras draw: "1 on off" is the first.
std::string WatchedView() {
    std::string view = std::to_string(UIWatchingHud::cameraIndex);
    for (int slot = 0; slot < CameraManager::Instance()->camerasCount(); ++slot) {
        view += CameraManager::Instance()->GetCamera(slot)->realCamera()->isActiveAndEnabled() ? " on" : " off";
    }
    return view + (UIPhotoMode::PhotoWatch() ? " overview" : "");
}

/// The markers that a spectator sees over the fighters, and any player's HUD that it is shown as well.
std::string WatcherSees() {
    const auto markers = UIWatchingHud::Instance()->object().GetComponentsInChildren<UIDamageOthers>();
    std::string seen = Format("{0} markers", markers.size());
    for (int slot = 0; slot < CameraManager::Instance()->camerasCount(); ++slot) {
        const Ref<UIPlayerHud> hud = CameraManager::Instance()->GetHud(slot);
        if (hud && hud->isActiveAndEnabled() && hud->GetComponentInParent<Canvas>()->isActiveAndEnabled()) {
            seen += Format(", the HUD of player {0}", slot + 1);
        }
    }
    return seen;
}

TEST_F(OnlineMatch, AWatcherMarksEveryFighterLooksThroughEachPlayersEyesInTurnAndNamesTheWinner) {
    Gather(2, 1);
    Start({0, 0});
    PeerProcess& watcher = peers[2];
    ASSERT_TRUE(RunUntil([&] { return watcher.Run([] { return IsTextVisible("Next view"); }); }));
    // The watcher's sign waits for the players' word, and calls the fight once more when told to.
    const auto announcing = [] {
        return UIWatchingHud::Instance()->transform().Find("Announcement")->object().activeSelf();
    };
    ASSERT_TRUE(RunUntil([&] { return !watcher.Run(announcing); }, 10));
    watcher.Run([] { UIWatchingHud::Instance()->PlayReady(); });
    EXPECT_TRUE(watcher.Run(announcing));
    EXPECT_TRUE(RunUntil([&] { return !watcher.Run(announcing); }, 10));
    EXPECT_EQ(watcher.Run([] {
        return static_cast<int>(UIWatchingHud::Instance()->object().GetComponentsInChildren<UIDamageOthers>().size());
    }),
              2);

    std::vector<std::string> views{watcher.Run(&WatchedView)};
    for (int press = 0; press < 4; ++press) {
        watcher.Run([] { QueueInput(input_events::KeyChanged{Key::Z, true}); });
        RunSeconds(0.1f);
        watcher.Run([] { QueueInput(input_events::KeyChanged{Key::Z, false}); });
        RunSeconds(0.1f);
        views.push_back(watcher.Run(&WatchedView));
        EXPECT_EQ(watcher.Run(&WatcherSees), "2 markers") << views.back();
    }
    EXPECT_THAT(views, ElementsAre("0 off off overview", "1 on off", "2 off on", "0 off off overview", "1 on off"));

    // The round is decided while the watcher looks through the host's eyes: it is told who won, and nobody's own
    // result reaches it.
    const std::string host = peers[0].Run([] { return BattleManager::Instance()->mainPlayer()->dispName(); });
    peers[1].Run(&FallOffTheStage);
    ASSERT_TRUE(RunUntil([&] { return watcher.Run([] { return IsTextVisible("Win"); }); }));
    EXPECT_EQ(watcher.Run([] {
        return UIWatchingHud::Instance()->transform().Find("Names")->object().GetComponent<Text>()->text();
    }),
              host + " ");
    EXPECT_THAT(watcher.Run(&WatcherSees), Not(HasSubstr("HUD")));
    EXPECT_FALSE(watcher.Run([] { return IsTextVisible("You win") || IsTextVisible("You lose"); }));
}

/// How a watcher is shown the way to the next view: "words" with the button to press, or a "plate" to tap.
std::string ViewHint() {
    const Transform& hud = UIWatchingHud::Instance()->transform();
    std::string shown;
    for (const auto& [path, name] : {std::pair{"Hint", "words"}, std::pair{"TapHint", "plate"}}) {
        const Ref<Transform> hint = hud.Find(path);
        shown += hint && hint->object().activeInHierarchy() ? name : "";
    }
    return shown;
}

/// A finger lands and lifts where the player would tap "Next view", or else at the middle of the screen.
void FingerOnTheHint(TouchPhase phase) {
    const Vector2 point = FindTapPoint("Next view").value_or(Screen::size() / 2);
    QueueInput(input_events::FingerChanged{1, phase, point});
}

TEST_F(OnlineMatch, AWatcherOnATouchScreenTapsTheHintToLookThroughEachPlayersEyesInTurn) {
    Gather(2, 1);
    Start({0, 0});
    PeerProcess& watcher = peers[2];
    ASSERT_TRUE(RunUntil([&] { return watcher.Run([] { return IsTextVisible("Next view"); }); }));
    EXPECT_EQ(watcher.Run(&ViewHint), "words");

    // The first touch makes the screen the device in use; the hint is then a plate, with no button of a pad on it.
    watcher.Run([] { QueueInput(input_events::FingerChanged{1, TouchPhase::Began, Screen::size() / 2}); });
    RunSeconds(0.1f);
    watcher.Run([] { QueueInput(input_events::FingerChanged{1, TouchPhase::Ended, Screen::size() / 2}); });
    RunSeconds(0.1f);
    EXPECT_EQ(watcher.Run(&ViewHint), "plate");

    std::vector<std::string> views{watcher.Run(&WatchedView)};
    for (int tap = 0; tap < 3; ++tap) {
        watcher.Run([] { FingerOnTheHint(TouchPhase::Began); });
        RunSeconds(0.1f);
        watcher.Run([] { FingerOnTheHint(TouchPhase::Ended); });
        RunSeconds(0.1f);
        views.push_back(watcher.Run(&WatchedView));
    }
    EXPECT_THAT(views, ElementsAre("0 off off overview", "1 on off", "2 off on", "0 off off overview"));

    // The keys still step on, and bring back the words.
    watcher.Run([] { QueueInput(input_events::KeyChanged{Key::Z, true}); });
    RunSeconds(0.1f);
    watcher.Run([] { QueueInput(input_events::KeyChanged{Key::Z, false}); });
    RunSeconds(0.1f);
    EXPECT_EQ(watcher.Run(&WatchedView), "1 on off");
    EXPECT_EQ(watcher.Run(&ViewHint), "words");
}

TEST_F(OnlineMatch, AWatcherWaitsForTheNextMatchOfferedOnlyTheWayOutAndGoesBackToWatchingOnceThePlayersHaveGone) {
    Gather(2, 1);
    PeerProcess& watcher = peers[2];
    // As one who came to the room through the list of rooms to watch.
    watcher.Run([] {
        Accounts::SetUserName(0, "Glimmer");
        UIVersusSettings::currentScreen = UIVersusSettings::eScreen::Online;
        UINetwork::currentScreen = UINetwork::eScreen::SearchResult;
    });
    Start({0, 0});
    peers[1].Run(&FallOffTheStage);
    ASSERT_TRUE(RunUntil(
        [&] { return watcher.Run([] { return IsSelecting() && IsTextVisible("players are choosing"); }); }, 60));
    RunSeconds(1);
    // Nothing of the players' own choice is offered: neither their buttons nor their hints, nor a panel of the
    // watcher's own.
    EXPECT_EQ(watcher.Run([] {
        std::string shown;
        for (const char* words : {"To battle!", "Colour", "CPU level", "Glimmer", "Back"}) {
            shown += IsTextVisible(words) ? Format("{0}; ", words) : "";
        }
        return shown;
    }),
              "Back; ");

    for (int player = 0; player < 2; ++player) {
        peers[player].Run([] { Session().ClearSession(); });
    }
    ASSERT_TRUE(RunUntil([&] { return watcher.Run([] { return IsTextVisible("The connection was lost"); }); }, 30));
    watcher.Run([] { UIDialogNetwork::Instance()->Decide(); });
    EXPECT_TRUE(RunUntil([&] { return watcher.Run([] { return IsTextVisible("Searching every platform"); }); }, 10))
        << watcher.Run([] { return testing::PrintToString(VisibleTexts()); });
    EXPECT_FALSE(watcher.Run([] { return IsTextVisible("players are choosing"); }));
}

/// Which peer is killed, and whether that happens while both still wait for each other's word behind the ready sign.
class KilledPeer : public OnlineMatch, public testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(KilledPeer, EndsTheMatchForTheOtherWithNoResult) {
    const auto [killed, beforeTheFight] = GetParam();
    Gather(2);
    if (beforeTheFight) {
        for (PeerProcess& peer : peers) {
            peer.Run([] { Selector().Finish(); });
        }
        ASSERT_TRUE(RunUntilAll([] { return BattleManager::isExists() && !SceneManager::IsSceneChanging(); }));
        ASSERT_FALSE(peers[1 - killed].Run(&VoskGameSystem::isFighting));
    } else {
        Start({0, 0});
        RunSeconds(1.5f);
    }
    peers[killed].Kill();

    PeerProcess& survivor = peers[1 - killed];
    ExpectDialogLeadsBack(survivor, "The connection was lost");
    EXPECT_EQ(survivor.Run(&Score), "0:0");
    EXPECT_FALSE(survivor.Run([] { return NetworkManager::isOnline(); }));
}

INSTANTIATE_TEST_SUITE_P(HostOrClient, KilledPeer, testing::Combine(testing::Values(0, 1), testing::Bool()));

}  // namespace
}  // namespace zentrox
