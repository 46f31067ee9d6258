#include <algorithm>
#include <array>

#include "battle/battle_initializer.h"
#include "battle/battle_manager.h"
#include "engine/platform/screen.h"
#include "engine/scene/scenes.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_inspection.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/startup/initializer.h"
#include "menus/versus/ui_selector.h"
#include "online/network_manager_vosk.h"
#include "online/socket/network_transport_socket.h"
#include "screens/lobby/ui_nagara.h"
#include "screens/lobby/ui_network_beacon.h"
#include "screens/results/ui_versus_result.h"
#include "tests/menus/versus_badge.h"
#include "tests/support/peer_group.h"

namespace zentrox {
namespace {

using testing::ElementsAre;

// These run inside a peer.

NetworkManagerVosk& Session() { return *NetworkManagerVosk::InstanceVosk(); }

UINetworkBeacon& Beacon() { return *Scenes::Find<UINetworkBeacon>(); }

void Boot() {
    setenv("LC_ALL", "C", true);
    Initializer::OverrideFirstScene("");
    Scenes::LoadNow("boot", LoadMode::Single);
}

bool IsSelecting() { return SceneManager::LevelName() == "selector_vs" && !SceneManager::IsSceneChanging(); }

bool IsPractising() { return BattleManager::isExists() && VoskGameSystem::isFighting(); }

/// The beacon's state and what its line says, or "-" while the line is hidden.
std::string Shown() {
    const Ref<Text> line = Beacon().GetComponentsInChildren<Text>(true).at(0);
    return Format("{0} {1}", Beacon().state(), line->object().activeInHierarchy() ? line->text() : "-");
}

/// A host that waits for a rival in a duel's room, and a guest who will come.
class WaitingRoom : public PeerGroupTest {
protected:
    void SetUp() override {
        peers.emplace_back().Run(&Boot);
        peers.emplace_back().Run(&Boot);
        ASSERT_TRUE(RunUntilAll([] { return Initializer::isReady() && !Initializer::isExists(); }));
        port = peers[0].Run([] {
            Session().UseTransport(std::make_unique<NetworkTransportSocket>(0, NetworkTransportSocket::kLoopback));
            PlayerInfos::SetRule(eMatchRule::Vs_Solo, eGameMode::Versus);
            Session().StartHost("Ridgeback", {}, eGameMode::Versus, false, true, "");
            NetworkManagerVosk::waitingMode = NetworkManagerVosk::WaitingMode::Versus;
            Session().TransitionToVersus();
            return static_cast<NetworkTransportSocket&>(Session().network()).portNum();
        });
        ASSERT_TRUE(RunUntil([&] { return peers[0].Run(&IsSelecting); }));
    }

    void Join() {
        peers[1].Run([port = port] {
            Session().UseTransport(std::make_unique<NetworkTransportSocket>(port, NetworkTransportSocket::kLoopback));
            Session().StartClient(0, {});
        });
    }

