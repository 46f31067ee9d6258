/*
 * This runs the pause menu and the photo mode as one observable state: none, root menu or photo
 * mode. Input and menu actions only change that state, and `OnStateChange` derives the rest from
 * it: the visible panels, the active camera and the time scale. Input is read either in steps or
 * in frames, as the control manager asks. `_done` is shared by the actions that leave the scene,
 * and stops both input and a second departure.
 */
#include "screens/battle/ui_pause.h"

#include "battle/battle_initializer.h"
#include "battle/battle_manager.h"
#include "battle/battle_manager_replay.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "battle/cameras/in_game_ui_camera.h"
#include "battle/cameras/photo_camera.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/campaign/ending.h"
#include "battle/stage/area_zone.h"
#include "battle/stage/center_of_stage.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/body/creature_body.h"
#include "creatures/spawning/creature_factory.h"
#include "creatures/spawning/creature_spawner_practice.h"
#include "engine/render/camera.h"
#include "engine/scene/actions.h"
#include "engine/scene/scenes.h"
#include "engine/ui/controls/control.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "framework/settings/vosk_game_system.h"
#include "input/ai/input_ai.h"
#include "input/control_manager.h"
#include "online/network_manager_vosk.h"
#include "screens/battle/ui_photo_mode.h"
#include "screens/battle/ui_ready.h"
#include "screens/battle/ui_time_count.h"
#include "screens/battle/ui_watching_hud.h"
#include "screens/results/ui_result.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

using BattleMode = BattleInitializer::BattleMode;

constexpr int kFirstPlayer = 0;

bool IsSpectating() { return NetworkManager::isOnline() && NetworkManager::Instance()->IsWatching(); }

bool IsOnlineMatchReady() { return NetworkManager::isOnline() && NetworkManager::Instance()->isMatchReady(); }

// The mode is tested too, because the partner flag alone does not say that a practice is under
// way.
bool IsSparringWithPartner() {
    return BattleInitializer::battleMode == BattleMode::PRACTICE && CreatureSpawnerPractice::opponentIsParter;
}

/// A replay plays back what was recorded: its viewer watches it as a spectator does, and has no creature to give up.
bool IsReplay() { return dynamic_cast<const BattleManagerReplay*>(BattleManager::Instance().get()) != nullptr; }

// Giving up is offered in the endless campaign and in a versus match that one takes part in, but
// not in a replay.
bool CanSelfDestruct() {
    return !IsReplay() &&
           (CampaignManager::isInfinit() || (BattleInitializer::battleMode == BattleMode::VERSUS && !IsSpectating()));
}

}  // namespace

REGISTER_COMPONENT(UIPause);

void UIPause::ListFields(FieldList& fields) {
    fields.Add("_padSelection", _padSelection);
    fields.Add("_pauseScreen", _pauseScreen);
    fields.Add("_practiceSettings", _practiceSettings);
    fields.Add("_photoCamera", _photoCamera);
    fields.Add("_uiPhotoMode", _uiPhotoMode);
    fields.Add("_uiConfigure", _uiConfigure);
}

void UIPause::ListActions(ActionList& actions) {
    actions.Add("TogglePause", this, &UIPause::TogglePause);
    actions.Add("Unpause", this, &UIPause::Unpause);
    actions.Add("PhotoMode", this, &UIPause::PhotoMode);
    actions.Add("Retry", this, &UIPause::Retry);
    actions.Add("Retreat", this, &UIPause::Retreat);
    actions.Add("TutSkip", this, &UIPause::TutSkip);
    actions.Add("OpenSettings", this, &UIPause::OpenSettings);
    actions.Add("TogglePracticeSettings", this, &UIPause::TogglePracticeSettings);
}

// The zone comes last because it may wait for many frames; the state, its subscription and the
// labels must not be held up by it.
Routine UIPause::OnStartRoutine() {
    if (_uiPhotoMode) {
        _uiPhotoMode->SetupPostProcess();
    }
    SetPaused(false);
    _pauseState.Subscribe(this, &UIPause::OnStateChange);
    RefleshPracticeSettings();
    if (_photoCamera && CenterOfStage::zoneExists()) {
        co_await ShowZoneToPhotoCamera();
    }
}

