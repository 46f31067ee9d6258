#pragma once

#include "engine/core/event.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class InGameUICamera;
class PhotoCamera;
class TextLocalizerBase;
class UIPhotoMode;
class uGuiPadSelection;

/// The pause menu, which the first player opens. It stops an offline battle, and leads to the photo mode.
class UIPause : public SingletonBehaviour<UIPause> {
public:
    MEMBER_ENUM(ePauseState, int, None, Root, PhotoMode);
    /// The places of the entries in the cursor's first line.
    MEMBER_ENUM(ePauseMenu, int, Unpause, PhotoMode, Retry, Retreat, SkipTut, Settings);

    /// `None` outside a battle.
    static ePauseState PauseState() { return isExists() ? InstanceIfExist()->pauseState() : ePauseState::None; }
    static bool IsPaused() { return isExists() && InstanceIfExist()->isPaused(); }

    ePauseState pauseState() const { return _pauseState.value(); }
    void SetPauseState(ePauseState state) { _pauseState.Set(state); }
    /// A spectator who watches through the photo camera sees the fight go on.
    bool isPaused() const { return pauseState() != ePauseState::None && !isWatching(); }
    bool isWatching() const;
    /// Unpausing from the photo mode leads back to the menu, and a spectator's menu back to watching.
    void SetPaused(bool paused);
    void TogglePause() { SetPaused(!isPaused()); }
    /// Lets a spectator watch through the photo camera.
    void WatchingMode();
    /// The free camera of the photo mode and of spectators; may be missing.
    Ref<PhotoCamera> photoCamera() const { return _photoCamera; }

    /// The settings panel is shown.
    bool configureMode() const { return _uiConfigure && _uiConfigure->activeSelf(); }
    void SetConfigureMode(bool shown);
    /// The photo mode's panel is shown.
    bool photoUI() const;
    void SetPhotoUI(bool shown);

    /// Words the last entry, which sets the practice partner's behaviour or gives the round up.
    void RefleshPracticeSettings();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    Routine OnStartRoutine() override;
    void OnStep() override;
    void OnFrame() override;
    void OnDisable() override { Time::SetScale(1); }

private:
    void OnStateChange(ePauseState state);
    void ChooseCamera() const;
    void ChooseEntries() const;
    void ShowEntry(ePauseMenu entry, bool shown) const;
    Routine ShowZoneToPhotoCamera();

    bool isListening() const;
    void UpdateInput();
    void TogglePhotoUI();

    /// A first tap on an entry only moves the cursor there.
    void Unpause();
    void PhotoMode();
    void Retry();
    void Retreat();
    void TutSkip();
    void OpenSettings();
    void TogglePracticeSettings();

    Ref<uGuiPadSelection> _padSelection;
    Ref<SceneObject> _pauseScreen;
    Ref<TextLocalizerBase> _practiceSettings;  ///< its grandparent is the entry
    /// An entry is left out when what it leads to is missing.
    Ref<PhotoCamera> _photoCamera;
    Ref<UIPhotoMode> _uiPhotoMode;
    Ref<SceneObject> _uiConfigure;

    Observable<ePauseState> _pauseState;
    Ref<InGameUICamera> _ungameUICamera;
    bool _done = false;  ///< a retry or a retreat is under way
};

}  // namespace zentrox
