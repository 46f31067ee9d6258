#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/assets/asset.h"
#include "engine/core/enum.h"
#include "publisher/singletons.h"

namespace zentrox::plexcore {

NAMED_ENUM(PlexcoreAdBannerGravity, int32_t, TOP = 48, BOTTOM = 87);

/// Hears the banner's news.
class IPlexcoreAdBannerListener {
public:
    virtual ~IPlexcoreAdBannerListener() = default;
    virtual void OnBannerLoaded() {}
    virtual void OnBannerFailed(const std::string& /*message*/) {}
    virtual void OnBannerClosed() {}
    virtual void OnBannerClicked() {}
};

/// One way of showing adverts. Each show is answered once: `onSuccess` when it was shown (a video: watched), else
/// `onFailed`.
class PlexcoreAdTemplate : public Component {
public:
    virtual void Init() {}
    virtual void SetBannerListener(IPlexcoreAdBannerListener* /*listener*/) {}
    virtual void SetBannerLayout(PlexcoreAdBannerGravity /*gravity*/, int /*width*/, int /*height*/) {}
    virtual void RequestBanner() {}
    virtual void RequestInterstitial() {}
    virtual void RequestReward() {}
    virtual bool IsVideoAdAvaliable() { return true; }
    virtual void ShowRewardAd(std::function<void()> onSuccess, std::function<void()> onFailed) = 0;
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void ShowInterstitial(std::function<void()> onSuccess, std::function<void()> onFailed) = 0;
    virtual void ReportCustomEvent(const std::string& /*id*/, const std::map<std::string, std::string>& /*values*/) {}

    void SetBannerAvaliable(bool could) { couldShowBanner = could; }
    void SetInterstitialAvaliable(bool could) { couldShowInterstitial = could; }
    bool CouldShowBanner() const { return couldShowBanner; }
    bool CouldShowInterstitial() const { return couldShowInterstitial; }

private:
    bool couldShowBanner = true;
    bool couldShowInterstitial = true;
};

/// The adverts off the phone: full-screen ones of our own, on the advert screen. Where no scene holds that screen,
/// every show succeeds at once.
class PlexcoreAdPCStub : public PlexcoreAdTemplate {
public:
    void Init() override;
    void ShowRewardAd(std::function<void()> onSuccess, std::function<void()> onFailed) override;
    void ShowInterstitial(std::function<void()> onSuccess, std::function<void()> onFailed) override;
};

/// The phone's adverts, through the publisher's bridge.
class PlexcorePlxADSDKAndroid : public PlexcoreAdTemplate {
public:
    void Init() override;
    void SetBannerLayout(PlexcoreAdBannerGravity gravity, int width, int height) override;
    void ShowRewardAd(std::function<void()> onSuccess, std::function<void()> onFailed) override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial(std::function<void()> onSuccess, std::function<void()> onFailed) override;
    void ReportCustomEvent(const std::string& id, const std::map<std::string, std::string>& values) override;

    /// From the bridge: a full-screen advert covers the game, or has gone.
    void SEND_GAME_PAUSE();
    void SEND_GAME_LIVE();

protected:
    void ListActions(ActionList& actions) override;

private:
    bool _initialized = false;
};

/// Which advert platform each kind uses, and the ids of the ad units.
class ScriptablePlxADConfig : public DataAsset {
public:
    MEMBER_ENUM(E_AndroidAdPlatform, int32_t, NONE, PlxADSDK);

    static constexpr std::string_view kResource = "PlxAdConfigData";

    /// Compared ignoring letter case; null when absent.
    const std::string* GetAdConfigureID(std::string_view key) const;

    E_AndroidAdPlatform AndroidBannerPlatform = E_AndroidAdPlatform::PlxADSDK;
    E_AndroidAdPlatform AndroidInstPlatform = E_AndroidAdPlatform::PlxADSDK;
    E_AndroidAdPlatform AndroidVideoPlatform = E_AndroidAdPlatform::PlxADSDK;
    std::map<std::string, std::string> AdConfigureIDs;

protected:
    void ListFields(FieldList& fields) override;
};

/// Picks one plugin for each kind of advert.
class PlexcoreAdMgr : public SingletonMono<PlexcoreAdMgr> {
public:
    void Init();
    PlexcoreAdTemplate& GetBannerPlugin();
    PlexcoreAdTemplate& GetInstPlugin();
    PlexcoreAdTemplate& GetRewardPlugin();
    /// Null off the phone and where the build carries none.
    static const ScriptablePlxADConfig* GetConfig();
    static bool IsModernModels() { return false; }

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<PlexcoreAdTemplate> ChoosePlugin(ScriptablePlxADConfig::E_AndroidAdPlatform ScriptablePlxADConfig::* kind);

    Ref<PlexcoreAdTemplate> _banner;
    Ref<PlexcoreAdTemplate> _interstitial;
    Ref<PlexcoreAdTemplate> _reward;
    bool isInit = false;
};

}  // namespace zentrox::plexcore
