#include "engine/ui/controls/button.h"
#include "engine/ui/ui_rect.h"
#include "framework/match/player_infos.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/sound/bgm_manager.h"
#include "menus/versus/ui_selector.h"
#include "menus/versus/ui_selector_element.h"
#include "online/match_messages.h"
#include "online/network_manager_vosk.h"
#include "screens/lobby/ui_nagara.h"
#include "screens/versus/ui_versus_settings.h"
#include "touch/cursor/ui_touch_cursor.h"

namespace zentrox {

bool UISelector::isOnline() {
    return NetworkManager::isOnline() || UIVersusSettings::Mode == UIVersusSettings::eMode::Network;
}

bool UISelector::isRankMatch() {
    return isOnline() && NetworkManager::Instance()->sessionType() == eSessionType::RankMatch;
}

Routine UISelector::RegisterHandlers() {
    co_await Until(&NetworkManager::isExists);
    NetworkManagerVosk& session = *NetworkManagerVosk::InstanceVosk();
    session.RegisterHandler(eMsgTypeVosk::UpdateSelector, senders::Subject, this, &UISelector::RecvSelector);
    session.RegisterHandler(eMsgTypeVosk::VersusStart, senders::Host, this, &UISelector::RecvVersusStart);
    session.onDisconnected.Subscribe(this, &UISelector::OnDisconnected);
    session.onReceiveProfile.Subscribe(this, &UISelector::OnRecvProfile);
    session.onRecvRules.Subscribe(this, &UISelector::OnRecvRules);
    session.onRecvTeamChange.Subscribe(this, &UISelector::RefleshElements);
}

// The events drop a subscriber that is gone by themselves.
void UISelector::RemoveHandlers() {
    if (NetworkManager::isExists()) {
        NetworkManager::Instance()->RemoveHandler(eMsgTypeVosk::UpdateSelector);
        NetworkManager::Instance()->RemoveHandler(eMsgTypeVosk::VersusStart);
    }
}

void UISelector::AddSideButtons() {
    constexpr float kTeamChangeDrop = 5;  // canvas units
    if (_teamChangeButton) {
        _teamChangeButton->SetOffset(_teamChangeButton->offset() - Vector2{0, kTeamChangeDrop});
        StartRoutine(UITouchCursor::CoAddSideButtonOverray(_teamChangeButton->transform()));
    }
    if (_training) {
        StartRoutine(UITouchCursor::CoAddSideButtonOverray(_training->transform(), [](Ref<SceneObject> overlay) {
            overlay->transform().SetLocalScale({-1, 1.5f, 1});
        }));
    }
}

// With the host's rota under way, this device's side stays in the top row whoever is on it.
UISelectorBase::Seat UISelector::CalcTeamAndTarget(int slot) const {
    if (!isOnline() || NetworkManagerVosk::teamChangeIndex == 0 || !NetworkManagerVosk::Is4Match()) {
        return UISelectorBase::CalcTeamAndTarget(slot);
    }

    int client = slot;
    if (const int networkId = GetPlayerInfo(slot).networkId; networkId > 0) {
        client = NetworkManager::NetworkIdToClientAndLocalId(networkId).client;
    } else if (slot > 0 && NetworkManagerVosk::MyNetworkTeamBase() != 0) {
        client = NetworkManager::NetworkIdToClientAndLocalId((slot + 3) % 5).client;
    }

    const TeamSeat seat = NetworkManagerVosk::ClientIdToNetworkTeam4(client);
    if (seat.team == NetworkManagerVosk::MyNetworkTeam()) {
        return {eTEAM_ID::P0, slot == 0 ? 0 : 2};
    }
    return {eTEAM_ID::P1, seat.index == 0 ? 1 : 3};
}

void UISelector::FollowSession() {
    constexpr float kWaitingVolume = 0.4f;
    constexpr int kOneShortOfTag = 3;
    const NetworkManager& session = *NetworkManager::Instance();

    if (_watchScreen && _watchScreen->activeSelf() != session.IsWatching()) {
        _watchScreen->SetActive(session.IsWatching());
        for (int slot = 0; session.IsWatching() && slot < playerCount(); ++slot) {
            GetElement(slot)->SetVisible(true);
        }
        // What the players choose with is no business of a watcher, whose own way out is on the watching screen.
        for (const Ref<SceneObject>& controls : _choosingControls) {
            controls->SetActive(!session.IsWatching());
        }
    }

    if (isOnline()) {
        ShowPanelsInUse();
        RefleshNagara();
        for (int slot = session.LocalPlayerCount(); slot < playerCount(); ++slot) {
            GetPlayerInfo(slot).SetInputType(eInputType::Netw);
        }
    }
    BgmManager::Instance()->SetVolumeMultiplier(isOnline() && !session.IsConnected() ? kWaitingVolume : 1);

    if (_teamChangeButton) {
        const bool hasTeams = NetworkManagerVosk::IsVariable() ||
                              (NetworkManagerVosk::Is4Match() && session.CurrentPlayerCount() > kOneShortOfTag);
        _teamChangeButton->object().SetActive(isOnline() && NetworkManager::IsHost() && hasTeams);
    }
}

void UISelector::RefleshNagara() {
    if (!_nagara) {
        return;
    }
    const NetworkManager& session = *NetworkManager::Instance();
    _nagara->object().SetActive(isOnline() && NetworkManager::IsHost() && !VoskGameSystem::isExhibition() &&
                                session.networkType() == eNetworkType::Inet && !NetworkManagerVosk::IsVariable() &&
                                session.CurrentPlayerCount() < session.MaximumPlayerCount());
}

// Online the stage is this device's own vote, so its button stands at the foot of this device's players, who sit in the
// top row. There its holder takes that row's share of the screen, so that the button stands as high above the line
// between the rows as it stands above the screen's foot otherwise, however tall the screen is.
void UISelector::OnRecvRules() {
    constexpr Rect kTopRow{0, 0.5f, 1, 0.5f};  // shares of the screen
    constexpr Rect kWholeScreen{0, 0, 1, 1};
    constexpr float kFromTheTop = 1079.5f;  // canvas units
    // Under a seat that spans the screen, the seat's column of choices reaches down to the button on the right, and
    // the badge between the halves rises past the seat's foot in the middle, so the button stands under the creature
    // instead, clear of the left claw's plate and of the badge's letters.
    constexpr float kClearOfChoices = 460;  // canvas units
    // A quarter's column of choices reaches down to its foot on the left, and the badge stands at the row's middle, so
    // under the first player's quarter the button keeps to the room between them, under the creature.
    constexpr float kUnderTheQuarterCreature = 290;  // canvas units
    constexpr float kQuarterButtonWidth = 320;
    UiRect& button = UiRect::Of(_stageButton->object());
    if (_stageButtonWidth == 0) {
        _stageButtonWidth = button.size().x;
    }

    const bool isQuartered = isOnline() && playerCount() > 2;
    const float across = !isOnline() ? 0 : (isQuartered ? -kUnderTheQuarterCreature : -kClearOfChoices);
    UiRect::Of(*_stageButton->object().parent()).SetRegion(isOnline() ? kTopRow : kWholeScreen);
    button.SetWidth(isQuartered ? kQuarterButtonWidth : _stageButtonWidth);
    button.SetOffset({across, -kFromTheTop});
    for (const Ref<SceneObject>& hint : _cpuLevelHints) {
        hint->SetActive(!isOnline());
    }
}

void UISelector::ToggolePlayerVariable() { NetworkManagerVosk::TogglePlayerVariableJoin(0); }

void UISelector::TeamChange() {
    if (NetworkManagerVosk::InstanceVosk()->ChangeTeam()) {
        RefleshElements();
    }
}

void UISelector::OnDisconnected(int client, eDisconnectReason /*reason*/) {
    if (client != 0 && (NetworkManager::Instance()->isMatchmaking() || !NetworkManager::IsHost())) {
        for (int slot = 0; slot < playerCount(); ++slot) {
            if (GetElement(slot)->clientId == client) {
                Log::Info("OnDisconnected:clientid ={0},element ={1}", client, slot);
                ResetSlot(slot);
            }
        }
        return;
    }

    for (int slot = 0; slot < playerCount(); ++slot) {
        ResetSlot(slot);
    }
    if (!_vs->object().activeSelf()) {
        _vs->Back(true);
    }
    PlayerInfos::LoadElseLocal();
    RefleshCreatures();
}

void UISelector::ResetSlot(int slot) {
    SetPlayerState(slot, eSTATE::CREATURE_SEL);
    GetElement(slot)->SetVisible(false);
    isReceived[slot] = false;
}

}  // namespace zentrox
