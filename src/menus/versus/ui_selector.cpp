/*
 * Runs the selection screen before a battle, with a panel for each player over the shared player
 * records. OnActive opens the panels and applies the recorded choices; setters write to the record
 * and the panel, and note local changes for the network. OnFrame follows the session, sends noted
 * changes, reads input and checks whether the selection is done. Choices are not applied before
 * the save data exists, and while the settings screen is showing, this one closes itself.
 */
#include "menus/versus/ui_selector.h"

#include "battle/campaign/campaign_manager.h"
#include "creatures/creature_dictionary.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "framework/localization/text_localizer.h"
#include "framework/match/player_infos.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/sound/bgm_manager.h"
#include "input/control_manager.h"
#include "menus/versus/ui_selector_element.h"
#include "online/account/accounts.h"
#include "online/network_manager_vosk.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_follow_list.h"
#include "screens/lobby/ui_nagara.h"
#include "screens/versus/ui_stage_sel.h"
#include "screens/versus/ui_versus_settings.h"

namespace zentrox {

REGISTER_COMPONENT(UISelector);

void UISelector::ListFields(FieldList& fields) {
    UISelectorBase::ListFields(fields);
    fields.Add("_vs", _vs);
    fields.Add("_stageSel", _stageSel);
    fields.Add("_stageButton", _stageButton);
    fields.Add("_fightButton", _fightButton);
    fields.Add("_stageName", _stageName);
    fields.Add("_bgImage", _bgImage);
    fields.Add("_backButton", _backButton);
    fields.Add("_dialog", _dialog);
    fields.Add("_practiceDialog", _practiceDialog);
    fields.Add("_nagara", _nagara);
    fields.Add("_followList", _followList);
    fields.Add("_training", _training);
    fields.Add("_watchScreen", _watchScreen);
    fields.Add("_choosingControls", _choosingControls);
    fields.Add("_cpuLevelHints", _cpuLevelHints);
    fields.Add("_teamChangeButton", _teamChangeButton);
    fields.Add("_timeCount", _timeCount);
}

void UISelector::ListActions(ActionList& actions) {
    actions.Add("Back", this, &UISelector::Back);
    actions.Add("ChangeColor", this, &UISelector::ChangeColor);
    actions.Add("ChangeStage", this, &UISelector::OnClickedStage);
    actions.Add("SetNextCreature", this, &UISelector::SetNextCreature);
    actions.Add("Finish", this, &UISelector::Finish);
    actions.Add("Practice", this, &UISelector::Practice);
    actions.Add("TeamChange", this, &UISelector::TeamChange);
    actions.Add("ToggolePlayerVariable", this, &UISelector::ToggolePlayerVariable);
}

// Gives a reference to the record of the current game mode, so writing through it changes what the
// rest of the game reads.
PlayerInfo& UISelector::GetPlayerInfo(int slot) { return PlayerInfos::SetPlayerInfo(slot, gameMode); }

eCreatureType UISelector::GetCreature(int slot) { return GetPlayerInfo(slot).creatureType; }

eGadgetType UISelector::GetGadget(int slot, int hand) { return GetPlayerInfo(slot).GetGadget(hand); }

// Capped at the number of panels the screen can handle, which keeps loops over slots within range
// even if the mode has more players.
int UISelector::playerCount() const { return std::min(PlayerInfos::GetPlayerCount(gameMode), kMaxPlayers); }

void UISelector::SetPlayerCount(int count) {
    PlayerInfos::SetPlayerCount(count, gameMode);
    ShowPanelsInUse();
}

void UISelector::ShowPanelsInUse() {
    for (int position = 0; position < elementCount(); ++position) {
        _elements[position]->object().SetActive(position < playerCount());
    }
}

bool UISelector::isSelectionActive() const { return !_elements.empty() && _elements.front()->isGridSelecting(); }

void UISelector::OnCreate() {
    RestoreStage();
    StartRoutine(RegisterHandlers());
    AddSideButtons();
}

// Waits for the save data before the recorded choices are applied. If OnActive ran earlier it
// skipped them, and RefleshCreatures makes up for that here.
Routine UISelector::OnStartRoutine() {
    const std::string& scene = SceneManager::LevelName();
    VoskGameSystem::selectorSceneName = scene.empty() ? "selector_vs" : scene;
    co_await Until(&SaveDataManager::isExists);

    RefleshCreatures();
    RefleshStage(false);
    _isReady = true;
    CampaignManager::ClarLevelIndex();
}

void UISelector::OnDisable() {
    if (const Ref<BgmManager> music = BgmManager::InstanceIfExist()) {
        music->SetVolumeMultiplier(1);
    }
}

void UISelector::OnDestroy() {
    RemoveHandlers();
    // With -1 the held picture bundle is released and no other is noted.
    _background.UnloadBg(-1);
}

void UISelector::RefleshCreatures() {
    for (int slot = 0; slot < playerCount(); ++slot) {
        PlayerInfo& player = GetPlayerInfo(slot);
        for (eGadgetType& gadget : player.gadGet) {
            // Replaces the recorded gadget by the type that the catalogue's entry for it names,
            // before the panels show it.
            gadget = GadgetDictionary::Instance()->GetGadgetInfo(gadget)->gadgetType();
        }
        ApplyChoices(slot, true);
        GetElement(slot)->SetKnockDownCount(player.knockDown);
    }
}

// Puts a record's choices into its panel again. The gadgets are set as not local, so showing them
// does not mark anything to be sent.
void UISelector::ApplyChoices(int slot, bool local) {
    SetCreature(slot, GetCreature(slot), local);
    for (int hand = 0; hand < PlayerInfo::gadCount; ++hand) {
        SetGadget(slot, hand, GetGadget(slot, hand), false, false);
    }
}

// An unknown kind falls back to Zwi, and so does one that a local player does not have available.
// For a remote player availability is not tested, since it is this device's catalogue that would
// answer.
void UISelector::SetCreature(int slot, eCreatureType type, bool local) {
    const CreatureDictionary& catalogue = *CreatureDictionary::Instance();
    const CreatureDictionary::CreatureInfo* info = catalogue.GetCreatureInfo(type);
    if (!info || (local && !info->isAvailable())) {
        type = eCreatureType::Zwi;
    }

    // Stores the new kind and compares it with the old in one step. Only a real, local change is
    // marked, so setting the same kind again, or one received from others, is not sent back.
    const bool isChanged = std::exchange(GetPlayerInfo(slot).creatureType, type) != type;
    isNetworkDirty |= local && isChanged;

    const Ref<UISelectorElement> panel = GetElement(slot);
    panel->SetCreatureNameStr(catalogue.GetCreatureName(type));
    panel->LoadCreature(type);
}

void UISelector::SetNextCreature(int slot) {
    // The catalogue steps only onto kinds that are available, and stops after one lap.
    SetCreature(slot, CreatureDictionary::Instance()->NextCreature(GetCreature(slot), +1));
}

const GadgetDictionary::GadgetInfo* UISelector::SetGadget(int slot, int hand, eGadgetType type, bool local,
                                                          bool checkTwoHand) {
    const auto before = GetPlayerInfo(slot).GetGadget();
    const GadgetDictionary::GadgetInfo* info = GetElement(slot)->SetGadget(hand, type, local, checkTwoHand);
    // Compares the gadgets held before and after instead of trusting the argument, since the panel
    // decides what is really taken.
    isNetworkDirty |= local && before != GetPlayerInfo(slot).GetGadget();
    return info;
}

void UISelector::SetOwnerName(int slot, std::string text) { GetElement(slot)->SetOwnerName(std::move(text)); }

void UISelector::ChangeColor() { GetElement(mainPlayerOparateIndex)->ChangeColor(+1); }

// Opens the screen for a new round of choosing. Records are cleared and choices applied before a
// panel opens, so it shows the new state.
void UISelector::OnActive() {
    SetEnabled(true);
    RefleshNagara();
    ShowPanelsInUse();

    // The seats may have changed since the last time, so everybody starts over.
    mainPlayerOparateIndex = 0;
    for (int slot = 0; slot < playerCount(); ++slot) {
        GetPlayerInfo(slot).ClearParam(!isOnline());
        if (_isReady) {
            ApplyChoices(slot, true);
        }
        OpenPanel(slot);
    }

    if (isOnline()) {
        // Sends the first player's choices at once, without waiting for a change, so that the
        // other side has something to show.
        SendSelector(0);
    }
    RefleshStage(false);
    OnRecvRules();
    // Until this is set, OnLateFrame leaves the panels' cameras and texts alone.
    isActivated = true;
}

void UISelector::OpenPanel(int slot) {
    const NetworkManager& session = *NetworkManager::Instance();
    const PlayerInfo& player = GetPlayerInfo(slot);
    const Ref<UISelectorElement> panel = GetElement(slot);

    // Online, a remote seat stays hidden until its data has come. With one local player, slot 0
    // shows at once and slot 1 only after its choices are received; a spectator sees the panels in
    // any case.
    panel->SetVisible(!isOnline() || session.IsWatching() || slot < session.LocalPlayerCount() || isReceived[slot]);
    panel->SetOwnerName(OwnerName(slot));
    // Remote players do not choose here, so their state is not set.
    if (player.inputType != eInputType::Netw) {
        SetPlayerState(slot, eSTATE::CREATURE_SEL);
        panel->SetNameHighlight(slot == 0 || !IsEditedByFirstPad(slot));
    }
}

// A spectator's first panel is the host's, and no panel is its own.
std::string UISelector::OwnerName(int slot) {
    const PlayerInfo& player = GetPlayerInfo(slot);
    if (!isOnline()) {
        return player.GetInputDesc();
    }
    if (NetworkManager::Instance()->IsWatching()) {
        return player.uniqueName;
    }
    return slot == 0 ? Accounts::GetUserName(0) : player.GetInputDesc();
}

// Can be repeated without harm, and has to be: AcceptsInput calls it on each frame while the
// settings screen is showing.
void UISelector::Deactivate() {
    for (const Ref<UISelectorElement>& panel : _elements) {
        panel->SetVisible(false);
        panel->SetCameraVisible(false);
        panel->Clear();
    }
    // Forgets who has reported, so that remote panels wait for new data when the screen opens
    // again.
    isReceived = {};
    if (_isReady) {
        SetEnabled(false);
    }
    _stageSel->FadeOut();
    SetTimeCountActive(false);
    ShowBackButton(true);
}

void UISelector::Back() {
    // Once the selection is done, the way back is closed.
    if (!_done) {
        _vs->Back(false);
    }
}

bool UISelector::BackScene() { return _vs->BackScene(); }

void UISelector::SelectBack() {
    if (playerStates[0] == eSTATE::BACK) {
        _backButton->Focus();
    }
}

void UISelector::ShowBackButton(bool shown) { _backButton->object().SetActive(shown); }

// The order counts: the session is followed before changes are sent, and input is read after that,
// so a change made by this frame's input goes out on the next frame.
void UISelector::OnFrame() {
    if (!BgmManager::isExists()) {
        return;
    }
    // Repeated on each frame, so the picture keeps its proportions when the image changes size.
    StageBackground::Crop(*_bgImage);
    FollowSession();
    // Takes the mark and clears it together. Several changes since the last frame go out as one
    // message.
    if (std::exchange(isNetworkDirty, false)) {
        SendSelector(0);
    }
    RefleshTraining();

    // Asked once and kept, because the question may also close the screen.
    const bool acceptsInput = AcceptsInput();
    // While the watch screen is up, cancel is the only pad input handled here.
    if (_watchScreen && _watchScreen->activeSelf()) {
        if (acceptsInput && ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::CANCEL, 0)) {
            Back();
        }
    } else if (acceptsInput && !_done) {
        ReadPads();
    }

