/*
 * Drives the title screen, from a locked start to a single exit into the home scene or the first
 * level. OnCreate locks the buttons and starts the login, and OnStartRoutine unlocks them once
 * dialogs, startup and scene changes are over. The exits share `_done`: the first one sets it and
 * later ones do nothing. The save picker leads back into Campaign, while the settings open on top
 * of the title and return to it.
 */
#include "menus/title/ui_title.h"

#include "battle/battle_initializer.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "battle/quality/post_processing.h"
#include "engine/platform/application.h"
#include "engine/ui/controls/button.h"
#include "framework/match/match_infos.h"
#include "framework/prefs/player_prefs.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/startup/initializer.h"
#include "framework/video/video_play_from_streaming.h"
#include "input/control_manager.h"
#include "menus/title/ui_savedata_sel.h"
#include "online/account/accounts.h"
#include "screens/lobby/ui_dialog_network.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

constexpr float kInertSeconds = 0.5f;
constexpr const char* kHomeScene = "selector_home";

}  // namespace

REGISTER_COMPONENT(UITitle);

void UITitle::ListFields(FieldList& fields) {
    fields.Add("_selection", _selection);
    fields.Add("_activeButtons", _activeButtons);
    fields.Add("_savedadataSelSign", _savedadataSelSign);
    fields.Add("_savedadataSel", _savedadataSel);
    fields.Add("_bg", _bg);
    fields.Add("_movie", _movie);
    fields.Add("_settingsSceneName", _settingsSceneName);
}

void UITitle::ListActions(ActionList& actions) {
    actions.Add("ToHome", this, &UITitle::ToHome);
    actions.Add("ToScene", this, &UITitle::ToScene);
    actions.Add("ShowSavedataSel", this, &UITitle::ShowSavedataSel);
    actions.Add("ToSettings", this, &UITitle::ToSettings);
    actions.Add("AppExit", this, &UITitle::AppExit);
}

void UITitle::OnCreate() {
    if (_movie) {
        _movie->SetActive(true);
    }
    // Puts the cursor back on the entry that ToScene noted when the title was last left through
    // it.
    _selection->SetFirstIndex(_prevSelected);
    SetInteractive(false);
    MatchInfos::ClearBattleCount();

    StartRoutine(URPUtil::LoadUIPostProcess());
    URPUtil::SetPostProcessEnable(transform());
    StartRoutine(LogIn());
}

Routine UITitle::LogIn() {
    co_await Until(Accounts::isExists);
    // A login already under way or finished is left alone, so coming back to the title does not
    // start a second one.
    if (Accounts::loginState() == LoginState::None) {
        Accounts::StartLogin();
    }
}

Routine UITitle::OnStartRoutine() {
    // The waits run in turn, and one that has passed is not checked again.
    co_await RealSeconds(kInertSeconds);
    co_await While(UIDialogNetwork::isActive);
    co_await While(Initializer::isExists);
    // The scene manager would ignore an exit now, and the title would count it as its one exit all the same.
    co_await While(SceneManager::IsSceneChanging);
    SetInteractive(true);

    // An exhibition starts from a default save each time the title is shown, so one player's
    // progress does not reach the next.
    if (VoskGameSystem::isExhibition()) {
        CampaignManager::ClarLevelIndex();
        SaveDataManager::Instance()->SetDefault();
    }
}

void UITitle::SetInteractive(bool interactive) {
    for (const Ref<Button>& button : _activeButtons) {
        button->SetEnabled(interactive);
    }
    _selection->SetEnabled(interactive);
}

void UITitle::OnFrame() {
    if (_savedadataSelSign) {
        // The sign is also the gate for ShowSavedataSel, which opens the picker only while it is
        // active. With buttons it shows at index 0 alone; on other devices it stays on.
        _savedadataSelSign->SetActive(!uGuiPadSelection::isButtonDevice() || _selection->currentIndex() == 0);
    }
    if (ControlManager::isExists() && ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::RIGHT, 0)) {
        ShowSavedataSel();
    }
}

void UITitle::ShowSavedataSel() {
    if (_savedadataSelSign && _savedadataSelSign->activeInHierarchy() && _selection->isActive()) {
        // Set before the picker is activated, so that a row cannot be chosen without it.
        _savedadataSel->onSelected = {this, &UITitle::Campaign};
        _savedadataSel->object().SetActive(true);
    }
}

void UITitle::ToHome() {
    if (!VoskGameSystem::isExhibition()) {
        Campaign();
    } else if (!_done) {
        LevelDictionary::isExhibition = true;
        SaveDataManager::Instance()->SetDefault();
        StartFirstLevel();
    }
}

// Also runs as the picker's `onSelected`, after the row has reloaded its slot. A slot that exists
// leads to the home scene, a new one straight to the first level.
void UITitle::Campaign() {
    if (_done) {
        return;
    }
    PlayerPrefs::ReloadForce();
    SaveDataManager::Instance()->Load();
    CampaignManager::ClarLevelIndex();
    // Undoes what ToHome sets for an exhibition; the flag is static and outlasts this screen.
    LevelDictionary::isExhibition = false;

    if (PlayerPrefs::IsExist()) {
        BattleInitializer::battleMode = BattleInitializer::BattleMode::LEVEL;
        // `_done` must still be false here, since ToScene sets it itself and ignores the call when
        // it is already set.
        ToScene(kHomeScene);
    } else {
        StartFirstLevel();
    }
}

// Does not test `_done` itself; both callers do so first.
void UITitle::StartFirstLevel() {
    VoskGameSystem::selectorSceneName = kHomeScene;
    LevelDictionary::Instance()->LoadLevel(eStages::Ring, 0, SceneManager::kNoTips);
    _done = true;
}

void UITitle::ToScene(const std::string& scene) {
    // Of two quick presses only the first changes the scene, and only it records the cursor's
    // index.
    if (!std::exchange(_done, true)) {
        _prevSelected = _selection->currentIndex();
        SceneManager::LoadWithFade(scene);
    }
}

void UITitle::ToSettings() {
    if (!settingCo && !_done) {
        settingCo = StartRoutine(RunSettings());
    }
}

// Hides the title's selection, loads the settings over it and waits until their root object is
// gone, which is the signal that they were closed. With no such root the loop is skipped and the
// scene is unloaded at once.
Routine UITitle::RunSettings() {
    _selection->object().SetActive(false);
    co_await SceneManager::LoadExec(_settingsSceneName, LoadMode::Additive);

    const Ref<SceneObject> root = Scenes::FindByTag("AdditiveRoot");
    while (root) {
        co_await NextFrame{};
    }
    Scenes::Unload(_settingsSceneName);
    _selection->Activate();
}

void UITitle::AppExit() { Application::Quit(); }

// Without a movie, which the load has reported, the background stays.
Routine UITitle::PlayMovie() {
    const Ref<SceneObject> movieTemplate = co_await Bundles::LoadTemplateAsync("videos", "TitleVideo");
    if (!movieTemplate) {
        co_return;
    }
    const Ref<SceneObject> movie = Instantiate(movieTemplate);
    co_await NextFrame{};
    const Ref<VideoPlayFromStreaming> player = movie->GetComponentInChildren<VideoPlayFromStreaming>();
    // The background stays until the player reports that it is playing, so no empty picture shows
    // in between.
    co_await Until([player] { return player->isPlaying(); });
    _bg->SetActive(false);
}

}  // namespace zentrox
