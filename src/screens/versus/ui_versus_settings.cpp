/*
 * Leads the versus set-up through its screens, from the choice of mode to the rules or the online
 * room, and closes to give way to the player selection. The chosen mode and the number of local
 * players decide which screen comes next, and SetScreen does every change of screen shown here.
 * Back retraces the path while the panel is open and leaves the selection once it is closed.
 * Closing is also the moment at which newly unlocked things are announced.
 */
#include "screens/versus/ui_versus_settings.h"

#include "battle/quality/post_processing.h"
#include "framework/localization/localization.h"
#include "framework/match/player_infos.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "input/control_manager.h"
#include "input/settings/ui_versus_input_settings.h"
#include "menus/dialogs/ui_dialog_unlocked.h"
#include "menus/versus/ui_selector.h"
#include "menus/widgets/ui_numpad.h"
#include "online/network_manager_vosk.h"
#include "screens/lobby/ui_battle_log.h"
#include "screens/lobby/ui_follow_list.h"
#include "screens/lobby/ui_name_input.h"
#include "screens/lobby/ui_network.h"
#include "screens/versus/ui_versus_rules.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIVersusSettings);

void UIVersusSettings::ListFields(FieldList& fields) {
    fields.Add("_screens", _screens);
    fields.Add("_uiSelector", _uiSelector);
    fields.Add("_dialog", _dialog);
    fields.Add("_inputSettings", _inputSettings);
    fields.Add("_dialogUnlocked", _dialogUnlocked);
    fields.Add("_uiNetwork", _uiNetwork);
    fields.Add("_nameInput", _nameInput);
    fields.Add("_followList", _followList);
    fields.Add("_battleLog", _battleLog);
    fields.Add("_battelogDetails", _battelogDetails);
    fields.Add("_watchingModeRoot", _watchingModeRoot);
}

void UIVersusSettings::ListActions(ActionList& actions) {
    actions.Add("SetLocal", this, &UIVersusSettings::SetLocal);
    actions.Add("SetOnline", this, &UIVersusSettings::SetOnline);
    actions.Add("SetLocalNet", this, &UIVersusSettings::SetLocalNet);
    actions.Add("AutoMatch", this, &UIVersusSettings::AutoMatch);
    actions.Add("FreeMatch", this, &UIVersusSettings::FreeMatch);
    actions.Add("ToView", this, &UIVersusSettings::ToView);
    actions.Add("Apply", this, &UIVersusSettings::Apply);
    actions.Add("Back", this, &UIVersusSettings::Back);
}

PlayerInfo& UIVersusSettings::GetPlayerInfo(int index) { return UISelector::GetPlayerInfo(index); }

int UIVersusSettings::numUser() const { return _uiSelector->playerCount(); }

void UIVersusSettings::SetNumUser(int count) { _uiSelector->SetPlayerCount(count); }

void UIVersusSettings::OnCreate() {
    stopAct = std::make_shared<const std::function<void()>>(Callback<>{this, &UIVersusSettings::StopConnect});
    // Raises a count below 2 to a duel; a 4 from an earlier tag match stays.
    if (numUser() < 2) {
        SetNumUser(2);
    }
    if (showSettings) {
        _inputSettings->InitInput(ControlManager::playerCount());
    } else {
        _inputSettings->ReflectInput();
    }
    NetworkManager::Instance()->onReceiveId.Subscribe(this, &UIVersusSettings::OnReceiveId);

    if (_battelogDetails) {
        // Active for a moment, so that the details have been through activation once before they
        // are needed; they end up hidden.
        _battelogDetails->object().SetActive(true);
        _battelogDetails->object().SetActive(false);
    }
    // On the selection, because this panel may close before the load has ended.
    _uiSelector->StartRoutine(URPUtil::LoadUIPostProcess());
    URPUtil::SetPostProcessEnable(transform());
}

