#pragma once

#include <functional>
#include <map>
#include <string>

#include "publisher/singletons.h"

namespace zentrox::plexcore {

struct WebAdInfo;

/// The game's way to the adverts: a banner, interstitials and rewarded videos.
class GameAdManager : public SingletonMono<GameAdManager> {
public:
    static constexpr std::string_view EVENT_KEY_ScenesID = "ScenesID";
    static constexpr std::string_view EVENT_ID_RewardedVideoEntryAdScenario = "RewardedVideoEntryAdScenario";
    static constexpr std::string_view EVENT_ID_InterstitialEntryAdScenario = "InterstitialEntryAdScenario";
    static constexpr std::string_view kIntervalKey = "inst_interval";

    /// Plays a rewarded video: `onFinished` once it was watched, else `onFailed`; exactly one of them runs.
    static void ShowVideo(const std::function<void()>& onFinished, const std::function<void()>& onFailed);

    void Init();
    void RequestAds();
    bool getRewardOK();
    void ShowInterstitial();
    /// Whether the interval of interstitials has passed since the last time this said so.
    bool CheckInterstitialTime();
    static int32_t InstCounter() { return mDefaultInstCounter; }
    static int32_t instInterval() { return inst_interval; }
    void ShowBanner();
    void RemoveBanner();
    void HideBannerForSeconds(int32_t seconds);
    void ReportCustomEvent(const std::string& id, const std::map<std::string, std::string>& values);

    /// Takes the interstitials' settings from a feed answer.
    static void ApplyAdConfig(const WebAdInfo& info, const std::string& bundleId, const std::string& channelId);

private:
    void FetchAdConfig();
    Routine HideBannerRoutine(int32_t seconds);

    bool isInit = false;
    float mTimeLock = 0;

    static inline int32_t mDefaultInstCounter = 5;
    static inline int32_t inst_interval = 180;
    static inline const int32_t inst_count = 0;
};

}  // namespace zentrox::plexcore

namespace zentrox {
using plexcore::GameAdManager;
}  // namespace zentrox
