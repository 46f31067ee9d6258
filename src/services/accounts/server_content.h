#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/accounts/statistic_rules.h"
#include "services/protocol/account_protocol.h"
#include "services/storage/account_store.h"

namespace zentrox::services {

/// The campaign level whose first clear an item rewards.
struct CampaignClear {
    int32_t stage = 0;
    int32_t level = 0;  ///< from 0
    int32_t difficulty = 0;
};

/// One entry of a catalogue.
struct CatalogItem {
    std::string itemId;
    std::string itemClass;
    std::string displayName;
    std::optional<int32_t> uses;  ///< uses that one purchase gives; none for an item without a count
    bool stacks = false;
    bool unique = false;
    std::map<std::string, int32_t> grantsCurrency;
    std::optional<CampaignClear> clears;
};

struct AdPlacementConfig {
    std::string placementName;
    std::string placementId;
    std::string rewardId;
    int32_t viewsPerPeriod = 3;
    int32_t periodMinutes = 60;
    std::map<std::string, int32_t> reward;
};

struct NewsEntry {
    std::string newsId;
    int64_t timestamp = 0;
    std::map<std::string, std::pair<std::string, std::string>> byLanguage;  ///< language -> (title, body)
};

/// What the operators give the service: title values, catalogues, stores, advert placements and news. Read once at
/// start from the baked folder content/server.
struct ServerContent {
    std::string titleId;
    std::vector<std::pair<std::string, std::string>> titleData;
    std::map<std::string, std::map<std::string, CatalogItem>> catalogs;  ///< catalogue -> item id -> item
    /// catalogue -> store -> the items with their prices, in the store's order
    std::map<std::string, std::map<std::string, std::vector<StoreItem>>> stores;
    std::vector<AdPlacementConfig> placements;
    std::string advertAppId;
    std::vector<NewsEntry> news;  ///< newest first
    std::map<std::string, int32_t> startingCurrency;
    std::map<std::string, int32_t> statisticVersions;  ///< the current season of a statistic; 0 when not listed
    /// The statistics that the game keeps, by name; no other is stored.
    std::map<std::string, StatisticKind, std::less<>> statistics;

    /// Reads the folder; throws `std::runtime_error` naming the file and what is wrong with it.
    static ServerContent Load(const std::filesystem::path& folder);

    const std::string* TitleValue(const std::string& key) const;
    const CatalogItem* FindItem(const std::string& catalog, const std::string& itemId) const;
    const std::vector<StoreItem>* FindStore(const std::string& catalog, const std::string& store) const;
    int32_t StatisticVersion(const std::string& name) const;
    std::optional<StatisticKind> FindStatistic(std::string_view name) const;
    /// How a statistic's board is ordered: the least first for a time, else the greatest.
    Aggregation BoardOrder(std::string_view statistic) const;
};

}  // namespace zentrox::services
