#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "publisher/game_event_mgr.h"

namespace zentrox::plexcore {

/// The layer's freeze of the whole game, around a full-screen advert.
class PlexcoreSystem {
public:
    /// Starts the analytics.
    static void InitAllSystem();
    /// On: announces it to the sound, keeps the time scale in force and stops the clock. Off: restores that scale and
    /// announces it. A second freeze keeps the scale that the first one kept.
    static void SetGamePauseActive(bool paused);
    static bool IsGamePause() { return isGamePause; }
    static float savedTimeScale() { return timeScale; }

private:
    static inline bool isGamePause = false;
    static inline float timeScale = 1;
};

/// Turns the app's going to the background and coming back into events of the bus, and runs named actions for them.
class PlxAppState : public SingletonMono<PlxAppState> {
public:
    void Initialize() {}
    /// An action of the same name is replaced.
    void BindEvent_OnGameInBackgroud(std::function<void()> action, const std::string& name);
    void BindEvent_OnGameIsFocused(std::function<void()> action, const std::string& name);
    void UnBindEvent(const std::string& name);

    /// The platform's news; a desktop's window reports focus with its pause.
    void OnApplicationFocus(bool focused);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnGameInBackgroud(int32_t id, const std::vector<std::any>& parameters);
    void OnGameIsFocused(int32_t id, const std::vector<std::any>& parameters);
    OnEvent BackgroundListener() { return {this, &PlxAppState::OnGameInBackgroud}; }
    OnEvent FocusListener() { return {this, &PlxAppState::OnGameIsFocused}; }

    std::map<std::string, std::function<void()>> OnGameInBackgroudEvents;
    std::map<std::string, std::function<void()>> OnGameIsFocusedEvents;
    bool isPause = false;
    bool isFocus = false;
};

/// Silences its sources while the game is frozen for an advert.
class SoundPauseComponents : public Component {
public:
    void SEND_GAME_PAUSE(int32_t id, const std::vector<std::any>& parameters);
    void SEND_GAME_LIVE(int32_t id, const std::vector<std::any>& parameters);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetPitch(float pitch);

    std::vector<Ref<AudioSource>> CAudiosources;
};

}  // namespace zentrox::plexcore
