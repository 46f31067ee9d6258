#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/enum.h"
#include "publisher/singletons.h"

namespace zentrox::plexcore {

NAMED_ENUM(ADAnalyticsType, int32_t, BANNER, INST, VIDEO);

/// One analytics service.
class PlexcoreTrackerTemplate {
public:
    virtual ~PlexcoreTrackerTemplate() = default;
    virtual void Init() {}
    virtual std::string GetChannelID();
    virtual void RecordUser() {}
    virtual void RecordServer(const std::string& /*server*/) {}
    virtual void OnRecordAdEvent(ADAnalyticsType /*kind*/, bool /*success*/) {}
};

/// Hands every report to each tracker, in the order they were registered.
class AddonBroadcast : public PlexcoreTrackerTemplate {
public:
    /// A second tracker of one class is not added.
    template <std::derived_from<PlexcoreTrackerTemplate> T>
    void RegisterAddon() {
        for (const auto& addon : addons) {
            const PlexcoreTrackerTemplate& registered = *addon;
            if (typeid(registered) == typeid(T)) {
                return;
            }
        }
        addons.push_back(std::make_unique<T>());
    }
    size_t addonCount() const { return addons.size(); }

    void Init() override;
    std::string GetChannelID() override;
    void RecordUser() override;
    void RecordServer(const std::string& server) override;
    void OnRecordAdEvent(ADAnalyticsType kind, bool success) override;

private:
    std::vector<std::unique_ptr<PlexcoreTrackerTemplate>> addons;
};

/// The ids that the app carries for the analytics service.
class QTDConfig {
public:
    struct QConfigFile {
        std::optional<std::string> AnalyticsAppID;
        std::optional<std::string> AnalyticsChannelID;
    };

    void ReadConfig(const std::string& text) { Config = Load(text); }
    /// Empty ids unless the text holds a JSON object.
    static QConfigFile Load(const std::string& text);

    QConfigFile Config;
};

/// The analytics service. Its events go to an outbox in the data folder, one JSON line each, and nothing leaves the
/// machine.
class PlexcoreTrackerTD : public PlexcoreTrackerTemplate {
public:
    static constexpr std::string_view kOutboxFile = "analytics_outbox.jsonl";
    /// Past this the outbox takes no more lines.
    static constexpr uintmax_t kOutboxLimit = 8 << 20;

    void Init() override { InitAndroid(); }
    std::string GetChannelID() override;
    void RecordUser() override;
    void OnRecordAdEvent(ADAnalyticsType kind, bool success) override;

    /// Appends one event to the outbox.
    static void TrackEvent(const std::string& name, const std::string& label, const std::string& key, int32_t value);

private:
    void InitAndroid();

    bool m_bInitialized = false;
    std::optional<QTDConfig> mConfig;
    std::string userId = "0";
};

/// Owns the analytics broadcaster.
class PlexcoreTrackerMgr : public SingletonMono<PlexcoreTrackerMgr> {
public:
    void Init();
    AddonBroadcast& GetPlugin();
    std::string GetChannelID() { return GetPlugin().GetChannelID(); }

private:
    bool isInit = false;
    std::unique_ptr<AddonBroadcast> _broadcast;
};

}  // namespace zentrox::plexcore