Routine UIPause::ShowZoneToPhotoCamera() {
    // Both the factory and its prefab may arrive later than this component, and both are used
    // right below. The caller has checked `_photoCamera`.
    co_await Until([] { return CreatureFactory::isExists() && CreatureFactory::Instance()->areaRendererPrefab; });
    const Ref<Camera> camera = _photoCamera->realCamera();
    Instantiate(CreatureFactory::Instance()->areaRendererPrefab, camera->transform())
        ->GetComponent<AreaZone>()
        ->SetCamera(camera, nullptr);
}

// Unpausing goes back one level. From the photo mode it leads to the root menu, and from there to
// none. For a watching camera the resting state is the photo mode, so unpausing returns there
// instead of to none.
void UIPause::SetPaused(bool paused) {
    // A request to pause while already paused must not throw the player out of the photo mode into
    // the menu.
    if (paused && isPaused()) {
        return;
    }
    const bool spectates = _photoCamera && _photoCamera->isWatching();
    if (paused || (pauseState() == ePauseState::PhotoMode && !spectates)) {
        SetPauseState(ePauseState::Root);
    } else {
        SetPauseState(spectates ? ePauseState::PhotoMode : ePauseState::None);
    }
}

// Watching shares the photo mode's state, and only the camera tells the two apart.
bool UIPause::isWatching() const {
    return pauseState() == ePauseState::PhotoMode && _photoCamera && _photoCamera->isWatching();
}

// The camera frames the fight first, so that the state's change lets the fight run.
void UIPause::WatchingMode() {
    if (_uiPhotoMode) {
        _uiPhotoMode->WatchingMode();
    } else if (_photoCamera) {
        _photoCamera->WatchingMode();
    }
    SetPauseState(ePauseState::PhotoMode);
}

void UIPause::SetConfigureMode(bool shown) {
    if (_uiConfigure) {
        _uiConfigure->SetActive(shown);
    }
}

bool UIPause::photoUI() const { return _uiPhotoMode && _uiPhotoMode->object().activeSelf(); }

void UIPause::SetPhotoUI(bool shown) {
    if (_uiPhotoMode) {
        _uiPhotoMode->object().SetActive(shown);
    }
}

// Applies a new state to everything that depends on it. The battle manager must exist by then, as
// it is dereferenced at once.
void UIPause::OnStateChange(ePauseState state) {
    BattleManager& battle = *BattleManager::Instance();
    // The entries are brought up to date before the menu is shown, since what they depend on may
    // have changed since it was last open.
    if (state == ePauseState::Root) {
        ChooseEntries();
        RefleshPracticeSettings();
    }
    _pauseScreen->SetActive(state == ePauseState::Root);
    if (state == ePauseState::None) {
        SetConfigureMode(false);
    }
    if (UITimeCount::isExists()) {
        // The photo mode hides the clock, but watching keeps it, as the fight goes on there.
        UITimeCount::Instance()->SetVisible((state != ePauseState::PhotoMode || isWatching()) &&
                                            battle.isTimeCountVisible());
    }

    ChooseCamera();
    // Leaving the photo mode by any way closes its panel and resets its settings.
    if (state != ePauseState::PhotoMode && _uiPhotoMode) {
        SetPhotoUI(false);
        _uiPhotoMode->Reset();
    }

    // Before the fight has begun the time scale is left at `Ready`, so that closing the menu
    // cannot start the fight early.
    if (battle.timeScaleMode() != eTimeScaleMode::Ready) {
        battle.SetTimeScaleMode(isPaused() ? eTimeScaleMode::Paused : eTimeScaleMode::Battle);
    }
    if (!_ungameUICamera) {
        _ungameUICamera = Scenes::Find<InGameUICamera>();
    }
    if (_ungameUICamera) {
        // Runs after `ChooseCamera`, so that it finds the cameras already switched.
        _ungameUICamera->CheckCamera();
    }
}