    // The screen may have been disabled a moment ago by AcceptsInput, in which case nothing may be
    // concluded from its panels.
    if (!_done && enabled()) {
        CheckDone();
    }
    RefleshStageHighlight();
    UpdateCAnvasGrpup();
}

// Not a mere question: with the settings screen showing, it closes this one. Otherwise input needs
// a finished start, no open dialog or follow list, and no scene change under way.
bool UISelector::AcceptsInput() {
    if (_vs->object().activeSelf()) {
        Deactivate();
        return false;
    }
    // A panel that is not assigned counts as not shown.
    const auto isShown = [](Ref<Component> panel) { return panel && panel->object().activeSelf(); };
    return _isReady && !isShown(_dialog) && !isShown(_followList) && !UIDialogNetwork::isActive() &&
           !SceneManager::IsSceneChanging();
}

void UISelector::RefleshTraining() {
    const bool isBackPressed = ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::BACK, 0);
    if (_training) {
        // Training is offered only offline, with the computer in the second seat.
        _training->SetActive(!isOnline() && GetPlayerInfo(1).inputType == eInputType::Cpu);
        // An open picker keeps the back input from starting training. Players and preferences are
        // saved first, since the scene is then left.
        if (!_done && _training->activeInHierarchy() && isBackPressed && !isSelectionActive()) {
            PlayerInfos::Save();
            PlayerPrefsWrapper::Save();
            _nagara->ToTraining();
        }
    }
    if (NetworkManagerVosk::IsVariable() && isBackPressed) {
        ToggolePlayerVariable();
    }
}

