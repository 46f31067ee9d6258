#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "services/accounts/account_handler.h"
#include "services/accounts/secrets.h"
#include "services/protocol/account_json.h"
#include "services/storage/account_store.h"

namespace zentrox::services::testing {

/// The back-ends a storage test runs on. PostgreSQL needs ZENTROX_TEST_POSTGRES to name a cluster
/// ("postgresql://USER@/postgres?host=SOCKET_FOLDER&port=PORT"), as ./test does; without it those cases skip.
inline std::vector<std::string> Backends() { return {"sqlite", "postgresql"}; }

inline bool HasBackend(const std::string& backend) {
    return backend == "sqlite" || std::getenv("ZENTROX_TEST_POSTGRES") != nullptr;
}

/// A new, empty database of a back-end, removed with the object.
class FreshDatabase {
public:
    explicit FreshDatabase(const std::string& backend) {
        if (backend == "sqlite") {
            _folder = std::filesystem::temp_directory_path() / ("zentrox-store-" + RandomHex(6));
            std::filesystem::create_directories(_folder);
            url = "sqlite:" + (_folder / "accounts.db").string();
            return;
        }
        _admin = std::getenv("ZENTROX_TEST_POSTGRES");
        _name = "test_" + RandomHex(6);
        OpenSqlConnection(_admin)->RunScript("CREATE DATABASE " + _name);
        url = _admin;
        url.replace(url.find("/postgres?"), 10, "/" + _name + "?");
    }
    ~FreshDatabase() {
        if (!_folder.empty()) {
            std::filesystem::remove_all(_folder);
        } else {
            OpenSqlConnection(_admin)->RunScript("DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)");
        }
    }
    FreshDatabase(const FreshDatabase&) = delete;
    FreshDatabase& operator=(const FreshDatabase&) = delete;

    /// Waits for the statements of other clients to end. A killed client's PostgreSQL backend runs the statement it
    /// was given to its end, commit and all, and only then finds its client gone; a killed SQLite writer is gone at
    /// once.
    void AwaitOtherClientsGone() const {
        if (!_folder.empty()) {
            return;
        }
        const auto connection = OpenSqlConnection(url);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (AsInt(connection->Run("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                     "AND pid <> pg_backend_pid()")[0][0]) > 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                throw std::runtime_error("other clients of " + _name + " still run statements after a minute");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    /// The file of a SQLite database, empty for PostgreSQL.
    std::filesystem::path file() const { return _folder.empty() ? std::filesystem::path() : _folder / "accounts.db"; }

    std::string url;

private:
    std::filesystem::path _folder;
    std::string _admin;
    std::string _name;
};

/// A fresh SQLite file, its table made, with a connection that writes and one that reads: what the store's file
/// system does shows only through the file between them.
struct SqliteWriterAndReader {
    explicit SqliteWriterAndReader(const std::string& schema) { writer->RunScript(schema); }

    FreshDatabase database{"sqlite"};
    std::unique_ptr<SqlConnection> writer = OpenSqlConnection(database.url);
    std::unique_ptr<SqlConnection> reader = OpenSqlConnection(database.url);
};

/// A store over a fresh database of each back-end that the test is given; PostgreSQL's cases skip without a cluster.
class StoreOnEachBackend : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!HasBackend(GetParam())) {
            GTEST_SKIP() << "ZENTROX_TEST_POSTGRES names no PostgreSQL cluster";
        }
        database = std::make_unique<FreshDatabase>(GetParam());
        store = std::make_unique<AccountStore>(database->url, connections);
    }

    int connections = 8;
    std::unique_ptr<FreshDatabase> database;
    std::unique_ptr<AccountStore> store;
};

/// A small title: one creature, one gadget and the rewards of six levels, SP 1000 to start with.
inline ServerContent TestContent() {
    ServerContent content;
    content.titleId = "TEST";
    content.advertAppId = "ads";
    content.titleData = {{"NETWORK_MATCH", "1"}, {"VERSION", "3"}};
    content.catalogs["Global"] = {
        {"VoskZwi", {.itemId = "VoskZwi", .itemClass = "Vosk", .displayName = "Zwi"}},
        {"GadgetKnife",
         {.itemId = "GadgetKnife", .itemClass = "Gadget", .displayName = "Knife", .uses = 1, .stacks = true}},
    };
    content.stores["Global"]["Shop"] = {{"VoskZwi", {{"SP", 100}}}, {"GadgetKnife", {{"SP", 30}}}};
    for (int32_t level = 0; level < 6; ++level) {
        const std::string id = "00Ring0" + std::to_string(level + 1) + "_0";
        content.catalogs["Global"][id] = {.itemId = id,
                                          .itemClass = "StageClear",
                                          .displayName = "Ring " + std::to_string(level + 1),
                                          .unique = true,
                                          .grantsCurrency = {{"SP", 20}},
                                          .clears = CampaignClear{.stage = 0, .level = level}};
        content.stores["Global"]["Stages"].push_back({id, {{"SP", 0}}});
    }
    content.placements = {{.placementName = "NormalAd",
                           .placementId = "ad-normal",
                           .rewardId = "sp-50",
                           .viewsPerPeriod = 3,
                           .periodMinutes = 60,
                           .reward = {{"SP", 50}}}};
    content.news = {
        {.newsId = "n1", .timestamp = 10, .byLanguage = {{"en", {"Hello", "Body"}}, {"ja", {"やあ", "本文"}}}}};
    content.startingCurrency = {{"SP", 1000}, {"RP", 0}};
    content.statisticVersions = {{"RANKMATCH", 2}};
    content.statistics = {{"WinCount", StatisticKind::Counter}, {"TIME_6_3_DEV", StatisticKind::Counter},
                          {"RANKING_1", StatisticKind::Waves},  {"RANKING_3", StatisticKind::Waves},
                          {"TIME_2_4", StatisticKind::Time},    {"RANKMATCH", StatisticKind::RankScore}};
    return content;
}

/// Options for tests: a cheap password hash and a clock that tests move.
/// Options for a handler whose tests make accounts by the hundred from one address: they have no cap on that.
inline HandlerOptions TestOptions(int64_t* clock) {
    return {.passwordCost = {.memoryKiB = 64, .passes = 1, .lanes = 1},
            .hashThreads = 1,
            .clock = [clock] { return *clock; },
            .newAccountsPerAddress = 0,
            .signInsPerAddress = 0};
}

}  // namespace zentrox::services::testing
