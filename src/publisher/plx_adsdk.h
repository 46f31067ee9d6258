#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/enum.h"
#include "engine/platform/java_bridge.h"
#include "engine/scene/component.h"

namespace zentrox::plexcore {

/// Hears the bridge's news of the banner.
class IPlxADSDKBannerCallback {
public:
    virtual ~IPlxADSDKBannerCallback() = default;
    virtual void onBannerLoaded(const std::string& /*message*/) {}
    virtual void onBannerShow(const std::string& /*message*/) {}
    virtual void onBannerClose(const std::string& /*message*/) {}
    virtual void onBannerError(const std::string& /*message*/) {}
};

/// Talks to the publisher's advert bridge on the phone. Each show is answered by one message: a failure, or a close
/// (a video then counts as watched). The answer runs the actions of the latest show.
class PlxADSDK : public Component {
public:
    MEMBER_ENUM(PlxADBannerGravity, int32_t, TOP = 48, BOTTOM = 87);

    static constexpr std::string_view MGR_CLASS_NAME = "com.trevik.plexcore_adsdk.plxadsdkostrelbridge.OstrelBridge";
    static constexpr std::string_view kObjectName = "PlxADOstrelMgr";

    /// Made on first use, on a persistent object of its own.
    static Ref<PlxADSDK> Instance();
    static bool Initialized() { return Instance()->m_bInitialized; }

    static void Initialize();
    static void EnableDebugOutput();
    static void ShowTestPanel();
    static void ShowBannerAd();
    static void HideBannerAd();
    static void ShowInterstitialAd(std::function<void()> onSuccess, std::function<void()> onFailed);
    static void ShowInterstitialAdWithTimeInterval(std::function<void()> onSuccess, std::function<void()> onFailed);
    static void ShowVideoAd(std::function<void()> onSuccess, std::function<void()> onFailed);
    static void SetBannerLayoutGravity(int32_t gravity);
    static void ReportCustomEvent(const std::string& id, const std::map<std::string, std::string>* values);
    static void SetBannerListener(IPlxADSDKBannerCallback* listener) { Instance()->bannerListener = listener; }

    // The bridge's answers.
    void onShowSuccessCallback(const std::string& message);
    void onShowFailedCallback(const std::string& message);
    void onADCompleteCallback(const std::string& message);
    void onADClickCallback(const std::string& message);
    void onADCloseCallback(const std::string& message);
    void onBannerLoadedCallback(const std::string& message);
    void onBannerShowCallback(const std::string& message);
    void onBannerCloseCallback(const std::string& message);
    void onBannerErrorCallback(const std::string& message);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static void Call(std::string_view method, const std::vector<JavaBridge::Argument>& arguments = {});
    static void Show(std::string_view method, std::function<void()> onSuccess, std::function<void()> onFailed);

    static inline Ref<PlxADSDK> _instance;

    bool m_bInitialized = false;
    std::function<void()> successAction;
    std::function<void()> failAction;
    IPlxADSDKBannerCallback* bannerListener = nullptr;
};

}  // namespace zentrox::plexcore
