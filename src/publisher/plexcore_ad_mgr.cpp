/*
 * Gives banners, interstitials and reward videos a plugin each: the Java bridge's adverts or the
 * in-game advert screen. PlexcoreAdMgr fills a plugin field on first use, and ChoosePlugin decides
 * by the bridge and the loaded configuration. Both plugins are components on the manager's own
 * object, so kinds that choose alike share one instance. Init should run before the first show,
 * because the getters pick a plugin without starting it.
 */
#include "publisher/plexcore_ad_mgr.h"

#include "engine/assets/asset.h"
#include "engine/core/files.h"
#include "engine/platform/java_bridge.h"
#include "engine/scene/actions.h"
#include "publisher/plexcore_ad_screen.h"
#include "publisher/plx_adsdk.h"
#include "publisher/plx_app_state.h"
#include "publisher/plx_core_utils.h"

namespace zentrox::plexcore {

REGISTER_COMPONENT(PlexcoreAdPCStub);
REGISTER_COMPONENT(PlexcorePlxADSDKAndroid);
REGISTER_COMPONENT(PlexcoreAdMgr);

namespace {

constexpr std::string_view kConfigTable = "AndroidConfig/PlxADLocalData";

bool SameIgnoringCase(std::string_view left, std::string_view right) {
    // The lengths must agree, so "Reward" does not match "Rewards". std::tolower is undefined for
    // negative values other than EOF, hence the cast to unsigned char, which matters for bytes
    // above 127.
    return left.size() == right.size() && std::ranges::equal(left, right, [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

void PlexcoreAdPCStub::Init() { Log::Info("[PlexcoreAdPCStub::Init] Init PlexcoreAdPCStub"); }

// The screen keeps the callbacks and answers later, whereas without a screen onSuccess runs before
// this returns. An empty onSuccess is skipped.
void PlexcoreAdPCStub::ShowRewardAd(std::function<void()> onSuccess, std::function<void()> onFailed) {
    if (const Ref<PlexcoreAdScreen> screen = PlexcoreAdScreen::Instance()) {
        screen->Play(true, std::move(onSuccess), std::move(onFailed));
    } else if (onSuccess) {
        onSuccess();
    }
}

void PlexcoreAdPCStub::ShowInterstitial(std::function<void()> onSuccess, std::function<void()> onFailed) {
    if (const Ref<PlexcoreAdScreen> screen = PlexcoreAdScreen::Instance()) {
        // With false the screen counts the advert as watched from the start, so closing it at any
        // moment leads to onSuccess.
        screen->Play(false, std::move(onSuccess), std::move(onFailed));
    } else if (onSuccess) {
        onSuccess();
    }
}

void PlexcorePlxADSDKAndroid::ListActions(ActionList& actions) {
    actions.Add("SEND_GAME_PAUSE", this, &PlexcorePlxADSDKAndroid::SEND_GAME_PAUSE);
    actions.Add("SEND_GAME_LIVE", this, &PlexcorePlxADSDKAndroid::SEND_GAME_LIVE);
}

void PlexcorePlxADSDKAndroid::Init() {
    // PlexcoreAdMgr::Init calls this once for each kind that chose this component, up to three
    // times; the flag lets just the first call start the SDK.
    if (!std::exchange(_initialized, true)) {
        PlxADSDK::Initialize();
    }
}

void PlexcorePlxADSDKAndroid::SetBannerLayout(PlexcoreAdBannerGravity gravity, int /*width*/, int /*height*/) {
    // The numbers are the enum's TOP and BOTTOM; any gravity other than TOP is sent as 87.
    PlxADSDK::SetBannerLayoutGravity(gravity == PlexcoreAdBannerGravity::TOP ? 48 : 87);
}

void PlexcorePlxADSDKAndroid::ShowRewardAd(std::function<void()> onSuccess, std::function<void()> onFailed) {
    PlxADSDK::ShowVideoAd(std::move(onSuccess), std::move(onFailed));
}

void PlexcorePlxADSDKAndroid::ShowBanner() { PlxADSDK::ShowBannerAd(); }

void PlexcorePlxADSDKAndroid::HideBanner() { PlxADSDK::HideBannerAd(); }

void PlexcorePlxADSDKAndroid::ShowInterstitial(std::function<void()> onSuccess, std::function<void()> onFailed) {
    PlxADSDK::ShowInterstitialAd(std::move(onSuccess), std::move(onFailed));
}

void PlexcorePlxADSDKAndroid::ReportCustomEvent(const std::string& id,
                                                const std::map<std::string, std::string>& values) {
    PlxADSDK::ReportCustomEvent(id, &values);
}

void PlexcorePlxADSDKAndroid::SEND_GAME_PAUSE() { PlexcoreSystem::SetGamePauseActive(true); }

void PlexcorePlxADSDKAndroid::SEND_GAME_LIVE() { PlexcoreSystem::SetGamePauseActive(false); }

// AdConfigureIDs is not listed here; GetConfig fills it from a JSON table.
void ScriptablePlxADConfig::ListFields(FieldList& fields) {
    fields.Add("AndroidBannerPlatform", AndroidBannerPlatform);
    fields.Add("AndroidInstPlatform", AndroidInstPlatform);
    fields.Add("AndroidVideoPlatform", AndroidVideoPlatform);
}

// Walks the map because its own lookup minds letter case. Where two keys differ by case alone, the
// first in map order wins: of "Video" and "video" that is "Video". The pointer leads into the map
// and holds while that entry stays.
const std::string* ScriptablePlxADConfig::GetAdConfigureID(std::string_view key) const {
    for (const auto& [name, value] : AdConfigureIDs) {
        if (SameIgnoringCase(name, key)) {
            return &value;
        }
    }
    return nullptr;
}

void PlexcoreAdMgr::ListFields(FieldList& fields) {
    fields.Add("_banner", _banner);
    fields.Add("_interstitial", _interstitial);
    fields.Add("_reward", _reward);
}

const ScriptablePlxADConfig* PlexcoreAdMgr::GetConfig() {
    // A loaded config is kept for the rest of the run and not destroyed at exit. A failed search
    // is not remembered, so the next call looks again.
    [[clang::no_destroy]] static AssetRef<ScriptablePlxADConfig> cached;
    if (cached) {
        return cached.get();
    }
    const std::string id = "resources/" + std::string(ScriptablePlxADConfig::kResource);
    if (!Assets::Exists(id, ScriptablePlxADConfig::kSuffix)) {
        return nullptr;
    }
    cached = Assets::LoadResource<ScriptablePlxADConfig>(ScriptablePlxADConfig::kResource);
    const std::filesystem::path table = Assets::folder() / "resources" / (std::string(kConfigTable) + ".json");
    if (const std::optional<std::string> text = ReadFile(table)) {
        try {
            // Entries from the table replace ids of the same key. A DataError ends the loop with a
            // warning, and the entries already taken stay.
            for (const Json::Member& member : Json::Parse(*text).AsObject()) {
                cached->AdConfigureIDs.insert_or_assign(member.key, member.value.AsString());
            }
        } catch (const DataError& error) {
            Log::Warning("[PlexcoreAdMgr]{0}", error.what());
        }
    }
    return cached.get();
}

// The pointer to member names the platform field to read, so one method serves all three kinds.
// Without a bridge, without a config, or with the field set to NONE, the choice falls through to
// the stub.
Ref<PlexcoreAdTemplate> PlexcoreAdMgr::ChoosePlugin(
    ScriptablePlxADConfig::E_AndroidAdPlatform ScriptablePlxADConfig::* kind) {
    // The phone's adverts come through the bridge, when the build carries their configuration.
    if (JavaBridge::isAvailable()) {
        if (const ScriptablePlxADConfig* config = GetConfig()) {
            if (config->*kind == ScriptablePlxADConfig::E_AndroidAdPlatform::PlxADSDK) {
                const Ref<PlexcorePlxADSDKAndroid> found = GetComponent<PlexcorePlxADSDKAndroid>();
                return found ? found : object().AddComponent<PlexcorePlxADSDKAndroid>();
            }
        } else {
            Log::Warning("Ad config ScriptablePlxADConfig not found");
        }
    }
    const Ref<PlexcoreAdPCStub> found = GetComponent<PlexcoreAdPCStub>();
    return found ? found : object().AddComponent<PlexcoreAdPCStub>();
}

PlexcoreAdTemplate& PlexcoreAdMgr::GetBannerPlugin() {
    if (!_banner) {
        _banner = ChoosePlugin(&ScriptablePlxADConfig::AndroidBannerPlatform);
    }
    return *_banner;
}

PlexcoreAdTemplate& PlexcoreAdMgr::GetInstPlugin() {
    if (!_interstitial) {
        _interstitial = ChoosePlugin(&ScriptablePlxADConfig::AndroidInstPlatform);
    }
    return *_interstitial;
}

PlexcoreAdTemplate& PlexcoreAdMgr::GetRewardPlugin() {
    if (!_reward) {
        _reward = ChoosePlugin(&ScriptablePlxADConfig::AndroidVideoPlatform);
    }
    return *_reward;
}

void PlexcoreAdMgr::Init() {
    if (std::exchange(isInit, true)) {
        return;
    }
    object().SetName("PlexcoreAdMgr");
    GetBannerPlugin().Init();
    GetInstPlugin().Init();
    GetRewardPlugin().Init();
    Log::Info("[PlexcoreAdMgr]Advert test mode is off");
    Log::Info("[PlexcoreAdMgr]Advert logging is off");
}

}  // namespace zentrox::plexcore
