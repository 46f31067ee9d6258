/*
 * Stands between the game and the advert plugins that PlexcoreAdMgr holds, adding tracking,
 * settings and timing. Init must come first: it raises the flag that RequestAds and
 * ShowInterstitial check, and RequestAds then asks for the feed's settings, lays out the banner
 * and requests a rewarded video. Feed answers land in static fields and, for the interval, also in
 * XPlayerPrefs, where CheckInterstitialTime reads it. ShowInterstitial does not test that
 * interval, so its callers have to.
 */
#include "publisher/game_ad_manager.h"

#include "engine/core/time.h"
#include "engine/scene/routine.h"
#include "framework/localization/localization.h"
#include "publisher/game_consts.h"
#include "publisher/plexcore_ad_mgr.h"
#include "publisher/plexcore_tracker_mgr.h"
#include "publisher/plx_core_utils.h"
#include "publisher/quenda_ad_adc.h"
#include "publisher/xplayer_prefs.h"

namespace zentrox::plexcore {

REGISTER_COMPONENT(GameAdManager);

namespace {

// Text that is no number or does not fit 32 bits gives 0, which ApplyAdConfig takes as no setting:
// "2147483648" is one too large and yields 0.
int32_t ParseOrZero(const std::string& text) {
    const std::optional<int64_t> value = ParseInt(Trim(text));
    return value && *value >= INT32_MIN && *value <= INT32_MAX ? static_cast<int32_t>(*value) : 0;
}

}  // namespace

void GameAdManager::Init() {
    Log::Info("GameAdManager init");
    // Set before RequestAds, which returns at once while it is false.
    isInit = true;
    PlexcoreAdMgr::Instance()->Init();
    RequestAds();
}

void GameAdManager::RequestAds() {
    if (!isInit) {
        Log::Warning("GameAdManager is not init, return");
        return;
    }
    FetchAdConfig();
    Log::Info("GameAdManager RequestAds");
    PlexcoreAdMgr& ads = *PlexcoreAdMgr::Instance();
    ads.GetBannerPlugin().SetBannerLayout(PlexcoreAdBannerGravity::BOTTOM, 320, 50);
    ads.GetRewardPlugin().RequestReward();
}

void GameAdManager::FetchAdConfig() {
    if (QuendaAdAdc::FeedAddress({}).empty()) {
        return;  // without a feed the defaults stay
    }
    const std::string bundleId = GameConsts::BUNDLE_ID();
    const std::string channelId = PlexcoreTrackerMgr::Instance()->GetChannelID();
    // The answer may come after this method has returned, so the ids are captured by value.
    QuendaAdAdc::FetchQuendaAdcInfo(
        bundleId, channelId, Ref<Component>(this),
        [bundleId, channelId](const WebAdInfo& info) { ApplyAdConfig(info, bundleId, channelId); },
        [](const std::string& message) { Log::Warning("[FetchAdConfig] ERROR {0}", message); });
}

void GameAdManager::ApplyAdConfig(const WebAdInfo& info, const std::string& bundleId, const std::string& channelId) {
    const int32_t rate = ParseOrZero(info.cfg_show_rate);
    const int32_t interval = ParseOrZero(info.inst_interval);
    // Each setting stands alone: a rate of 0 with an interval of 90 keeps the old count and
    // changes the interval.
    if (rate > 0) {
        Log::Info("[FetchAdConfig] fetch adc info, inst count :{0}, inst interval :{1}, bundleID:{2}, channelID:{3}",
                  rate, interval, bundleId, channelId);
        mDefaultInstCounter = rate;
    }
    if (interval > 0) {
        XPlayerPrefs::SetInt(std::string(kIntervalKey), interval);
        inst_interval = interval;
    }
}

void GameAdManager::ShowVideo(const std::function<void()>& onFinished, const std::function<void()>& onFailed) {
    Log::Info("Show video ad");
    PlexcoreAdTemplate& reward = PlexcoreAdMgr::Instance()->GetRewardPlugin();
    if (reward.IsVideoAdAvaliable()) {
        // The callbacks are copied, since the video may end after the caller's references are
        // gone. The view is recorded before the caller's own code runs.
        reward.ShowRewardAd(
            [onFinished] {
                PlexcoreTrackerMgr::Instance()->GetPlugin().OnRecordAdEvent(ADAnalyticsType::VIDEO, true);
                if (onFinished) {
                    onFinished();
                }
            },
            [onFailed] {
                if (onFailed) {
                    onFailed();
                }
            });
        return;
    }
    PlxCoreUtils::ShowAlertDialog(Localization::Get("AD_UNAVAILABLE_TITLE"), Localization::Get("AD_UNAVAILABLE"));
    // This method is static, so it reaches the manager through Instance; the request is for a
    // later try.
    Instance()->RequestAds();
    if (onFailed) {
        onFailed();
    }
}

bool GameAdManager::getRewardOK() { return PlexcoreAdMgr::Instance()->GetRewardPlugin().IsVideoAdAvaliable(); }

void GameAdManager::ShowInterstitial() {
    if (!isInit) {
        Log::Warning("GameAdManager is not init, return");
        return;
    }
    Log::Info("Show Interstitial ad");
    PlexcoreAdMgr::Instance()->GetInstPlugin().ShowInterstitial(
        [] { PlexcoreTrackerMgr::Instance()->GetPlugin().OnRecordAdEvent(ADAnalyticsType::INST, true); }, [] {});
}

bool GameAdManager::CheckInterstitialTime() {
    // The stored value counts here, or 60 when none is stored, not inst_interval. The wait must be
    // exceeded: with 60 and a last yes at 100, time 160 is refused and 160.5 passes. A yes
    // restarts the wait, even if no advert follows.
    const int32_t interval = XPlayerPrefs::GetInt(std::string(kIntervalKey), 60);
    const float now = Time::unscaledNow();
    if (static_cast<float>(interval) < now - mTimeLock) {
        mTimeLock = now;
        return true;
    }
    return false;
}

void GameAdManager::ShowBanner() {
    Log::Info("[GameAdManager]Show Banner ad");
    PlexcoreAdMgr::Instance()->GetBannerPlugin().ShowBanner();
    PlexcoreTrackerMgr::Instance()->GetPlugin().OnRecordAdEvent(ADAnalyticsType::BANNER, true);
}

void GameAdManager::RemoveBanner() {
    Log::Info("[GameAdManager]Remove Banner ad");
    PlexcoreAdMgr::Instance()->GetBannerPlugin().HideBanner();
}

void GameAdManager::HideBannerForSeconds(int32_t seconds) {
    Log::Info("Hide Banner ad");
    StartRoutine(HideBannerRoutine(seconds));
}

// With seconds at 5 the banner goes on the next frame and returns about 6 seconds later, because
// of the extra second. It calls the plugin directly, so the return records no banner event.
Routine GameAdManager::HideBannerRoutine(int32_t seconds) {
    co_await NextFrame{};
    PlexcoreAdMgr::Instance()->GetBannerPlugin().HideBanner();
    co_await Seconds{static_cast<float>(seconds)};
    co_await Seconds{1};
    PlexcoreAdMgr::Instance()->GetBannerPlugin().ShowBanner();
}

void GameAdManager::ReportCustomEvent(const std::string& id, const std::map<std::string, std::string>& values) {
    PlexcoreAdMgr::Instance()->GetRewardPlugin().ReportCustomEvent(id, values);
}

}  // namespace zentrox::plexcore
