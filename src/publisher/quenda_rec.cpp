/*
 * Starts the publisher's services once, keeps them across scenes and counts app starts to decide
 * when to ask for a rating. OnCreate claims the single instance, sets up the services in turn and
 * binds OnGameRefocused to the app's return. TryRateStars runs as a routine and leads to
 * CountStart, whose number is kept in XPlayerPrefs.
 */
#include "publisher/quenda_rec.h"

#include "engine/platform/network_reach.h"
#include "engine/scene/actions.h"
#include "engine/scene/routine.h"
#include "publisher/game_ad_manager.h"
#include "publisher/game_consts.h"
#include "publisher/plexcore_tracker_mgr.h"
#include "publisher/plx_app_state.h"
#include "publisher/quenda_ad_adc.h"
#include "publisher/rate_prompt.h"
#include "publisher/simple_webview.h"
#include "publisher/xplayer_prefs.h"

namespace zentrox::plexcore {

REGISTER_COMPONENT(QuendaRec);
REGISTER_COMPONENT(PlexcoreAppRate);

void PlexcoreAppRate::Init() {
#if !defined(__ANDROID__)
    isPCEditor = true;
#endif
}

void PlexcoreAppRate::ShowRateApp() {
    ++_timesAsked;
    if (isPCEditor) {
        Log::Info("[PlexcoreAppRate]Show RateApp");
        RatePrompt::Show();
        return;
    }
#if defined(__ANDROID__)
    Log::Warning("Show RateApp");
#endif
}

Ref<QuendaRec> QuendaRec::Instance() {
    // Looks for a component that a scene already holds and makes none, so callers must be ready
    // for an empty reference.
    if (!_instance) {
        _instance = Scenes::Find<QuendaRec>();
        if (!_instance) {
            Log::Error("{0}is nothing", ShortTypeName(typeid(QuendaRec)));
        }
    }
    return _instance;
}

void QuendaRec::ListActions(ActionList& actions) { actions.Add("ShowBanner", this, &QuendaRec::ShowBanner); }

void QuendaRec::OnCreate() {
    // A second copy removes itself before it starts anything. Its OnDestroy then finds another
    // _instance and leaves that one's binding alone.
    if (_instance && _instance.get() != this) {
        Destroy(Ref<SceneObject>(&object()));
        return;
    }
    _instance = this;
    Scenes::MakePersistent(object());
    PlexcoreSystem::InitAllSystem();
    // Comes before the routine, since CountStart reads and writes these preferences.
    XPlayerPrefs::Init();
    PlexcoreAppRate::Init();
    StartRoutine(TryRateStars());
    PlxAppState::Instance()->Initialize();
    PlxAppState::Instance()->BindEvent_OnGameIsFocused([this] { OnGameRefocused(); }, "QuendaRec->OnGameRefocused");
    GameAdManager::Instance()->Init();
}

void QuendaRec::OnDestroy() {
    // The bound action holds this component's pointer, so it must go when the component does,
    // under the same name as in OnCreate.
    if (_instance.get() == this) {
        _instance = nullptr;
        if (PlxAppState::isExists()) {
            PlxAppState::Instance()->UnBindEvent("QuendaRec->OnGameRefocused");
        }
    }
}

void QuendaRec::ShowBanner() { GameAdManager::Instance()->ShowBanner(); }

void QuendaRec::ShowQuendaAd() {
    SimpleWebview::ShowWebviewInformation(GameConsts::BUNDLE_ID(), PlexcoreTrackerMgr::Instance()->GetChannelID(),
                                          QuendaAdAdc::PlatformKey(), [] {});
}

Routine QuendaRec::TryRateStars() {
    // A start without any network is not counted, so the rating is asked for when the player could give one.
    if (!HasNetworkReach()) {
        co_return;
    }
    co_await Seconds{2};
    CountStart();
}

void QuendaRec::CountStart() {
    app_start_times = XPlayerPrefs::GetInt(std::string(kStartTimesKey), 0) + 1;
    // A stored 5 becomes 6 and asks, the next start makes 7 and asks again, and 8 stays quiet.
    if (app_start_times == 6 || app_start_times == 7) {
        PlexcoreAppRate::ShowRateApp();
    }
    // kMostStarts must be at least 7: with 6, each later start would count to 7 again and ask
    // every time.
    app_start_times = std::min(app_start_times, kMostStarts);
    XPlayerPrefs::SetInt(std::string(kStartTimesKey), app_start_times);
    XPlayerPrefs::Save();
    Log::Info("app start times{0}", app_start_times);
}

void QuendaRec::OnGameRefocused() {
    ++count;
    // Acts once count has reached 2, and isShownAd keeps later returns from repeating it.
    if (count >= 2 && !isShownAd) {
        Log::Info("OnGameRefocused");
        isShownAd = true;
    }
}

}  // namespace zentrox::plexcore