// Swaps the battle camera and the free one. It does nothing unless the first camera is the one
// being watched.
void UIPause::ChooseCamera() const {
    const Ref<IBattleCamera> view = CameraManager::isExists() ? CameraManager::Instance()->GetCamera(0) : nullptr;
    if (!_photoCamera || !view || UIWatchingHud::cameraIndex != 0) {
        return;
    }
    const bool isPhotoMode = pauseState() == ePauseState::PhotoMode;
    // Someone watching online may use the free camera without being in the photo mode.
    const bool isFree = isPhotoMode || (NetworkManager::isOnline() && NetworkManager::Instance()->IsWatchingCamera());
    if (isPhotoMode) {
        // Copied while the battle view is still in use, so that the photo mode starts from the
        // same picture.
        _photoCamera->CopyFrom(view);
    }
    view->realCamera()->object().SetActive(true);
    // Only the camera component is switched off. Its object stays active, so the view is ready
    // when the free camera ends.
    view->realCamera()->SetEnabled(!isFree);
    _photoCamera->object().SetActive(isFree);
}

// Retry disappears once an online match is ready. The photo mode is withheld during a lesson, and
// from a spectator only while such a match is ready.
void UIPause::ChooseEntries() const {
    const bool isInLesson = Tutorial::tutorialExec();
    ShowEntry(ePauseMenu::SkipTut, isInLesson && Tutorial::Instance()->isSkippable());
    ShowEntry(ePauseMenu::Retry, !IsOnlineMatchReady());
    ShowEntry(ePauseMenu::PhotoMode, _photoCamera && !isInLesson && !(IsSpectating() && IsOnlineMatchReady()));
    ShowEntry(ePauseMenu::Settings, static_cast<bool>(_uiConfigure));
}

void UIPause::ShowEntry(ePauseMenu entry, bool shown) const {
    // The enum's number is the index within the first group, so the buttons there must keep the
    // order of `ePauseMenu`.
    _padSelection->GetSelectable(0, ToInt(entry))->object().SetActive(shown);
}

void UIPause::RefleshPracticeSettings() {
    // One entry has two uses: it switches the partner's behaviour in sparring and gives up the
    // creature elsewhere. Where neither applies, the object two levels above the label is hidden,
    // and the whole entry with it.
    _practiceSettings->object().parent()->parent()->SetActive(IsSparringWithPartner() || CanSelfDestruct());
    if (IsSparringWithPartner()) {
        // The mode's value becomes part of the text key, so each mode needs a matching `AI_MODE_`
        // entry.
        const std::string mode = Localization::Get(Format("AI_MODE_{0}", InputAi::practiceAiMode));
        _practiceSettings->SetText(Localization::Get(LocalizedTextKey::VS_CPU) + ":" + mode);
    } else {
        _practiceSettings->SetText(Localization::Get(LocalizedTextKey::UI_JIKETU));
    }
}

// False once the scene is being left and while the ready screen is up, so that a press then cannot
// open the menu.
bool UIPause::isListening() const { return !_done && ControlManager::isExists() && !UIReady::isExistsAndActive(); }

void UIPause::OnStep() {
    // `OnFrame` tests the opposite, so input is read in just one of the two hooks and a press is
    // not handled twice.
    if (isListening() && ControlManager::updateOnFixedUpdate()) {
        UpdateInput();
    }
}

void UIPause::OnFrame() {
    if (!isListening()) {
        return;
    }
    // Between rounds the menu may not stay open. This repeats each frame, so an ordinary photo
    // mode closes in two: first to the root menu, then to none.
    if (BattleManager::Instance()->isInterval()) {
        SetPaused(false);
        return;
    }
    if (!ControlManager::updateOnFixedUpdate()) {
        UpdateInput();
    }
    if (pauseState() == ePauseState::PhotoMode && _uiPhotoMode && !_photoCamera->isWatching()) {
        _uiPhotoMode->PhotmodeUpdate();
    } else if (_uiPhotoMode && Configure::hideHud()) {
        // The fight is seen through the photo mode's look then, its depth of field too.
        _uiPhotoMode->FocusOnMainPlayer();
    }
}

