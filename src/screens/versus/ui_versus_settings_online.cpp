/*
 * Takes the versus set-up online and brings play back after a battle. SetOnline and SetLocalNet
 * meet in ToOnline, from where a ranked search or a new room is begun. Those two answer later
 * through callbacks, and `_isAutoMatching` and `_creating` say whether the answer is still wanted.
 * StopConnect clears both flags, so a late answer changes nothing. After a battle or a wait, the
 * Resume methods read the state of the session to choose between the selection, a re-match and a
 * screen of the set-up.
 */
#include "battle/log/battle_log_manager.h"
#include "engine/core/format.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/util/rect_transform_syncer.h"
#include "menus/versus/ui_selector.h"
#include "online/account/accounts.h"
#include "online/network_manager_vosk.h"
#include "online/transport/network_transport.h"
#include "screens/lobby/ui_battle_log.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_name_input.h"
#include "screens/lobby/ui_network.h"
#include "screens/versus/ui_versus_rules.h"
#include "screens/versus/ui_versus_settings.h"

namespace zentrox {

namespace {

NetworkManager& Session() { return *NetworkManager::Instance(); }

// An empty name counts as none. SetOnline asks this both before and after the name prompt.
bool HasUserName() { return !Accounts::GetUserName(0).empty(); }

/// Online play cannot start: the account service could not be reached or refused the login.
void ShowOffline() {
    if (const Ref<UIDialogNetwork> dialog = UIDialogNetwork::Instance()) {
        dialog->PutConfirm(Format(Localization::Get(LocalizedTextKey::ERROR_OFFLINE), Accounts::GetLastError()),
                           nullptr);
    }
}

}  // namespace

// All three conditions must hold: two players at this device, or a local network, rule a ranked
// match out even where the build has them.
bool UIVersusSettings::OffersRankMatch(int localPlayers) {
    return NetworkManager::rankMatchExists() && localPlayers == 1 && Session().networkType() == eNetworkType::Inet;
}

// Ranked play takes the solo rule with the selector's game mode. It is set before a search, and
// again on the return to a ranked room.
void UIVersusSettings::SetupAutoRule() { PlayerInfos::SetRule(eMatchRule::Vs_Solo, UISelector::gameMode); }

void UIVersusSettings::SetOnline() {
    // A player who gave up the wait has gone on elsewhere, and is not to be called back by its failure.
    const auto givenUp = std::make_shared<bool>(false);
    // Both the cancel action and the handle by which the answer takes this wait down. The flag is
    // shared, as it has to outlive this function.
    const auto waiter = std::make_shared<const std::function<void()>>([givenUp] { *givenUp = true; });
    // The name is looked up again after the prompt, so one that ends without a name leaves mode
    // and screen as they were.
    const Callback<> goOnlineIfNamed{this, [this] {
                                         if (HasUserName()) {
                                             ToOnline();
                                         }
                                     }};
    // The answer may come after this component is gone. The wait is therefore ended first, without
    // touching `self`, and the rest runs only if the reference still holds.
    const auto answer = [self = Ref(this), waiter, givenUp, goOnlineIfNamed](bool available) {
        UINetworkWaiting::Deactivate(waiter);
        if (!self) {
            return;
        }
        if (!available) {
            if (!*givenUp) {
                ShowOffline();
            }
            return;
        }
        if (HasUserName()) {
            self->ToOnline();
        } else {
            self->_nameInput->NameInputStart(goOnlineIfNamed);
        }
    };
    // The wait goes up before the check begins: an answer given within the call would otherwise
    // find nothing to take down, and the wait would stay.
    UINetworkWaiting::Activate(waiter, false);
    Accounts::CheckNetwrokFeaturesAvailables(answer, eNetworkFreatures::Match);
}

void UIVersusSettings::SetLocalNet() {
    // Set before the screen changes, because OffersRankMatch and ArrangeWatchingOption decide by
    // the network type.
    Session().SetNetworkType(eNetworkType::Local);
    ToOnline();
}

void UIVersusSettings::ToOnline() {
    // isNetworkMode() reads this, so it is set ahead of the new screen.
    Mode = eMode::Network;
    SetScreen(eScreen::OneOrTwo);
    PlayerPrefsWrapper::SetInt(prefsVersusMode, ToInt(Mode));
}

// Without the option to watch, the two choices beside it close the gap.
void UIVersusSettings::ArrangeWatchingOption() {
    constexpr std::array kClosedUp{220.0f, -250.0f};  // canvas units
    const bool isOffered = isNetworkMode() && Session().networkType() == eNetworkType::Inet;
    _watchingModeRoot->SetActive(isOffered);

    const auto anchors = _watchingModeRoot->parent()->parent()->GetComponentsInChildren<RectTransformSyncer>(true);
    // Only the first two anchors move, and fewer are tolerated. Each keeps its x; y is 0 with the
    // option shown, or 220 for the first and -250 for the second without it.
    for (size_t index = 0; index < std::min(anchors.size(), kClosedUp.size()); ++index) {
        UiRect& anchor = UiRect::Of(anchors[index]->object());
        anchor.SetOffset({anchor.offset().x, isOffered ? 0 : kClosedUp[index]});
    }
}

void UIVersusSettings::FreeMatch() {
    SetScreen(eScreen::Online);
    _uiNetwork->ToRoot();
}

void UIVersusSettings::ToView() {
    SetScreen(eScreen::Online);
    _uiNetwork->ToView();
}

void UIVersusSettings::AutoMatch() {
    SetupAutoRule();
    // Marks the search as wanted before the check starts, as the answer looks at it.
    _isAutoMatching = true;
    UINetworkWaiting::Activate(stopAct, false);

    // Three outcomes: available and still wanted starts the search, with the wait left up for
    // AutoCallback to end; unavailable and wanted reports the failure; a search stopped meanwhile
    // ends without a message.
    const auto answer = [this](bool available) {
        if (available && _isAutoMatching) {
            Session().StartAuto(UISelector::gameMode, {[this](bool success) { AutoCallback(success); }, this});
        } else {
            UINetworkWaiting::Deactivate(stopAct);
            if (std::exchange(_isAutoMatching, false)) {
                ShowOffline();
            }
        }
    };
    Accounts::CheckNetwrokFeaturesAvailables(Callback<bool>{this, answer}, eNetworkFreatures::Match);
}

void UIVersusSettings::AutoCallback(bool success) {
    // Taking the flag lets one result through for each search; a repeated one, or one after
    // StopConnect, is dropped.
    if (!std::exchange(_isAutoMatching, false)) {
        return;
    }
    Log::Info("AutoCallback:{0}", success);
    UINetworkWaiting::Deactivate(stopAct);
    if (success) {
        _uiSelector->object().SetActive(true);
        Close();
    }
}

void UIVersusSettings::StartCreating() {
    UINetworkWaiting::Activate(stopAct, false);
    // Set before the routine starts, since OnServerCreated ignores a result while this is false.
    _creating = true;
    _creatingCo = StartRoutine(CreateRoom());
}

Routine UIVersusSettings::CreateRoom() {
    if (Session().isBusy()) {
        Log::Info("NetworkManager.Instance.isBusy");
        // StopCreating can end the routine during this wait, and then no room is asked for.
        co_await While([] { return Session().isBusy(); });
        Log::Info("NetworkManager.Instance.isBusyWaitFinish");
    }

    // For two users the room is Vs_Solo. For any other count it is Variable if `variableMode` is
    // set, and Vs_Tag if not.
    const eMatchRule ruleOfFour = NetworkManagerVosk::variableMode ? eMatchRule::Variable : eMatchRule::Vs_Tag;
    _uiNetwork->StartServer(numUser() == 2 ? eMatchRule::Vs_Solo : ruleOfFour,
                            {[this](bool success) { OnServerCreated(success); }, this}, UIVersusRules::isPublicMatch(),
                            UIVersusRules::password());
}

void UIVersusSettings::OnServerCreated(bool success) {
    if (!_creating) {
        return;
    }
    UINetworkWaiting::Deactivate(stopAct);
    // Clears `_creating`, so a second report is ignored. After a failure the set-up stays open.
    StopCreating();
    if (success) {
        Close();
    }
}

void UIVersusSettings::StopCreating() {
    _creatingCo.Stop();
    _creating = false;
}

void UIVersusSettings::StopConnect() {
    Log::Info("StopConnect");
    // Both flags fall before the session closes, so a failure reported by the closing itself is
    // not taken for a result.
    StopCreating();
    _isAutoMatching = false;
    Session().SafeClose();
}

void UIVersusSettings::OnReceiveId(int client) {
    Log::Info("OnReceiveId:{0}", client);
    Close(eMode::Network);
}

void UIVersusSettings::ResumeAfterWaiting() {
    using enum NetworkManagerVosk::WaitingMode;
    // Reading the waiting mode also resets it, so one wait is resumed only once.
    const bool hasRoom = std::exchange(NetworkManagerVosk::waitingMode, None) == Versus;
    if (hasRoom && Session().sessionType() == eSessionType::RankMatch) {
        SetupAutoRule();
    }
    Close(hasRoom ? eMode::Network : eMode::Local);
}

void UIVersusSettings::ResumeOnline() {
    NetworkManager& session = Session();
    // A full room, such as 2 of 2, can play again at once; 3 of 4 can do so only if the room is
    // variable.
    const bool hasPlayers =
        session.CurrentPlayerCount() == session.MaximumPlayerCount() || NetworkManagerVosk::IsVariable();

    // Tested first, so a decided ranked match never reaches the question of a re-match, even while
    // the rival is still connected.
    if (session.sessionType() == eSessionType::RankMatch && MatchInfos::CheckFinalDecision()) {
        SetScreen(eScreen::RankOrFree);
        if (_battelogDetails) {
            _battelogDetails->animate = true;
            _battelogDetails->object().SetActive(true);
            _battelogDetails->SetLog(BattleLogManager::lastLog());
        }
        session.ClearSession();
        // A rival who left while this side was still on its result closed the room then, with no offer to follow
        // anyone in sight: the players met are offered here, once, whichever side left first.
        session.network().DisconnectedPostProcess();
    } else if (session.IsWatching()) {
        Close();
    } else if (session.IsConnected() && hasPlayers && _uiNetwork) {
        _uiNetwork->AskReMatch();
    } else {
        // Whatever is left, such as a lost connection or a room short of players, is dropped, and
        // the player chooses anew online.
        session.ClearSession();
        SetScreen(eScreen::Online);
    }
}

}  // namespace zentrox