void UIVersusSettings::OnEnable() {
    if (currentScreen == eScreen::First) {
        // The cursor's first index has to be set before SetScreen activates the screen.
        PointAtLastMode();
    }
    SetScreen(currentScreen);
}

void UIVersusSettings::PointAtLastMode() {
    const int index = PlayerPrefsWrapper::GetInt(prefsVersusMode) == ToInt(eMode::Network) ? 0 : 1;
    const Ref<uGuiPadSelection> cursor = _screens.front().As<uGuiPadSelection>();
    cursor->SetFirstIndex(index);
    cursor->SetCurrentIndex(index);
}

void UIVersusSettings::OnStart() {
    // Waiting comes first, whatever showSettings says. After that, showSettings keeps the panel
    // open on the screen OnEnable chose; without it an online session is resumed, and a local
    // match closes the panel straight away.
    if (NetworkManagerVosk::waitingMode != NetworkManagerVosk::WaitingMode::None) {
        ResumeAfterWaiting();
    } else if (showSettings) {
        return;
    } else if (isNetworkMode()) {
        ResumeOnline();
    } else {
        Close();
    }
}

void UIVersusSettings::SetScreen(eScreen screen) {
    // Asking for the screen already shown skips the fade but activates it again. On the first call
    // _instanceScreen is still empty, so nothing fades out.
    if (_instanceScreen != screen) {
        if (screen == eScreen::OneOrTwo && _watchingModeRoot) {
            ArrangeWatchingOption();
        }
        if (_instanceScreen) {
            _screens[ToInt(*_instanceScreen)]->FadeOut();
        }
    }
    Log::Info("SetScreen:{0}", screen);
    _screens[ToInt(screen)]->Activate();
    _instanceScreen = currentScreen = screen;
}

void UIVersusSettings::SetLocal() {
    // Set before SetLocalUser, which chooses the next screen by it.
    Mode = eMode::Local;
    SetLocalUser(ControlManager::playerCount());
    PlayerPrefsWrapper::SetInt(prefsVersusMode, ToInt(Mode));
}

// A local match goes on to the rules. Online, the choice between rank and free match comes next if
// it is offered for this count, otherwise the free match follows directly.
void UIVersusSettings::SetLocalUser(int count) {
    SetLocalUserSilent(count);
    if (!isNetworkMode()) {
        SetScreen(eScreen::HostRules);
    } else if (OffersRankMatch(count)) {
        SetScreen(eScreen::RankOrFree);
    } else {
        FreeMatch();
    }
}

void UIVersusSettings::SetLocalUserSilent(int count) {
    PlayerInfos::SetLocalPlayerCount(count, UISelector::gameMode);
    if (isNetworkMode()) {
        NetworkManager::Instance()->SetLocalPlayerCount(count);
    }
    const auto stored = static_cast<eMatchRule>(Configure::versusDefaultRule());
    // Online, two at one device get Vs_Tag whatever rule is stored; a single player, or any local
    // match, gets the stored one.
    PlayerInfos::SetRule(isNetworkMode() && count > 1 ? eMatchRule::Vs_Tag : stored, UISelector::gameMode);
    _inputSettings->InitInput(count);
}

void UIVersusSettings::Apply() {
    if (!SaveDataManager::isExists() || _creating) {
        return;
    }
    // Applied ahead of the branches, so the input settings stand even if no password is entered
    // afterwards.
    _inputSettings->Apply();

    if (!isNetworkMode()) {
        PlayerInfos::SetRule(numUser() == 2 ? eMatchRule::Vs_Solo : eMatchRule::Vs_Tag, UISelector::gameMode);
        Close();
    } else if (UIVersusRules::usePassWord()) {
        // Creation waits for the code. The callback can ignore its argument, because
        // UIVersusRules::password reads the code from the numpad.
        UINumpad::Instance()->Activate({this, [this](const std::string&) { StartCreating(); }}, {});
    } else {
        StartCreating();
    }
}