    int port = 0;
};

TEST_F(WaitingRoom, APractisingHostIsBroughtBackWhenTheRoomFillsAndTheBeaconSaysSoThroughout) {
    EXPECT_EQ(peers[0].Run(&Shown), "HostWait Ridgeback · waiting 1/2");
    EXPECT_EQ(peers[1].Run(&Shown), "None -") << "nobody is online there yet";

    peers[0].Run([] { Scenes::FindAll<UINagara>(true).at(0)->ToTraining(); });
    ASSERT_TRUE(RunUntil([&] { return peers[0].Run(&IsPractising); }, 30));
    EXPECT_EQ(peers[0].Run([] { return BattleInitializer::battleMode; }), BattleInitializer::BattleMode::PRACTICE);
    EXPECT_EQ(peers[0].Run(&Shown), "HostWait Ridgeback · waiting 1/2") << "the beacon goes along";

    Join();
    ASSERT_TRUE(RunUntilAll(&IsSelecting));
    RunSeconds(0.5f);
    // Without accounts the players have no names, so any separator left over would show.
    EXPECT_THAT(Ask(Shown), ElementsAre("HostConnected Playing with ", "ClientConnected Playing with "));

    // Who hides the HUD sees no beacon in a battle of a room that has filled.
    peers[0].Run([] { Configure::SetHideHud(true); });
    for (PeerProcess& peer : peers) {
        peer.Run([] { Scenes::Find<UISelector>()->Finish(); });
    }
    ASSERT_TRUE(RunUntilAll([] { return BattleManager::isExists() && VoskGameSystem::isFighting(); }, 30));
    EXPECT_THAT(Ask(Shown), ElementsAre("HostConnected -", "ClientConnected Playing with "));
    peers[0].Run([] { Configure::SetHideHud(false); });
    RunFrame();
    EXPECT_EQ(peers[0].Run(&Shown), "HostConnected Playing with ");
}

/// Where the selection shows `part`, a path below it.
Rect SelectorPart(const char* part) {
    return UiRect::Of(Scenes::Find<UISelector>()->transform().Find(part)->object()).worldBounds();
}

/// The parts of the selection that the open menu of things to do while waiting lies over: the arena button, the
/// letters of the badge between the halves, and the button that opens the menu.
std::string UnderTheWaitingMenu() {
    const std::pair<const char*, Rect> parts[] = {
        {"the arena button", SelectorPart("Choosing/StageHolder/StageButton")},
        {"the badge", BadgeLetters()},
        {"its own button", SelectorPart("Choosing/Nagara/Open")},
    };
    const Rect menu = SelectorPart("Choosing/Nagara/Menu");
    std::string under;
    for (const auto& [name, rect] : parts) {
        under += Meet(menu, rect) ? Format("{0}; ", name) : "";
    }
    return under;
}

TEST_F(WaitingRoom, TheMenuOfThingsToDoMeanwhileOpensClearOfTheArenaButtonTheBadgeAndItsOwnButton) {
    peers[0].Run([] { Scenes::FindAll<UINagara>(true).at(0)->Switch(); });
    RunSeconds(0.5f);
    EXPECT_TRUE(peers[0].Run([] { return IsTextVisible(Localization::Get("UI_NAGARA_PRACTICE")); }));
    EXPECT_EQ(peers[0].Run(&UnderTheWaitingMenu), "");
}

// Online the arena button stands at the foot of this device's row, beside the badge.
TEST_F(WaitingRoom, TheBadgeBetweenTheHalvesShowsWholeWhileTheRoomWaitsAndOnceTheRivalHasCome) {
    RunSeconds(0.5f);
    EXPECT_EQ(peers[0].Run(&DrawnOverTheBadge), "");

    Join();
    ASSERT_TRUE(RunUntilAll(&IsSelecting));
    RunSeconds(0.5f);
    EXPECT_THAT(Ask(DrawnOverTheBadge), ElementsAre("", ""));
}

/// Screens from 4:3 to a phone's 19.5:9, in pixels.
constexpr std::array<Resolution, 5> kShapes{{{1440, 1080}, {1920, 1200}, {1920, 1080}, {2340, 1080}, {2520, 1080}}};

void Resize(Resolution shape) { Screen::SetResolution(shape.width, shape.height); }

/// Where the arena button fails to stand at the foot of this device's row: in the rival's half, over the badge's
/// letters, over a plate, a stamp or the menu of things to do meanwhile; "" when it stands clear of them all.
std::string ArenaButtonFaults() {
    const UISelector& selector = *Scenes::Find<UISelector>();
    const Rect button = SelectorPart("Choosing/StageHolder/StageButton");
    const auto isUnder = [&button](const Rect& rect) { return Meet(rect, button); };

    std::string faults = button.y < SelectorPart("Choosing/Divide").max().y ? "in the rival's half; " : "";
    faults += isUnder(BadgeLetters()) ? "over the badge; " : "";
    constexpr std::array<std::string_view, 4> kParts{"Creature", "RightHand", "LeftHand", "Ready"};
    for (const Ref<UiRect>& rect : selector.GetComponentsInChildren<UiRect>()) {
        const bool isPart = std::ranges::find(kParts, rect->object().name()) != kParts.end();
        faults += isPart && isUnder(rect->worldBounds()) ? Format("over {0}; ", rect->object().name()) : "";
    }
    for (const char* waiting : {"Choosing/Nagara/Open", "Choosing/Nagara/Menu"}) {
        const bool isShown = selector.transform().Find(waiting)->object().activeInHierarchy();
        faults += isShown && isUnder(SelectorPart(waiting)) ? Format("over {0}; ", waiting) : "";
    }
    return faults;
}

TEST_F(WaitingRoom, TheArenaButtonStandsAtTheFootOfThisDevicesRowClearOfAllAtEveryShapeOfScreen) {
    for (const Resolution shape : kShapes) {
        peers[0].Run([shape] { Resize(shape); });
        peers[0].Run([] { Scenes::FindAll<UINagara>(true).at(0)->Switch(); });
        RunSeconds(0.5f);
        EXPECT_EQ(peers[0].Run(&ArenaButtonFaults), "") << shape.width << "x" << shape.height << " with the menu open";
        peers[0].Run([] { Scenes::FindAll<UINagara>(true).at(0)->Switch(); });
        RunSeconds(0.5f);
        EXPECT_EQ(peers[0].Run(&ArenaButtonFaults), "") << shape.width << "x" << shape.height << " waiting";
    }

    Join();
    ASSERT_TRUE(RunUntilAll(&IsSelecting));
    // The first to lock in shows its stamp while the rival still chooses.
    peers[0].Run([] { Scenes::Find<UISelector>()->Finish(); });
    for (const Resolution shape : kShapes) {
        for (PeerProcess& peer : peers) {
            peer.Run([shape] { Resize(shape); });
        }
        RunSeconds(0.5f);
        EXPECT_THAT(Ask(ArenaButtonFaults), ElementsAre("", "")) << shape.width << "x" << shape.height;
    }
}

/// A tag match on the local network with two players at each of two devices.
class SharedDevices : public PeerGroupTest {
protected:
    void SetUp() override {
        for (int device = 0; device < 2; ++device) {
            peers.emplace_back().Run(&Boot);
        }
        ASSERT_TRUE(RunUntilAll([] { return Initializer::isReady() && !Initializer::isExists(); }));
        for (PeerProcess& peer : peers) {
            peer.Run([] {
                PlayerInfos::SetRule(eMatchRule::Vs_Tag, eGameMode::Versus);
                PlayerInfos::SetLocalPlayerCount(2, eGameMode::Versus);
                Session().SetLocalPlayerCount(2);
                Session().SetNetworkType(eNetworkType::Local);
            });
        }
        const int port = peers[0].Run([] {
            Session().UseTransport(std::make_unique<NetworkTransportSocket>(0, NetworkTransportSocket::kLoopback));
            Session().StartHost("Ridgeback", {}, eGameMode::Versus, false, true, "");
            NetworkManagerVosk::waitingMode = NetworkManagerVosk::WaitingMode::Versus;
            Session().TransitionToVersus();
            return static_cast<NetworkTransportSocket&>(Session().network()).portNum();
        });
        ASSERT_TRUE(RunUntil([&] { return peers[0].Run(&IsSelecting); }));
        peers[1].Run([port] {
            Session().UseTransport(std::make_unique<NetworkTransportSocket>(port, NetworkTransportSocket::kLoopback));
            Session().StartClient(0, {});
        });
        ASSERT_TRUE(RunUntilAll(&IsSelecting));
    }
};

TEST_F(SharedDevices, TheArenaButtonStandsUnderTheFirstPlayersQuarterClearOfTheBadgeAtEveryShapeOfScreen) {
    ASSERT_EQ(peers[0].Run([] { return Scenes::Find<UISelector>()->playerCount(); }), 4);
    for (const Resolution shape : kShapes) {
        for (PeerProcess& peer : peers) {
            peer.Run([shape] { Resize(shape); });
        }
        RunSeconds(0.5f);
        EXPECT_THAT(Ask(ArenaButtonFaults), ElementsAre("", "")) << shape.width << "x" << shape.height;
        EXPECT_THAT(Ask(DrawnOverTheBadge), ElementsAre("", "")) << shape.width << "x" << shape.height;
    }
}

/// Each shown text that does not fit its place or lacks a glyph, one a line.
std::string TextFaults() {
    std::string faults;
    for (const std::string& fault : FindTextFaults()) {
        faults += fault + "\n";
    }
    return faults;
}

TEST_F(SharedDevices, EveryLanguageFitsTheScreenOfFourAtEveryShapeOfScreen) {
    for (int language = ToInt(AvailableLanguage::English); language <= ToInt(AvailableLanguage::Korean); ++language) {
        for (PeerProcess& peer : peers) {
            peer.Run(
                [language] { LocalizationData::Entity()->ChangeLanguage(static_cast<AvailableLanguage>(language)); });
        }
        for (const Resolution shape : kShapes) {
            for (PeerProcess& peer : peers) {
                peer.Run([shape] { Resize(shape); });
            }
            RunSeconds(0.5f);
            EXPECT_THAT(Ask(TextFaults), ElementsAre("", ""))
                << shape.width << "x" << shape.height << " in "
                << peers[0].Run([] { return Format("{0}", LocalizationData::Entity()->CurrentLanguage()); });
        }
    }
}

/// Whether the beacon and the round's result strip share any of the screen, or "no strip" while none shows.
std::string BeaconOverStrip() {
    const Ref<UIVersusResult> strip = UIVersusResult::shown();
    if (!strip) {
        return "no strip";
    }
    const Rect beacon = UiRect::Of(Beacon().object()).worldBounds();
    return Meet(beacon, UiRect::Of(strip->object()).worldBounds()) ? "over the strip" : "clear";
}

TEST_F(WaitingRoom, TheBeaconRisesClearOfARoundsResultStripAndComesBackDownForTheNextSelection) {
    Join();
    ASSERT_TRUE(RunUntilAll(&IsSelecting));
    const float rest = peers[0].Run([] { return UiRect::Of(Beacon().object()).offset().y; });
    for (PeerProcess& peer : peers) {
        peer.Run([] { Scenes::Find<UISelector>()->Finish(); });
    }
    ASSERT_TRUE(RunUntilAll([] { return BattleManager::isExists() && VoskGameSystem::isFighting(); }, 30));
    EXPECT_THAT(Ask(BeaconOverStrip), ElementsAre("no strip", "no strip"));

    peers[1].Run([] { BattleManager::Instance()->KillLocalAlly(); });
    ASSERT_TRUE(RunUntilAll([] { return UIVersusResult::shown() != nullptr; }, 30));
    // The strip slides in from below; the beacon keeps above it all the way.
    for (int frame = 0; frame < 90; ++frame) {
        RunFrame();
        EXPECT_THAT(Ask(BeaconOverStrip), testing::Each(testing::AnyOf("clear", "no strip"))) << "frame " << frame;
    }

    ASSERT_TRUE(RunUntilAll(&IsSelecting, 90));
    RunFrame();
    EXPECT_EQ(peers[0].Run([] { return UiRect::Of(Beacon().object()).offset().y; }), rest);
}

}  // namespace
}  // namespace zentrox
