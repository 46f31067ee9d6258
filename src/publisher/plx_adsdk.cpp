/*
 * Sends advert requests to the Java side and receives its callbacks on one persistent component.
 * Full-screen adverts go through Show, which stores the caller's two actions on the instance for
 * the callback methods to run later. Other requests go through Call and bring no answer to the
 * caller, while banner news goes to bannerListener when one is set.
 */
#include "publisher/plx_adsdk.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/scene/actions.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"

namespace zentrox::plexcore {

REGISTER_COMPONENT(PlxADSDK);

Ref<PlxADSDK> PlxADSDK::Instance() {
    if (!_instance) {
        const Ref<SceneObject> holder = SceneObject::Create(std::string(kObjectName));
        // Relies on OnCreate having run by the time AddComponent returns, since that is what sets
        // _instance.
        holder->AddComponent<PlxADSDK>();
    }
    return _instance;
}

void PlxADSDK::OnCreate() {
    // A second instance removes its whole scene object, not just the component, so nothing else
    // should live on that object.
    if (_instance && _instance.get() != this) {
        Destroy(Ref<SceneObject>(&object()));
        return;
    }
    _instance = this;
    Scenes::MakePersistent(object());
}

void PlxADSDK::OnEnable() {
    // Takes the place again if it was left empty, without displacing another instance.
    if (!_instance) {
        _instance = this;
    }
}

void PlxADSDK::OnDestroy() {
    if (_instance.get() == this) {
        _instance = nullptr;
    }
}

// Errors end here as a warning, so callers of Call cannot tell whether the request arrived.
void PlxADSDK::Call(std::string_view method, const std::vector<JavaBridge::Argument>& arguments) {
    try {
        JavaBridge::CallOnInstance(MGR_CLASS_NAME, method, arguments);
    } catch (const std::exception& error) {
        Log::Warning("[PlxADSDK]{0}: {1}", method, error.what());
    }
}

void PlxADSDK::Initialize() {
    Call("initialize");
    Instance()->m_bInitialized = true;
}

void PlxADSDK::EnableDebugOutput() { Call("enableDebugOutput"); }
void PlxADSDK::ShowTestPanel() { Call("showTestPanel"); }
void PlxADSDK::ShowBannerAd() { Call("showBannerAd"); }
void PlxADSDK::HideBannerAd() { Call("hideBannerAd"); }

void PlxADSDK::Show(std::string_view method, std::function<void()> onSuccess, std::function<void()> onFailed) {
    const Ref<PlxADSDK> self = Instance();
    // The actions are stored before the bridge is called, so that an answer arriving during the
    // call already finds them.
    self->successAction = std::move(onSuccess);
    self->failAction = std::move(onFailed);
    try {
        // Calls the bridge directly because Call would swallow the exception, and the caller would
        // then wait for an answer that never comes.
        JavaBridge::CallOnInstance(MGR_CLASS_NAME, method);
    } catch (const std::exception& error) {
        // A show that never reached the bridge is answered here, as the bridge would answer it.
        self->onShowFailedCallback(error.what());
    }
}

void PlxADSDK::ShowInterstitialAd(std::function<void()> onSuccess, std::function<void()> onFailed) {
    Show("showInterstitialAd", std::move(onSuccess), std::move(onFailed));
}

void PlxADSDK::ShowInterstitialAdWithTimeInterval(std::function<void()> onSuccess, std::function<void()> onFailed) {
    Show("showInterstitialAdWithTimeInterval", std::move(onSuccess), std::move(onFailed));
}

void PlxADSDK::ShowVideoAd(std::function<void()> onSuccess, std::function<void()> onFailed) {
    Show("showVideoAd", std::move(onSuccess), std::move(onFailed));
}

void PlxADSDK::SetBannerLayoutGravity(int32_t gravity) { Call("setBannerLayoutGravity", {gravity}); }

void PlxADSDK::ReportCustomEvent(const std::string& id, const std::map<std::string, std::string>* values) {
    // A null map sends an empty string, while an empty map sends an empty JSON object. One entry
    // of level and 3 becomes {"level":"3"}, with the value as a string.
    std::string text;
    if (values) {
        Json json = Json::Object{};
        for (const auto& [key, value] : *values) {
            json.Set(key, value);
        }
        text = json.Dump();
    }
    Call("reportCustomEvent", {id, text});
}

// Showing alone does not answer the caller; success waits for onADCloseCallback.
void PlxADSDK::onShowSuccessCallback(const std::string& /*message*/) {}

void PlxADSDK::onShowFailedCallback(const std::string& /*message*/) {
    Log::Info("onShowFailedCallback");
    if (failAction) {
        failAction();
    } else {
        Log::Info("onShowFailedCallback - failAction is null");
    }
}

void PlxADSDK::onADCompleteCallback(const std::string& /*message*/) { Log::Info("onADCompleteCallback"); }

void PlxADSDK::onADClickCallback(const std::string& /*message*/) { Log::Info("onADClickCallback"); }

// Closing is what counts as success, so successAction runs after the advert has gone. Completion
// and clicks are merely logged.
void PlxADSDK::onADCloseCallback(const std::string& /*message*/) {
    Log::Info("onADCloseCallback");
    if (successAction) {
        successAction();
    } else {
        Log::Info("onADCloseCallback - successAction is null");
    }
}

void PlxADSDK::onBannerLoadedCallback(const std::string& /*message*/) {}

// Without a listener this news is dropped, as it is for closing and errors below.
void PlxADSDK::onBannerShowCallback(const std::string& message) {
    if (bannerListener) {
        bannerListener->onBannerShow(message);
    }
}

void PlxADSDK::onBannerCloseCallback(const std::string& message) {
    if (bannerListener) {
        bannerListener->onBannerClose(message);
    }
}

void PlxADSDK::onBannerErrorCallback(const std::string& message) {
    if (bannerListener) {
        bannerListener->onBannerError(message);
    }
}

}  // namespace zentrox::plexcore
