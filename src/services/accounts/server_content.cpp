/*
 * Turns four JSON files of one folder into the in-memory content that the service looks things up
 * in. Load fills one local object from the title, catalogue, advert and news files in turn; an
 * error leaves as an exception before the return, so a caller never gets content that is half
 * filled. Stores are read after the catalogues because each store item is checked through
 * FindItem. The look-ups are const, and those that return pointers point into the object's own
 * containers, so the pointers last no longer than those entries do.
 */
#include "services/accounts/server_content.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "services/accounts/secrets.h"

namespace zentrox::services {
namespace {

using Json = nlohmann::ordered_json;

// Parsing runs with exceptions off, so malformed text comes back as a discarded value and shares
// one error with valid JSON whose top level is an array or a plain value. Callers rely on getting
// an object, as value() throws on anything else.
Json ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    Json json = Json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw std::runtime_error(file.string() + " is not a JSON object");
    }
    return json;
}

/// The values as text: the game reads title values as texts, whatever the source wrote.
std::string AsValueText(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// A value that is not an object gives an empty map rather than an error, so amounts written as an
// array count as none. Within an object, an amount written as text throws from get, and Load
// reports that with the file's path.
std::map<std::string, int32_t> Amounts(const Json& json) {
    std::map<std::string, int32_t> amounts;
    if (json.is_object()) {
        for (const auto& [code, amount] : json.items()) {
            amounts[code] = amount.get<int32_t>();
        }
    }
    return amounts;
}

}  // namespace

ServerContent ServerContent::Load(const std::filesystem::path& folder) {
    ServerContent content;
    const std::filesystem::path titleFile = folder / "title.data.json";
    try {
        const Json title = ReadFile(titleFile);
        content.titleId = title.value("titleId", "");
        content.advertAppId = title.value("advertAppId", "");
        // Kept in a local because items() refers to the object it walks and does not own it. A
        // number 3 is stored as the text 3, while a string goes in without its quotes.
        const Json titleData = title.value("titleData", Json::object());
        for (const auto& [key, value] : titleData.items()) {
            content.titleData.emplace_back(key, AsValueText(value));
        }
        // The regulation is carried as its text, under the digest that the game checks it by.
        if (title.contains("regulation")) {
            // Dumped once, and both entries below come from this text, as the digest holds for
            // exactly these bytes. ordered_json keeps the keys in the file's order; sorting or
            // indenting them would change the digest.
            const std::string text = title["regulation"].dump();
            // Entries of these names from titleData go first, since TitleValue returns the first
            // match and would otherwise find them ahead of the computed ones.
            std::erase_if(content.titleData, [](const auto& entry) {
                return entry.first == "REGULATION" || entry.first == "REGULATION_DATA";
            });
            content.titleData.emplace_back("REGULATION", Md5Hex(text));
            content.titleData.emplace_back("REGULATION_DATA", text);
        }
        content.startingCurrency = Amounts(title.value("startingCurrency", Json::object()));
        content.statisticVersions = Amounts(title.value("statisticVersions", Json::object()));
        for (const Json& entry : title.value("statistics", Json::array())) {
            const std::string name = entry.at("name").get<std::string>();
            const auto kind = StatisticKindNamed(entry.at("kind").get<std::string>());
            if (!kind) {
                // Thrown inside the try, so the handler below puts the path in front. An unknown
                // kind stops the load instead of silently dropping the statistic.
                throw std::runtime_error("statistic " + name + " is of no kind that the service knows");
            }
            content.statistics[name] = *kind;
        }
    } catch (const std::exception& error) {
        throw std::runtime_error(titleFile.string() + ": " + error.what());
    }

    const std::filesystem::path catalogFile = folder / "catalog.data.json";
    try {
        const Json catalog = ReadFile(catalogFile);
        const Json catalogs = catalog.value("catalogs", Json::object());
        for (const auto& [name, items] : catalogs.items()) {
            for (const Json& entry : items) {
                // itemId must be present, as at() throws without it, while the other fields here
                // have defaults. An entry with nothing but an itemId shows that id as its name,
                // does not stack and grants no currency.
                CatalogItem item{.itemId = entry.at("itemId").get<std::string>(),
                                 .itemClass = entry.value("itemClass", ""),
                                 .displayName = entry.value("displayName", entry.at("itemId").get<std::string>()),
                                 .stacks = entry.value("stacks", false),
                                 .unique = entry.value("unique", false),
                                 .grantsCurrency = Amounts(entry.value("grantsCurrency", Json::object()))};
                // Left unset when the key is absent, which keeps an item without a count apart
                // from one with 0 uses.
                if (entry.contains("uses")) {
                    item.uses = entry["uses"].get<int32_t>();
                }
                // The three numbers come together: a missing one throws rather than becoming 0,
                // which is itself a valid level.
                if (entry.contains("clears")) {
                    const Json& clears = entry["clears"];
                    item.clears = CampaignClear{.stage = clears.at("stage").get<int32_t>(),
                                                .level = clears.at("level").get<int32_t>(),
                                                .difficulty = clears.at("difficulty").get<int32_t>()};
                }
                // A repeated itemId within one catalogue replaces the earlier entry.
                content.catalogs[name][item.itemId] = item;
            }
        }
        const Json allStores = catalog.value("stores", Json::object());
        for (const auto& [catalogName, stores] : allStores.items()) {
            for (const auto& [storeName, items] : stores.items()) {
                // Indexing creates the store even when its list is empty, so FindStore then gives
                // an empty vector, and null just for a store that was not listed.
                auto& store = content.stores[catalogName][storeName];
                for (const Json& entry : items) {
                    StoreItem item{.itemId = entry.at("itemId").get<std::string>(),
                                   .virtualCurrencyPrices = Amounts(entry.value("prices", Json::object()))};
                    // The item must be in the catalogue of the store's own name; the same id in
                    // another catalogue does not count.
                    if (!content.FindItem(catalogName, item.itemId)) {
                        std::ostringstream message;
                        message << "store " << storeName << " sells " << item.itemId << ", which catalogue "
                                << catalogName << " lacks";
                        throw std::runtime_error(message.str());
                    }
                    store.push_back(std::move(item));
                }
            }
        }
    } catch (const nlohmann::json::exception& error) {
        // The JSON library's exceptions derive from std::exception but not from
        // std::runtime_error, so the two need separate handlers.
        throw std::runtime_error(catalogFile.string() + ": " + error.what());
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(catalogFile.string() + ": " + error.what());
    }

    const std::filesystem::path advertsFile = folder / "adverts.data.json";
    try {
        const Json placements = ReadFile(advertsFile).value("placements", Json::array());
        for (const Json& entry : placements) {
            // A period of 0 or -5 minutes is raised to 1, so a period always has some length.
            content.placements.push_back({.placementName = entry.at("placementName").get<std::string>(),
                                          .placementId = entry.at("placementId").get<std::string>(),
                                          .rewardId = entry.at("rewardId").get<std::string>(),
                                          .viewsPerPeriod = entry.value("viewsPerPeriod", 3),
                                          .periodMinutes = std::max(1, entry.value("periodMinutes", 60)),
                                          .reward = Amounts(entry.value("reward", Json::object()))});
        }
    } catch (const nlohmann::json::exception& error) {
        // ReadFile's own errors are not caught here: they pass through, naming the file already.
        throw std::runtime_error(advertsFile.string() + ": " + error.what());
    }

    const std::filesystem::path newsFile = folder / "news.data.json";
    try {
        const Json allNews = ReadFile(newsFile).value("news", Json::array());
        for (const Json& entry : allNews) {
            NewsEntry& news = content.news.emplace_back();
            news.newsId = entry.at("newsId").get<std::string>();
            news.timestamp = entry.value("timestamp", int64_t{0});
            for (const auto& [language, text] : entry.at("texts").items()) {
                news.byLanguage[language] = {text.at("title").get<std::string>(), text.at("body").get<std::string>()};
            }
        }
        // Newest first, with equal times left in file order: 5, 9, 5 becomes 9, then the first 5,
        // then the second. An entry without a timestamp counts as 0 and so follows the positive
        // ones.
        std::ranges::stable_sort(content.news, std::greater{}, &NewsEntry::timestamp);
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(newsFile.string() + ": " + error.what());
    }
    return content;
}

