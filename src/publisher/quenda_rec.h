#pragma once

#include "publisher/singletons.h"

namespace zentrox::plexcore {

/// Asks for a rating on the sixth and seventh start. Off the phone the game asks itself, in its own dialog.
class PlexcoreAppRate : public SingletonMono<PlexcoreAppRate> {
public:
    static void Init();
    static void ShowRateApp();
    /// How often a rating was asked for in this run.
    static int timesAsked() { return _timesAsked; }

private:
    static inline bool isPCEditor = false;
    static inline int _timesAsked = 0;
};

/// Starts the publisher's layer once per run, from the first scene, and counts the app's starts.
class QuendaRec : public Component {
public:
    static constexpr std::string_view kStartTimesKey = "APPSTART_TIMES";
    static constexpr int kMostStarts = 100;

    /// Null, with an error, where no scene holds one.
    static Ref<QuendaRec> Instance();
    void ShowBanner();
    /// Opens the partner's news.
    static void ShowQuendaAd();
    static int appStartTimes() { return app_start_times; }

    /// Counts this start and asks for a rating on the right ones.
    static void CountStart();
    /// After two seconds, `CountStart`; at once nothing, when the device has no network at all.
    static Routine TryRateStars();

protected:
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnGameRefocused();

    static inline Ref<QuendaRec> _instance;
    static inline int app_start_times = 0;

    int count = 0;
    bool isShownAd = false;
};

}  // namespace zentrox::plexcore
