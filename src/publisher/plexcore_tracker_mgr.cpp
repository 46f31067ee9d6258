/*
 * Turns advert results into analytics events and appends them to a local outbox file.
 * PlexcoreTrackerMgr builds the AddonBroadcast on first use with one PlexcoreTrackerTD in it, and
 * the broadcast passes each report on to its trackers. On the phone, Init also reads the ids from
 * a bundled config; until then the channel is the one from the publisher settings.
 */
#include "publisher/plexcore_tracker_mgr.h"

#include <fstream>

#include "engine/core/json.h"
#include "engine/platform/application.h"
#include "engine/platform/java_bridge.h"
#include "publisher/plx_core_utils.h"
#include "publisher/publisher_settings.h"

namespace zentrox::plexcore {

REGISTER_COMPONENT(PlexcoreTrackerMgr);

std::string PlexcoreTrackerTemplate::GetChannelID() { return PublisherSettings::Get().defaultChannelId; }

void AddonBroadcast::Init() {
    for (const auto& addon : addons) {
        addon->Init();
    }
}

std::string AddonBroadcast::GetChannelID() {
    // A channel cannot be merged across trackers, so the one registered first speaks for all.
    return addons.empty() ? PlexcoreTrackerTemplate::GetChannelID() : addons.front()->GetChannelID();
}

void AddonBroadcast::RecordUser() {
    for (const auto& addon : addons) {
        addon->RecordUser();
    }
}

void AddonBroadcast::RecordServer(const std::string& server) {
    for (const auto& addon : addons) {
        addon->RecordServer(server);
    }
}

void AddonBroadcast::OnRecordAdEvent(ADAnalyticsType kind, bool success) {
    for (const auto& addon : addons) {
        addon->OnRecordAdEvent(kind, success);
    }
}

QTDConfig::QConfigFile QTDConfig::Load(const std::string& text) {
    // Text without both braces, such as an empty string, is turned away before parsing. The test
    // ignores their order, so "}{" gets past it and is left to the parser.
    if (text.find('{') == std::string::npos || text.find('}') == std::string::npos) {
        Log::Info("Load QConfigFile... failed");
        return {};
    }
    Log::Info("Load QConfigFile... ok");
    QConfigFile config;
    try {
        const Json json = Json::Parse(text);
        // An id that is missing or not a string stays unset, which lets GetChannelID tell it from
        // a given one and fall back to the settings.
        if (const Json* app = json.Find("AnalyticsAppID"); app && app->isString()) {
            config.AnalyticsAppID = app->AsString();
        }
        if (const Json* channel = json.Find("AnalyticsChannelID"); channel && channel->isString()) {
            config.AnalyticsChannelID = channel->AsString();
        }
    } catch (const DataError& error) {
        Log::Warning("Load QConfigFile... {0}", error.what());
        return {};
    }
    return config;
}

void PlexcoreTrackerTD::InitAndroid() {
    // Without a bridge the flag stays false, so a later call can still initialize.
    if (m_bInitialized || !JavaBridge::isAvailable()) {
        return;
    }
    m_bInitialized = true;
    mConfig.emplace();
    // The config must be read before GetChannelID is called below, which takes the channel from
    // it.
    mConfig->ReadConfig(PlxCoreUtils::ReadTextFileFromAssets("TDConf.json"));
    // The service's own start and its crash reports belong to its client library, which the phone edition links.
    RecordUser();
    RecordServer(GetChannelID());
}

std::string PlexcoreTrackerTD::GetChannelID() {
    if (mConfig && mConfig->Config.AnalyticsChannelID) {
        return *mConfig->Config.AnalyticsChannelID;
    }
    return PlexcoreTrackerTemplate::GetChannelID();
}

void PlexcoreTrackerTD::RecordUser() {
    userId = "android" + PlxCoreUtils::GetDeviceCRC();
    Log::Info("[PlexcoreTrackerTD]RecordUser anonymous");
}

void PlexcoreTrackerTD::OnRecordAdEvent(ADAnalyticsType kind, bool success) {
    // A video puts its outcome in the key and always counts 1, while the other kinds keep one key
    // and put the outcome in the value. A failed video gives ad_video_show_fail = 1, a failed
    // interstitial ad_inst_show_success = 0.
    switch (kind) {
        case ADAnalyticsType::VIDEO:
            TrackEvent("adevent", "video", success ? "ad_video_show_success" : "ad_video_show_fail", 1);
            return;
        case ADAnalyticsType::INST:
            TrackEvent("adevent", "inst", "ad_inst_show_success", success ? 1 : 0);
            return;
        case ADAnalyticsType::BANNER:
            TrackEvent("adevent", "banner", "ad_banner_show_success", success ? 1 : 0);
            return;
    }
}

void PlexcoreTrackerTD::TrackEvent(const std::string& name, const std::string& label, const std::string& key,
                                   int32_t value) {
    const std::filesystem::path file = Application::dataFolder() / kOutboxFile;
    std::error_code error;
    // The limit is 8388608 bytes and is tested before writing, so a file one byte short still
    // takes a whole line and ends slightly above it. If file_size fails it returns the largest
    // uintmax_t, which counts as full.
    if (std::filesystem::exists(file, error) && std::filesystem::file_size(file, error) >= kOutboxLimit) {
        Log::Warning("[PlexcoreTrackerTD]The outbox is full; {0} is dropped", name);
        return;
    }
    Json parameters = Json::Object{};
    parameters.Set(key, value);
    Json line = Json::Object{};
    line.Set("event", name);
    line.Set("label", label);
    line.Set("parameters", std::move(parameters));
    // Binary mode keeps the line end a single byte on every platform.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line.Dump() << '\n';
    // Flushing brings out errors that buffering would hide until the stream closes; a file that
    // did not open is caught here too.
    if (!out.flush()) {
        Log::Warning("[PlexcoreTrackerTD]Cannot write {0}", kOutboxFile);
    }
}

void PlexcoreTrackerMgr::Init() {
    if (std::exchange(isInit, true)) {
        return;
    }
    object().SetName("PlexcoreTrackerMgr");
    GetPlugin().Init();
}

AddonBroadcast& PlexcoreTrackerMgr::GetPlugin() {
    if (!_broadcast) {
        _broadcast = std::make_unique<AddonBroadcast>();
        _broadcast->RegisterAddon<PlexcoreTrackerTD>();
    }
    return *_broadcast;
}

}  // namespace zentrox::plexcore