void UIVersusSettings::Close(eMode mode) {
    Mode = mode;
    Close();
}

void UIVersusSettings::Close() {
    // On a panel already closed, only the unlock dialog is tried again.
    if (object().activeSelf()) {
        _uiSelector->OnActive();
        object().SetActive(false);
    }
    if (!NetworkManager::Instance()->IsWatching()) {
        UnlockDialog();
    }
}

void UIVersusSettings::UnlockDialog() {
    SystemSavedata& system = SaveDataManager::Instance()->systemData();
    // ShowUnlocked comes last in the condition, so it is called only with the panel closed and
    // something new to show; both saves follow only if it returns true.
    if (!object().activeSelf() && _dialogUnlocked && system._unlockInfo.hasNew() &&
        _dialogUnlocked->ShowUnlocked(system._unlockInfo, false)) {
        _dialogUnlocked->Put({});
        system.Save();
        PlayerPrefsWrapper::Save();
    }
}

// Closes the innermost thing first: the name input, then the battle log, then one screen of the
// open panel. Only with all of these closed does it leave the selection, the one case in which
// skipdialog counts.
void UIVersusSettings::Back(bool skipdialog) {
    if (_followList && _followList->isNameInputing()) {
        _followList->NameInputEnd();
    } else if (_battleLog && _battleLog->isRootActive()) {
        _battleLog->Switch();
    } else if (object().activeSelf()) {
        StepBack();
    } else {
        LeaveSelection(skipdialog);
    }
}

void UIVersusSettings::StepBack() {
    const NetworkManager& session = *NetworkManager::Instance();
    switch (currentScreen) {
        case eScreen::HostRules:
            SetScreen(isNetworkMode() ? eScreen::Online : eScreen::First);
            break;
        case eScreen::OneOrTwo:
            SetScreen(eScreen::First);
            break;
        case eScreen::RankOrFree:
            SetScreen(eScreen::OneOrTwo);
            break;
        case eScreen::Online:
            // The network panel may use the step within its own screens; this panel changes screen
            // only when that returns false.
            if (!_uiNetwork->Back()) {
                const bool isSpectating = session.gameMode() == eGameMode::Watching ||
                                          UINetwork::currentScreen == UINetwork::eScreen::WatchingSettings;
                // Asks the same question as SetLocalUser did on the way in, so that players return
                // by the way they came. Spectators go to OneOrTwo even where a rank match would be
                // offered.
                const bool cameFromRank = !isSpectating && OffersRankMatch(session.LocalPlayerCount());
                SetScreen(cameFromRank ? eScreen::RankOrFree : eScreen::OneOrTwo);
            }
            break;
        case eScreen::First:
            // Once BackScene has gone through, no second question opens during the fade.
            if (!_done) {
                const auto leave = [this] {
                    BackScene();
                    showSettings = true;
                };
                _dialog->Put(Localization::Get(LocalizedTextKey::UI_RETURN_TITLE), {this, leave}, {});
            }
            break;
    }
}

void UIVersusSettings::LeaveSelection(bool skipdialog) {
    // Only an online session is worth a question, and skipdialog suppresses even that. If the
    // player declines, control returns to the selection.
    if (!isNetworkMode() || skipdialog) {
        AfterDisconnected();
        return;
    }
    const auto disconnect = [this] {
        NetworkManager::Instance()->ClearSession();
        AfterDisconnected();
    };
    _dialog->Put(Localization::Get(LocalizedTextKey::ONLINE_DISCONNECT_CONFIRM), {this, disconnect},
                 {this, [this] { _uiSelector->SelectBack(); }});
}

bool UIVersusSettings::BackScene() {
    // During another scene change the request would be ignored, and this panel could never be left.
    if (_done || SceneManager::IsSceneChanging()) {
        return false;
    }
    // Set only when the request goes out, so a refused attempt can be repeated.
    _done = true;
    SceneManager::LoadWithFade("title");
    return true;
}

}  // namespace zentrox