void UIPause::UpdateInput() {
    const ControlManager& controls = *ControlManager::Instance();
    // Start comes first, so pressing both buttons together toggles the pause and leaves the photo
    // panel alone. It is ignored during a scene change and the ending.
    if (!SceneManager::IsSceneChanging() && controls.GetButtonDown(kFirstPlayer, eBUTTONS::Start) &&
        !Ending::IsPlaying()) {
        TogglePause();
    } else if (pauseState() == ePauseState::PhotoMode && controls.GetButtonDown(kFirstPlayer, eBUTTONS::Back)) {
        TogglePhotoUI();
    }
}

/// The same button starts the hyper mode, which comes first while the fight runs with the panel hidden.
void UIPause::TogglePhotoUI() {
    const Ref<CreatureBody> player = BattleManager::Instance()->mainPlayer();
    if (photoUI()) {
        // The press is used up here, or the creature could take the same one as its order to start
        // the hyper mode.
        ControlManager::Instance()->ClearButtonDown(kFirstPlayer, eBUTTONS::Back);
        // With the panel hidden, it reopens if time stands still, if there is no player, or if the
        // hyper mode is not ready. Otherwise the press is left for the creature.
        SetPhotoUI(false);
    } else if (Time::scale() == 0 || !player || !player->isHyperReady()) {
        SetPhotoUI(true);
    }
}

// An entry acts on the first tap, as a button of any other menu does.
void UIPause::Unpause() {
    Log::Info("Unpause");
    SetPaused(false);
}

// The panel opens with the photo mode, so that its way back is in sight.
void UIPause::PhotoMode() {
    SetPauseState(ePauseState::PhotoMode);
    SetPhotoUI(true);
}

void UIPause::Retry() {
    // The exchange lets only the first call through, and as `Retreat` uses the same flag, the two
    // cannot both load a scene.
    if (!std::exchange(_done, true)) {
        SceneManager::LoadWithFade(SceneManager::LevelName());
    }
}

// Leaves the fight in one of three ways: offline or in a tutorial the selector scene is loaded, a
// player in an online match surrenders, and a spectator or a campaign player ends the session
// before loading.
void UIPause::Retreat() {
    if (std::exchange(_done, true)) {
        return;
    }
    UIResult::ClearContinueCount();

    const Ref<NetworkManagerVosk> session = NetworkManagerVosk::InstanceVosk();
    if (!Tutorial::isExists() && session && session->IsConnected()) {
        if (session->gameMode() != eGameMode::Campaign && !session->IsWatching()) {
            session->SendSurrender();
            // Returns without loading a scene; `_done` stays set, so the surrender is sent only
            // once.
            return;
        }
        session->ClearSession();
    }
    SceneManager::LoadWithFade(VoskGameSystem::selectorSceneName);
}

void UIPause::TutSkip() {
    if (Tutorial::isExists()) {
        Tutorial::Instance()->TutSkip();
    }
    // Runs even when there is no tutorial, so the entry closes the menu in either case.
    Unpause();
}

void UIPause::OpenSettings() { SetConfigureMode(true); }

void UIPause::TogglePracticeSettings() {
    using Mode = decltype(InputAi::practiceAiMode);
    constexpr int kModeCount = 3;
    if (IsSparringWithPartner()) {
        // Steps through the modes and wraps round: 0, 1, 2, then 0 again. `kModeCount` has to
        // match the number of modes.
        InputAi::practiceAiMode = static_cast<Mode>((ToInt(InputAi::practiceAiMode) + 1) % kModeCount);
        RefleshPracticeSettings();
    } else if (CanSelfDestruct()) {
        // The state goes straight to none, which sets the battle's time scale again before the
        // creature is killed, so that its end plays out in a running fight.
        SetPauseState(ePauseState::None);
        BattleManager::Instance()->KillLocalAlly();
    }
}

}  // namespace zentrox