const std::string* ServerContent::TitleValue(const std::string& key) const {
    const auto found = std::ranges::find(titleData, key, &std::pair<std::string, std::string>::first);
    return found == titleData.end() ? nullptr : &found->second;
}

const CatalogItem* ServerContent::FindItem(const std::string& catalog, const std::string& itemId) const {
    const auto items = catalogs.find(catalog);
    if (items == catalogs.end()) {
        return nullptr;
    }
    const auto item = items->second.find(itemId);
    return item == items->second.end() ? nullptr : &item->second;
}

const std::vector<StoreItem>* ServerContent::FindStore(const std::string& catalog, const std::string& store) const {
    const auto found = stores.find(catalog);
    if (found == stores.end()) {
        return nullptr;
    }
    const auto items = found->second.find(store);
    return items == found->second.end() ? nullptr : &items->second;
}

// A statistic that was not declared gets Last, the same as a rank score, so callers that must tell
// the two apart need FindStatistic.
Aggregation ServerContent::BoardOrder(std::string_view statistic) const {
    const auto kind = FindStatistic(statistic);
    return kind ? AggregationOf(*kind) : Aggregation::Last;
}

std::optional<StatisticKind> ServerContent::FindStatistic(std::string_view name) const {
    // The map's std::less<> lets find take the string_view without building a string.
    const auto found = statistics.find(name);
    return found == statistics.end() ? std::nullopt : std::optional(found->second);
}

int32_t ServerContent::StatisticVersion(const std::string& name) const {
    const auto found = statisticVersions.find(name);
    return found == statisticVersions.end() ? 0 : found->second;
}

}  // namespace zentrox::services