// With mouse or touch, an open picker leaves pointer blocking to the panels that are picking. With
// a pad, or with no picker open, every panel blocks.
void UISelector::UpdateCAnvasGrpup() {
    const bool onlyPickers =
        ControlManager::mouseAndKeyboadOrTouch() &&
        std::ranges::any_of(_elements, [](const Ref<UISelectorElement>& panel) { return panel->isGridSelecting(); });
    for (const Ref<UISelectorElement>& panel : _elements) {
        panel->SetBlocksPointer(!onlyPickers || panel->isGridSelecting());
    }
}

void UISelector::OnLateFrame() {
    if (!isActivated || _done) {
        return;
    }
    // Nobody sees the other side's choices before the battle, and who sits it out sees none.
    const bool seesNone = !NetworkManagerVosk::CheckPlayerVariableJoin(0) || NetworkManager::Instance()->IsWatching();
    for (int slot = 0; slot < playerCount(); ++slot) {
        const Ref<UISelectorElement> panel = GetElement(slot);
        // A remote player on the first team is not secret, so a partner's panel stays visible
        // while an opponent's camera and texts are hidden.
        const bool isSecret = seesNone || (panel->isNetworkPlayer() && panel->teamId() != eTEAM_ID::P0);
        panel->SetCameraVisible(!isSecret);
        panel->SetTextsVisible(!isSecret);
    }
}

}  // namespace zentrox
