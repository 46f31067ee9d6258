/*
 * Runs a side menu that starts practice, returns to the campaign or minimises the window until
 * players have arrived. _state ties the choices together: Done means that a way out of the screen
 * has been taken and blocks another, and Minimum means that the window is waiting to be restored.
 * Practice and campaign also mark the selector as done.
 */
#include "screens/lobby/ui_nagara.h"

#include "battle/battle_initializer.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/stage/stage_dictionary.h"
#include "engine/platform/application.h"
#include "engine/platform/window.h"
#include "engine/ui/controls/control.h"
#include "framework/localization/localization.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/sound/sound_manager.h"
#include "input/control_manager.h"
#include "menus/versus/ui_selector.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/versus/ui_versus_settings.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UINagara);

void UINagara::ListFields(FieldList& fields) {
    fields.Add("_selection", _selection);
    fields.Add("_selector", _selector);
}

void UINagara::ListActions(ActionList& actions) {
    actions.Add("Switch", this, &UINagara::Switch);
    actions.Add("ToTraining", this, &UINagara::ToTraining);
    actions.Add("ToCampaign", this, &UINagara::ToCampaign);
    actions.Add("ToMinimize", this, &UINagara::ToMinimize);
}

bool UINagara::canMinimize() { return Application::edition() == Edition::Desktop && Window::isOpen(); }

void UINagara::MinimizeWindow() { Window::Minimize(); }

void UINagara::MormalWindow() { Window::Restore(); }

void UINagara::OnCreate() {
    if (!canMinimize()) {
        // Where the window cannot be minimised, the menu entry is hidden; ToMinimize repeats the
        // check for itself.
        _selection->GetSelectable(0, kMinimizeLine)->object().SetActive(false);
    }
}

void UINagara::OnFrame() {
    if (_state == eState::Done || SceneManager::IsSceneChanging() || UIDialogNetwork::isActive()) {
        return;
    }
    // Back is left alone while the selector has a selection active, so one press does not also
    // open this menu.
    if (ControlManager::Instance()->GetButtonDown(0, eBUTTONS::Back) && !_selector->isSelectionActive()) {
        Switch();
    }
}

void UINagara::Switch() {
    // While this object is inactive in the hierarchy its menu cannot be shown, so a dialog offers
    // practice instead.
    if (!object().activeInHierarchy()) {
        UIDialogNetwork::Instance()->Put(Localization::Get(LocalizedTextKey::UI_VOSKTEST2),
                                         {this, &UINagara::ToTraining}, {});
    } else if (_selection->isActive()) {
        _selection->FadeOut();
    } else {
        _selection->Activate();
    }
}

void UINagara::ToTraining() {
    if (_state == eState::Done || SceneManager::IsSceneChanging()) {
        return;
    }
    // Practice that the campaign did not start is the versus player's, and no level of the campaign counts it.
    CampaignManager::ClarLevelIndex();
    // Set before the setup and the load, so a second press returns at the check above.
    _state = eState::Done;
    using enum NetworkManagerVosk::WaitingMode;
    NetworkManagerVosk::waitingMode = UIVersusSettings::isNetworkMode() ? Versus : VersusOff;
    BattleInitializer::battleMode = BattleInitializer::BattleMode::PRACTICE;
    MatchInfos::ClearWinCount();

    UISelector::GetPlayerInfo(0).SetNetworkId(NetworkManager::Instance()->GetPlayerNetworkId(0));
    UISelector::PrepareSlot(0);
    PlayerInfos::CalcFromNetwork();

    MatchInfos::stageIndex = UISelector::stageIndex();
    UISelector::StageCache();
    // Must run between storing the index and looking up the scene, so that the scene name comes
    // from the index as it stands after any random choice.
    MatchInfos::CalcStageRandomIndexIfNeeded();
    SceneManager::LoadWithFade(StageDictionary::Instance()->GetStageInfo(MatchInfos::stageIndex).sceneName());
    _selector->MarkDone();
}

void UINagara::ToCampaign() {
    // Done is tested first, so BackScene is not called again once the player is leaving. If
    // BackScene returns false, nothing changes and the choice can be made again.
    if (_state != eState::Done && _selector->BackScene()) {
        _state = eState::Done;
        NetworkManagerVosk::waitingMode = NetworkManagerVosk::WaitingMode::Versus;
        _selector->MarkDone();
    }
}

void UINagara::ToMinimize() {
    if (!canMinimize()) {
        return;
    }
    // OnFilledPlayers acts only in this state, so it marks that the window was minimised from
    // here.
    _state = eState::Minimum;
    _selection->FadeOut();
    MinimizeWindow();
    NetworkManagerVosk::InstanceVosk()->filledPlayers = {
        [this](NetworkManagerVosk::WaitingMode mode) { OnFilledPlayers(mode); }, this};
}

void UINagara::OnFilledPlayers(NetworkManagerVosk::WaitingMode /*mode*/) {
    Log::Info("OnFilledPlayers");
    // Only the first call after minimising sounds the warning and restores the window, since the
    // state then returns to Normal. A state of Done set in the meantime is left alone.
    if (_state == eState::Minimum) {
        SoundManager::PlaySystemSound(SoundManager::eSystemSound::Warn);
        _state = eState::Normal;
        MormalWindow();
    }
}

}  // namespace zentrox
