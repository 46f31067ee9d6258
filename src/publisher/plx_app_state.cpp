/*
 * Carries two separate signals over the event bus: the freeze of the game, and the app's leaving
 * and returning. SetGamePauseActive stops or restores the clock and tells the audio layer, where
 * SoundPauseComponents answers by setting the pitch of its sources. The platform's pause goes
 * through OnApplicationPause and OnApplicationFocus to the kernel layer, where PlxAppState hears
 * its own event and runs the actions bound by name. Going to the background does not freeze the
 * clock here.
 */
#include "publisher/plx_app_state.h"

#include "engine/core/time.h"
#include "publisher/plexcore_tracker_mgr.h"

namespace zentrox::plexcore {

REGISTER_COMPONENT(PlxAppState);
REGISTER_COMPONENT(SoundPauseComponents);

void PlexcoreSystem::InitAllSystem() { PlexcoreTrackerMgr::Instance()->Init(); }

void PlexcoreSystem::SetGamePauseActive(bool paused) {
    if (paused) {
        // The flag goes up before the event is sent, so a listener that asks IsGamePause() gets
        // true. The old value tells a first freeze from a repeated one.
        const bool already = std::exchange(isGamePause, true);
        GameEventMgr::Instance().Send(TGlobalEvents::PAUSE_GAME, TEventLayer::LayerEnum::AUDIO_EVT);
        // By a second freeze the clock's scale is already 0, and keeping that would leave the game
        // stopped after the thaw. From a scale of 1.5, two freezes keep 1.5 and a single thaw
        // brings it back, as freezes are not counted.
        if (!already) {
            timeScale = Time::scale();
        }
        Time::SetScale(0);
    } else {
        isGamePause = false;
        Time::SetScale(timeScale);
        GameEventMgr::Instance().Send(TGlobalEvents::LIVE_GAME, TEventLayer::LayerEnum::AUDIO_EVT);
    }
}

void PlxAppState::OnCreate() {
    GameEventMgr::Instance().Subscribe(TGlobalEvents::APP_ISBACKGROUND, BackgroundListener(),
                                       TEventLayer::LayerEnum::KERNEL_EVT);
    GameEventMgr::Instance().Subscribe(TGlobalEvents::APP_ISFOCUS, FocusListener(), TEventLayer::LayerEnum::KERNEL_EVT);
}

void PlxAppState::OnDestroy() {
    SingletonMono::OnDestroy();
    GameEventMgr::Instance().Unsubscribe(TGlobalEvents::APP_ISBACKGROUND, BackgroundListener(),
                                         TEventLayer::LayerEnum::KERNEL_EVT);
    GameEventMgr::Instance().Unsubscribe(TGlobalEvents::APP_ISFOCUS, FocusListener(),
                                         TEventLayer::LayerEnum::KERNEL_EVT);
    OnGameInBackgroudEvents.clear();
    OnGameIsFocusedEvents.clear();
}

void PlxAppState::BindEvent_OnGameInBackgroud(std::function<void()> action, const std::string& name) {
    OnGameInBackgroudEvents[name] = std::move(action);
}

void PlxAppState::BindEvent_OnGameIsFocused(std::function<void()> action, const std::string& name) {
    OnGameIsFocusedEvents[name] = std::move(action);
}

// One name may stand in both maps, and both entries go. An unknown name changes nothing.
void PlxAppState::UnBindEvent(const std::string& name) {
    OnGameInBackgroudEvents.erase(name);
    OnGameIsFocusedEvents.erase(name);
}

void PlxAppState::OnApplicationPause(bool paused) {
    // A desktop window loses its focus as it goes, and gains it before it runs again.
    if (!paused) {
        // Runs while isPause is still true from the pause, because OnApplicationFocus sends
        // nothing once it is false. Clearing the flag first would lose APP_ISFOCUS.
        OnApplicationFocus(true);
    }
    isPause = paused;
    Log::Info("[PlxAppState]isPause:{0}, isFocus:{1}", isPause, isFocus);
    // The flag is already up here, so this loss of focus does send APP_ISBACKGROUND.
    if (paused) {
        OnApplicationFocus(false);
    }
}

void PlxAppState::OnApplicationFocus(bool focused) {
    isFocus = focused;
    Log::Info("[PlxAppState]isPause:{0}, isFocus:{1}", isPause, isFocus);
    // A change of focus without a pause is noted in isFocus but sends no event.
    if (!isPause) {
        return;
    }
    GameEventMgr::Instance().Send(focused ? TGlobalEvents::APP_ISFOCUS : TGlobalEvents::APP_ISBACKGROUND,
                                  TEventLayer::LayerEnum::KERNEL_EVT);
}

void PlxAppState::OnGameInBackgroud(int32_t /*id*/, const std::vector<std::any>& /*parameters*/) {
    Log::Info("[PlxAppState]应用切入到了后台");
    // Walks a copy, so an action may bind or unbind names while the loop runs; such changes count
    // from the next event on. The order is that of the names, not of the binding.
    for (const auto& [name, action] : std::map(OnGameInBackgroudEvents)) {
        // An empty std::function can be bound too, and calling one would throw.
        if (action) {
            action();
        }
    }
}

void PlxAppState::OnGameIsFocused(int32_t /*id*/, const std::vector<std::any>& /*parameters*/) {
    Log::Info("[PlxAppState]应用回到了前台");
    for (const auto& [name, action] : std::map(OnGameIsFocusedEvents)) {
        if (action) {
            action();
        }
    }
}

void SoundPauseComponents::ListFields(FieldList& fields) { fields.Add("CAudiosources", CAudiosources); }

void SoundPauseComponents::OnCreate() {
    GameEventMgr::Instance().Subscribe(TGlobalEvents::PAUSE_GAME, {this, &SoundPauseComponents::SEND_GAME_PAUSE},
                                       TEventLayer::LayerEnum::AUDIO_EVT);
    GameEventMgr::Instance().Subscribe(TGlobalEvents::LIVE_GAME, {this, &SoundPauseComponents::SEND_GAME_LIVE},
                                       TEventLayer::LayerEnum::AUDIO_EVT);
}

void SoundPauseComponents::OnDestroy() {
    GameEventMgr::Instance().Unsubscribe(TGlobalEvents::PAUSE_GAME, {this, &SoundPauseComponents::SEND_GAME_PAUSE},
                                         TEventLayer::LayerEnum::AUDIO_EVT);
    GameEventMgr::Instance().Unsubscribe(TGlobalEvents::LIVE_GAME, {this, &SoundPauseComponents::SEND_GAME_LIVE},
                                         TEventLayer::LayerEnum::AUDIO_EVT);
}

void SoundPauseComponents::SEND_GAME_PAUSE(int32_t /*id*/, const std::vector<std::any>& /*parameters*/) {
    Log::Warning("SoundPauseEvents::SEND_GAME_PAUSE");
    SetPitch(0);
}

void SoundPauseComponents::SEND_GAME_LIVE(int32_t /*id*/, const std::vector<std::any>& /*parameters*/) {
    Log::Warning("SoundPauseEvents::SEND_GAME_LIVE");
    SetPitch(1);
}

void SoundPauseComponents::SetPitch(float pitch) {
    for (const Ref<AudioSource>& source : CAudiosources) {
        if (source) {
            source->SetPitch(pitch);
        }
    }
}

}  // namespace zentrox::plexcore
