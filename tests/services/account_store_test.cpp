// The storage of the account service, on every back-end.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <latch>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "tests/services/service_fixture.h"

namespace zentrox::services {
namespace {

using testing::Backends;
using testing::FreshDatabase;

/// Takes a database of the current schema back to before schema 13, for the tests of the migrations before it.
constexpr const char* kBeforeSchema13 =
    "DROP INDEX statistics_ranked_down; DROP INDEX statistics_ranked; CREATE INDEX statistics_board ON statistics "
    "(name, version, value); "
    "DROP INDEX remember_tokens_account; ALTER TABLE accounts DROP COLUMN sessions_after; "
    "DROP INDEX remember_tokens_expires; DROP INDEX recovery_tokens_expires; DROP INDEX recovery_requests_time; "
    "ALTER TABLE item_data DROP COLUMN charged; ";

/// A session's key as a server makes it at `ms`: the time's 12 hex digits, then a hash.
std::string SessionKeyAt(int64_t ms) {
    char time[13];
    std::snprintf(time, sizeof time, "%012" PRIx64, ms);
    return time + Sha256Hex(std::to_string(ms));
}

class AccountStoreTest : public testing::StoreOnEachBackend {
protected:
    std::string NewAccount(const std::string& device, int32_t sp = 1000) {
        return store->DeviceAccount(Sha256Hex(device), true, RandomHex(8), 100, {{"SP", sp}, {"RP", 0}})->first;
    }
    static ItemGrant Knife() {
        return {.itemId = "GadgetKnife", .itemClass = "Gadget", .displayName = "Knife", .uses = 1, .stacks = true};
    }
};

TEST_P(AccountStoreTest, ParametersThatPointAtTheirValuesBindAsCopiesOfThemDo) {
    auto db = OpenSqlConnection(database->url);
    db->RunScript(GetParam() == "sqlite" ? "CREATE TABLE kept (t TEXT, b BLOB)"
                                         : "CREATE TABLE kept (t TEXT, b BYTEA)");
    // Text past a short string's own buffer, and bytes with a zero and high values among them.
    const std::string text = "a text of more than fifteen letters, \xC3\xA9 among them";
    const std::string bytes("\x00\xFF\x10zentrox\x80\x00", 12);
    db->Run("INSERT INTO kept (t, b) VALUES ($1, $2)", {SqlTextRef{text}, SqlBytesRef{bytes}});
    db->Run("INSERT INTO kept (t, b) VALUES ($1, $2)", {text, SqlBytes{bytes}});
    for (const auto& [t, b] : {std::pair<SqlValue, SqlValue>{text, SqlBytes{bytes}},
                               std::pair<SqlValue, SqlValue>{SqlTextRef{text}, SqlBytesRef{bytes}}}) {
        EXPECT_EQ(AsInt(db->Run("SELECT COUNT(*) FROM kept WHERE t = $1 AND b = $2", {t, b})[0][0]), 2);
    }
    EXPECT_EQ(AsText(SqlTextRef{text}), text);
    EXPECT_EQ(AsText(SqlBytesRef{bytes}), bytes);
}

TEST_P(AccountStoreTest, KeepsItsSchemaAndDataAcrossRestarts) {
    const std::string id = NewAccount("device-one");
    store->UpdateUserData(id, {{"Sav0", "slot"}}, 5);
    store.reset();
    store = std::make_unique<AccountStore>(database->url, 8);
    EXPECT_EQ(store->schemaVersion(), AccountStore::kSchemaVersion);
    EXPECT_EQ(store->DeviceAccount(Sha256Hex("device-one"), false, "unused", 200, {})->first, id);
    EXPECT_EQ(store->UserData(id, {"Sav0"}).at(0).second.value, "slot");

    // A database from a newer server is left alone.
    OpenSqlConnection(database->url)->RunScript("UPDATE schema_version SET version = 99");
    store.reset();
    EXPECT_THROW(AccountStore(database->url, 1), StorageError);
}

/// A time-ordered id (16 hex digits, in `lower` case or upper) of an hour from now, as if the clock went back since.
std::string IdAnHourAhead(bool lower) {
    const auto nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    char ahead[17];
    std::snprintf(ahead, sizeof ahead, lower ? "%016" PRIx64 : "%016" PRIX64,
                  static_cast<uint64_t>(nowMs + 3600 * 1000) << 20);
    return ahead;
}

TEST_P(AccountStoreTest, NewAccountIdsFollowTheLastOneOverSqlite) {
    const std::string random = "00000000000FFFFF";
    if (GetParam().starts_with("postgres")) {
        EXPECT_EQ(store->NewAccountId(random), random);
        return;
    }
    // An account made with an id an hour ahead of the clock, as if the clock went back since: the next ids follow
    // it, also after a restart.
    const std::string ahead = IdAnHourAhead(false);
    ASSERT_TRUE(store->DeviceAccount(Sha256Hex("ahead"), true, ahead, 1, {}));
    store.reset();
    store = std::make_unique<AccountStore>(database->url, 8);
    std::string last = ahead;
    for (int i = 0; i < 3; ++i) {
        const std::string id = store->NewAccountId(random);
        EXPECT_EQ(id.size(), 16U);
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
        EXPECT_GT(id, last);
        ASSERT_TRUE(store->DeviceAccount(Sha256Hex("device-" + id), true, id, 1, {}));
        last = id;
    }
}

TEST_P(AccountStoreTest, NewInstanceIdsFollowTheLastOneOverSqlite) {
    const std::string random = "00000000000fffff";
    if (GetParam().starts_with("postgres")) {
        EXPECT_EQ(store->NewInstanceId(random), random);
        return;
    }
    // A creature bought with an instance id an hour ahead of the clock: the next ids follow it after a restart.
    const std::string ahead = IdAnHourAhead(true);
    const std::string id = NewAccount("buyer", 1000);
    const ItemGrant creature{.itemId = "VoskZwi", .itemClass = "Vosk", .displayName = "Zwi"};
    ItemInstance granted;
    ASSERT_EQ(store->Purchase(id, "SP", 1, creature, ahead, 1, granted), StoreOutcome::Ok);
    store.reset();
    store = std::make_unique<AccountStore>(database->url, 8);
    std::string last = ahead;
    for (int i = 0; i < 3; ++i) {
        const std::string instance = store->NewInstanceId(random);
        EXPECT_EQ(instance.size(), 16U);
        EXPECT_EQ(instance.find_first_not_of("0123456789abcdef"), std::string::npos) << instance;
        EXPECT_GT(instance, last);
        ASSERT_EQ(store->Purchase(id, "SP", 1, creature, instance, 1, granted), StoreOutcome::Ok);
        EXPECT_EQ(granted.itemInstanceId, instance);
        last = instance;
    }
}

TEST_P(AccountStoreTest, APasswordResetEndsTheSessionsMadeUpToItsTimeAndTheRememberTokens) {
    const std::string id = NewAccount("reset");
    const std::string other = NewAccount("bystander");
    const struct {
        std::string key;
        std::string account;
        bool kept;
    } sessions[] = {
        // One made ahead of the reset's time, by a clock that has since gone back or another server's.
        {SessionKeyAt(1'000), id, false}, {SessionKeyAt(2'000), id, false},   {SessionKeyAt(2'500), id, false},
        {Sha256Hex("older"), id, false},  {SessionKeyAt(1'500), other, true}, {Sha256Hex("older-other"), other, true},
    };
    for (const auto& session : sessions) {
        store->AddSession(session.key, session.account, 9'999);
    }
    store->AddRememberToken(Sha256Hex("remember-mine"), id, 9'999);
    store->AddRememberToken(Sha256Hex("remember-other"), other, 9'999);
    store->AddRecoveryToken(Sha256Hex("link"), id, 500);
    store->AddRecoveryToken(Sha256Hex("second-link"), id, 500);

    ASSERT_EQ(store->ResetPassword(Sha256Hex("link"), 100, "new-hash", SessionKeyAt(2'000).substr(0, 12)),
              StoreOutcome::Ok);
    for (const auto& session : sessions) {
        EXPECT_EQ(store->SessionAccount(session.key, 0).has_value(), session.kept) << session.key;
    }
    EXPECT_FALSE(store->RememberTokenAccount(Sha256Hex("remember-mine"), 0).has_value());
    EXPECT_EQ(store->RememberTokenAccount(Sha256Hex("remember-other"), 0), other);
    EXPECT_EQ(store->AccountById(id)->passwordHash, "new-hash");
    // The link is spent, and so are the account's other links.
    for (const char* link : {"link", "second-link"}) {
        EXPECT_EQ(store->ResetPassword(Sha256Hex(link), 100, "third-hash", SessionKeyAt(3'000).substr(0, 12)),
                  StoreOutcome::NotFound);
    }
    EXPECT_EQ(store->AccountById(id)->passwordHash, "new-hash");
    // A session made after the reset holds.
    store->AddSession(SessionKeyAt(2'501), id, 9'999);
    EXPECT_EQ(store->SessionAccount(SessionKeyAt(2'501), 0), id);
}

TEST_P(AccountStoreTest, DeviceLoginMakesAnAccountOnlyWhenAsked) {
    EXPECT_FALSE(store->DeviceAccount(Sha256Hex("unknown"), false, "A", 1, {}).has_value());
    const auto made = store->DeviceAccount(Sha256Hex("known"), true, "B", 1, {{"SP", 5}});
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->second);
    EXPECT_EQ(store->DeviceAccount(Sha256Hex("known"), true, "C", 2, {})->second, false);
    EXPECT_EQ(store->Balance("B", "SP"), 5);
    // Keys that begin alike are told apart whole.
    EXPECT_EQ(store->DeviceAccount("not a hash: one", true, "D", 3, {}), std::pair(std::string("D"), true));
    EXPECT_EQ(store->DeviceAccount("not a hash: two", true, "E", 3, {}), std::pair(std::string("E"), true));
    EXPECT_EQ(store->DeviceAccount("not a hash: one", true, "F", 4, {}), std::pair(std::string("D"), false));

    store->AddSession("old", "B", 50);
    store->AddSession("new", "B", 500);
    EXPECT_EQ(store->SessionAccount("old", 10), "B");
    EXPECT_FALSE(store->SessionAccount("old", 60).has_value());
    store->DeleteExpired(100);
    EXPECT_FALSE(store->SessionAccount("old", 10).has_value());
    EXPECT_EQ(store->SessionAccount("new", 100), "B");
}

TEST_P(AccountStoreTest, PurchasesChargeAndGrantInOneStep) {
    const std::string id = NewAccount("buyer", 100);
    ItemInstance granted;
    ASSERT_EQ(store->Purchase(id, "SP", 30, Knife(), "i1", 1, granted), StoreOutcome::Ok);
    ASSERT_EQ(store->Purchase(id, "SP", 30, Knife(), "i2", 2, granted), StoreOutcome::Ok);
    // A gadget stacks: the second purchase adds a use to the first instance.
    EXPECT_EQ(granted.itemInstanceId, "i1");
    EXPECT_EQ(granted.remainingUses, 2);
    EXPECT_EQ(store->Balance(id, "SP"), 40);

    // Short of funds, nothing moves; neither does a currency the account lacks.
    EXPECT_EQ(store->Purchase(id, "SP", 50, Knife(), "i3", 3, granted), StoreOutcome::InsufficientFunds);
    EXPECT_EQ(store->Purchase(id, "XX", 0, Knife(), "i3", 3, granted), StoreOutcome::NotFound);
    EXPECT_EQ(store->Balance(id, "SP"), 40);
    const InventoryResult inventory = store->Inventory(id);
    ASSERT_EQ(inventory.inventory.size(), 1u);
    EXPECT_EQ(inventory.inventory[0].remainingUses, 2);

    // An item had once is refused the second time, and its charge and credit are undone.
    const ItemGrant reward{.itemId = "00Ring01_0", .itemClass = "StageClear", .unique = true, .currency = {{"SP", 20}}};
    EXPECT_EQ(store->Purchase(id, "SP", 10, reward, "r1", 4, granted), StoreOutcome::Ok);
    EXPECT_EQ(store->Purchase(id, "SP", 10, reward, "r2", 5, granted), StoreOutcome::AlreadyOwned);
    EXPECT_EQ(store->Balance(id, "SP"), 50);
}

TEST_P(AccountStoreTest, StartingCurrenciesHaveNoRowsUntilTheyChangeAndStillCount) {
    const std::string id = NewAccount("starter", 50);
    const auto rows = [&] {
        return AsInt(
            OpenSqlConnection(database->url)->Run("SELECT COUNT(*) FROM currencies WHERE account_id = $1", {id})[0][0]);
    };
    using Balances = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(store->Inventory(id).virtualCurrency, (Balances{{"RP", 0}, {"SP", 50}}));
    store.reset();
    store = std::make_unique<AccountStore>(database->url, 8);
    EXPECT_EQ(store->Inventory(id).virtualCurrency, (Balances{{"RP", 0}, {"SP", 50}}));
    EXPECT_EQ(store->Balance(id, "SP"), 50);

    // A price of 0 is paid from a currency without a row, and a credit adds to its starting amount; a price above
    // that is short of funds, and a currency that the account never held is still not found.
    ItemInstance granted;
    const ItemGrant reward{.itemId = "00Ring01_0", .itemClass = "StageClear", .unique = true, .currency = {{"SP", 20}}};
    EXPECT_EQ(store->Purchase(id, "SP", 51, Knife(), "k0", 1, granted), StoreOutcome::InsufficientFunds);
    ASSERT_EQ(store->Purchase(id, "SP", 0, reward, "r1", 1, granted), StoreOutcome::Ok);
    EXPECT_EQ(store->Balance(id, "SP"), 70);
    EXPECT_EQ(store->Purchase(id, "RP", 1, Knife(), "k1", 2, granted), StoreOutcome::InsufficientFunds);
    EXPECT_EQ(store->Purchase(id, "XX", 0, Knife(), "k1", 2, granted), StoreOutcome::NotFound);
    EXPECT_EQ(store->UpdateCustomData(id, "r1", {{"status", "a"}}, "RP", 1), StoreOutcome::InsufficientFunds);
    EXPECT_EQ(store->ClaimAdView(id, "ad", 3600, 3, {{"RP", 3}}), StoreOutcome::Ok);
    EXPECT_EQ(store->Inventory(id).virtualCurrency, (Balances{{"RP", 3}, {"SP", 70}}));

    // Spent to 0, a currency keeps its row and its place, across a restart too.
    ASSERT_EQ(store->Purchase(id, "SP", 70, Knife(), "k2", 3, granted), StoreOutcome::Ok);
    EXPECT_EQ(store->Purchase(id, "SP", 1, Knife(), "k3", 4, granted), StoreOutcome::InsufficientFunds);
    store.reset();
    store = std::make_unique<AccountStore>(database->url, 8);
    EXPECT_EQ(store->Inventory(id).virtualCurrency, (Balances{{"RP", 3}, {"SP", 0}}));
    EXPECT_EQ(store->Balance(id, "RP"), 3);
    EXPECT_EQ(rows(), 2);

    // A first change that is a charge starts from the starting amount, whichever request makes it.
    const std::string buyer = NewAccount("first-buyer", 50);
    ASSERT_EQ(store->Purchase(buyer, "SP", 30, Knife(), "b1", 1, granted), StoreOutcome::Ok);
    EXPECT_EQ(store->Balance(buyer, "SP"), 20);
    const std::string owner = NewAccount("first-owner", 50);
    ASSERT_EQ(store->Purchase(owner, "SP", 0, {.itemId = "VoskZwi", .itemClass = "Vosk"}, "u1", 1, granted),
              StoreOutcome::Ok);
    EXPECT_EQ(store->UpdateCustomData(owner, "u1", {{"status", "b"}}, "SP", 51), StoreOutcome::InsufficientFunds);
    EXPECT_EQ(store->UpdateCustomData(owner, "u1", {{"status", "c"}}, "SP", 45), StoreOutcome::Ok);
    EXPECT_EQ(store->Inventory(owner).virtualCurrency, (Balances{{"RP", 0}, {"SP", 5}}));
}

TEST_P(AccountStoreTest, ADatabaseThatNamedOnlyCurrenciesAtZeroKeepsThem) {
    // Schema 8 named a new account's currencies at 0 on its row, and gave every other one a row.
    store.reset();
    const auto earlier = OpenSqlConnection(database->url);
    earlier->RunScript("ALTER TABLE accounts RENAME COLUMN starting_currencies TO zero_currencies; " +
                       std::string(kBeforeSchema13) + "UPDATE schema_version SET version = 8");
    earlier->Run("INSERT INTO accounts (id, created, zero_currencies) VALUES ('00000000000ZERO', 1, 'RP')");
    earlier->Run("INSERT INTO currencies (account_id, code, amount) VALUES ('00000000000ZERO', 'SP', 40)");
    earlier->Run("INSERT INTO accounts (id, created, zero_currencies) VALUES ('0000000000NONE', 1, 'RP,SP')");

    store = std::make_unique<AccountStore>(database->url, 8);
    EXPECT_EQ(store->schemaVersion(), AccountStore::kSchemaVersion);
    using Balances = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(store->Inventory("00000000000ZERO").virtualCurrency, (Balances{{"RP", 0}, {"SP", 40}}));
    EXPECT_EQ(store->Inventory("0000000000NONE").virtualCurrency, (Balances{{"RP", 0}, {"SP", 0}}));
    ItemInstance granted;
    EXPECT_EQ(store->Purchase("00000000000ZERO", "RP", 1, Knife(), "k1", 2, granted), StoreOutcome::InsufficientFunds);
    EXPECT_EQ(store->Purchase("00000000000ZERO", "SP", 40, Knife(), "k1", 2, granted), StoreOutcome::Ok);
    EXPECT_EQ(store->ClaimAdView("0000000000NONE", "ad", 3600, 3, {{"SP", 5}}), StoreOutcome::Ok);
    EXPECT_EQ(store->Inventory("00000000000ZERO").virtualCurrency, (Balances{{"RP", 0}, {"SP", 0}}));
    EXPECT_EQ(store->Inventory("0000000000NONE").virtualCurrency, (Balances{{"RP", 0}, {"SP", 5}}));
}

TEST_P(AccountStoreTest, ExpiredSessionsGoWhetherKeyedByTheirTimeOrByTheHashAlone) {
    // Keys as sessions are made, one after another, each a day before its expiry, beside keys of an older server.
    const auto keyed = SessionKeyAt;
    const std::string id = NewAccount("sessions");
    const struct {
        std::string key;
        int64_t expires;
        bool kept;
    } sessions[] = {
        {keyed(1'000), 100, false},        {keyed(2'000), 200, false},         {keyed(3'000), 300, true},
        {keyed(4'000), 400, true},         {Sha256Hex("older-1"), 150, false}, {Sha256Hex("older-2"), 260, true},
        {Sha256Hex("older-3"), 50, false},
    };
    for (const auto& session : sessions) {
        store->AddSession(session.key, id, session.expires);
    }
    store->DeleteExpired(250);
    for (const auto& session : sessions) {
        // Asked as of time 0, when none had expired: only what the sweep removed is gone.
        EXPECT_EQ(store->SessionAccount(session.key, 0).has_value(), session.kept) << session.key;
    }
    store->DeleteExpired(1'000);
    EXPECT_EQ(AsInt(OpenSqlConnection(database->url)->Run("SELECT COUNT(*) FROM sessions")[0][0]), 0);
}

TEST_P(AccountStoreTest, ADatabaseOfTheEarlierSchemaKeepsItsCurrenciesSessionsAndDevices) {
    // The earlier schema: a new account's currencies all had rows, sessions an index by expiry, and items one by
    // account.
    store.reset();
    const auto earlier = OpenSqlConnection(database->url);
    earlier->RunScript(
        "DROP INDEX sessions_expires_unkeyed; CREATE INDEX sessions_expires ON sessions (expires); "
        "CREATE INDEX items_account ON items (account_id); "
        "ALTER TABLE accounts DROP COLUMN starting_currencies; " +
        std::string(kBeforeSchema13) + "UPDATE schema_version SET version = 6");
    earlier->Run("INSERT INTO accounts (id, created) VALUES ('0000000000EARLY', 1)");
    earlier->Run("INSERT INTO devices (device_hash, account_id) VALUES ($1, '0000000000EARLY')",
                 {Sha256Hex("early-device")});
    earlier->Run(
        "INSERT INTO currencies (account_id, code, amount) VALUES ('0000000000EARLY', 'RP', 0), "
        "('0000000000EARLY', 'SP', 7)");
    earlier->Run(
        "INSERT INTO items (instance_id, account_id, item_id, item_class, display_name, created) "
        "VALUES ('00000000000early', '0000000000EARLY', 'VoskZwi', 'Vosk', 'Zwi', 1)");
    const std::string hashOnly = Sha256Hex("early-token");
    const std::string keyed = "000000000001" + Sha256Hex("early-keyed");
    earlier->Run(
        "INSERT INTO sessions (token_hash, account_id, expires) VALUES ($1, '0000000000EARLY', 500), "
        "($2, '0000000000EARLY', 50)",
        {hashOnly, keyed});

    store = std::make_unique<AccountStore>(database->url, 8);
    EXPECT_EQ(store->schemaVersion(), AccountStore::kSchemaVersion);
    const std::string id = "0000000000EARLY";
    EXPECT_EQ(store->DeviceAccount(Sha256Hex("early-device"), false, "unused", 2, {})->first, id);
    EXPECT_EQ(store->Inventory(id).virtualCurrency,
              (std::vector<std::pair<std::string, int32_t>>{{"RP", 0}, {"SP", 7}}));
    EXPECT_EQ(store->SessionAccount(hashOnly, 40), id);
    EXPECT_EQ(store->SessionAccount(keyed, 40), id);
    ItemInstance granted;
    EXPECT_EQ(store->Purchase(id, "RP", 1, Knife(), "k1", 3, granted), StoreOutcome::InsufficientFunds);
    EXPECT_EQ(store->Purchase(id, "SP", 7, Knife(), "k1", 3, granted), StoreOutcome::Ok);
    EXPECT_EQ(store->Balance(id, "SP"), 0);
    const auto items = store->Inventory(id).inventory;
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].itemInstanceId, "00000000000early");
    EXPECT_EQ(items[1].itemInstanceId, "k1");
    store->DeleteExpired(100);
    EXPECT_EQ(store->SessionAccount(hashOnly, 40), id);
    EXPECT_FALSE(store->SessionAccount(keyed, 40).has_value());
}

TEST_P(AccountStoreTest, ADatabaseOfDevicesKeyedByTheirDigitsKeepsEveryDevice) {
    if (!GetParam().starts_with("sqlite")) {
        GTEST_SKIP() << "PostgreSQL keeps the digits";
    }
    // Schema 10 kept a device by the 64 hex digits of its hash; more of them than the migration copies in one step.
    const std::string id = NewAccount("any");
    store.reset();
    const auto earlier = OpenSqlConnection(database->url);
    earlier->RunScript(
        "DROP TABLE devices; CREATE TABLE devices (device_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL "
        "REFERENCES accounts (id)) WITHOUT ROWID; "
        "WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000) "
        "INSERT INTO devices SELECT printf('%064x', i * 7919), '" +
        id + "' FROM n; " + kBeforeSchema13 + "UPDATE schema_version SET version = 10");
    const auto digits = [](int64_t i) {
        char text[65];
        std::snprintf(text, sizeof text, "%064" PRIx64, i * 7919);
        return std::string(text);
    };
    store = std::make_unique<AccountStore>(database->url, 8);
    EXPECT_EQ(store->schemaVersion(), AccountStore::kSchemaVersion);
    for (const int64_t i : {1, 4096, 4097, 8192, 9000}) {
        const auto found = store->DeviceAccount(digits(i), false, "unused", 2, {});
        ASSERT_TRUE(found) << i;
        EXPECT_EQ(found->first, id);
    }
    EXPECT_EQ(AsInt(earlier->Run("SELECT COUNT(*) FROM devices WHERE length(device_hash) = 32")[0][0]), 9000);
    // Nor does a device's row still have SQLite look its account up again at every sign-in.
    EXPECT_TRUE(earlier->Run("PRAGMA foreign_key_list(devices)").empty());
    // Upper-case digits name the same device.
    std::string upper = digits(9000);
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_EQ(store->DeviceAccount(upper, false, "unused", 2, {})->first, id);
}

TEST_P(AccountStoreTest, ConcurrentPurchasesNeverOverspend) {
    const std::string id = NewAccount("racer", 30 * 60);
    std::atomic<int> bought = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                ItemInstance granted;
                const ItemGrant creature{.itemId = "VoskZwi", .itemClass = "Vosk"};
                if (store->Purchase(id, "SP", 30, creature, RandomHex(8), t * 100 + i, granted) == StoreOutcome::Ok) {
                    ++bought;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(bought, 60);
    EXPECT_EQ(store->Balance(id, "SP"), 0);
    EXPECT_EQ(store->Inventory(id).inventory.size(), 60u);
}

TEST_P(AccountStoreTest, FirstChargesThatRaceAreEachPaidFromTheStartingBalance) {
    // A starting balance has no row until it first changes: charges sent at once to a new account race to make it,
    // and one that meets the row made meanwhile by another is still paid from it.
    constexpr int kAccounts = 30;
    constexpr int kRacers = 6;
    std::atomic<int> bought = 0;
    for (int a = 0; a < kAccounts; ++a) {
        const std::string id = NewAccount("first-charge-" + std::to_string(a), 1000);
        std::latch start(kRacers);
        std::vector<std::thread> racers;
        for (int t = 0; t < kRacers; ++t) {
            racers.emplace_back([&, t] {
                ItemInstance granted;
                start.arrive_and_wait();
                bought += store->Purchase(id, "SP", 30, Knife(), RandomHex(8), a * 10 + t, granted) == StoreOutcome::Ok;
            });
        }
        for (std::thread& racer : racers) {
            racer.join();
        }
        ASSERT_EQ(store->Balance(id, "SP"), 1000 - 30 * kRacers) << "account " << a;
    }
    EXPECT_EQ(bought, kAccounts * kRacers);
}

TEST_P(AccountStoreTest, APurchaseIdSellsOnceEvenToRepeatsThatRace) {
    const std::string id = NewAccount("repeater", 100);
    const ItemGrant creature{.itemId = "VoskZwi", .itemClass = "Vosk", .displayName = "Zwi"};
    ItemInstance first, again;
    ASSERT_EQ(store->Purchase(id, "SP", 30, Knife(), "k1", 1, first, "buy-1"), StoreOutcome::Ok);
    ASSERT_EQ(store->Purchase(id, "SP", 30, Knife(), "k2", 2, first, "buy-2"), StoreOutcome::Ok);
    // The repeat of the first id answers the first sale: one use then, not the stack's two now.
    ASSERT_EQ(store->Purchase(id, "SP", 30, Knife(), "k3", 3, again, "buy-1"), StoreOutcome::Ok);
    EXPECT_EQ(again.itemInstanceId, "k1");
    EXPECT_EQ(again.remainingUses, 1);
    EXPECT_EQ(again.displayName, "Knife");
    EXPECT_EQ(store->Balance(id, "SP"), 40);
    EXPECT_EQ(store->Purchase(id, "SP", 30, creature, "v1", 4, again, "buy-1"), StoreOutcome::RequestReused);

    // A refusal keeps no id: once the balance allows, the same id buys.
    EXPECT_EQ(store->Purchase(id, "SP", 50, creature, "v1", 5, again, "buy-3"), StoreOutcome::InsufficientFunds);
    EXPECT_EQ(store->Purchase(id, "SP", 40, creature, "v1", 6, again, "buy-3"), StoreOutcome::Ok);
    EXPECT_EQ(store->Balance(id, "SP"), 0);

    // Eight copies of one request at once sell once; ids are the account's own.
    const std::string racer = NewAccount("racing-repeats", 100);
    const std::string other = NewAccount("same-id-elsewhere", 100);
    std::atomic<int> answered = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            ItemInstance granted;
            if (store->Purchase(racer, "SP", 30, creature, "r" + std::to_string(t), 10, granted, "once") ==
                    StoreOutcome::Ok &&
                granted.itemInstanceId.starts_with("r")) {
                ++answered;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(answered, 8);
    EXPECT_EQ(store->Balance(racer, "SP"), 70);
    EXPECT_EQ(store->Inventory(racer).inventory.size(), 1u);
    ASSERT_EQ(store->Purchase(other, "SP", 30, creature, "o1", 11, again, "once"), StoreOutcome::Ok);
    EXPECT_EQ(again.itemInstanceId, "o1");

    // Kept for a day, then forgotten.
    store->DeleteExpired(11 + AccountStore::kPurchaseRequestSeconds);
    ASSERT_EQ(store->Purchase(other, "SP", 30, creature, "o2", 12, again, "once"), StoreOutcome::Ok);
    EXPECT_EQ(again.itemInstanceId, "o2");
    EXPECT_EQ(store->Balance(other, "SP"), 40);
}

TEST_P(AccountStoreTest, ConsumingReachesOnlyOwnInstances) {
    const std::string mine = NewAccount("mine");
    const std::string theirs = NewAccount("theirs");
    ItemInstance granted;
    store->Purchase(mine, "SP", 0, Knife(), "k1", 1, granted);
    store->Purchase(mine, "SP", 0, Knife(), "k2", 2, granted);
    int32_t remaining = -1;
    EXPECT_EQ(store->Consume(theirs, "k1", 1, remaining), StoreOutcome::NotFound);
    EXPECT_EQ(store->Consume(mine, "k1", 3, remaining), StoreOutcome::NoUsesLeft);
    EXPECT_EQ(store->Consume(mine, "k1", 1, remaining), StoreOutcome::Ok);
    EXPECT_EQ(remaining, 1);
    EXPECT_EQ(store->Consume(mine, "k1", 1, remaining), StoreOutcome::Ok);
    EXPECT_EQ(remaining, 0);
    EXPECT_TRUE(store->Inventory(mine).inventory.empty());
}

TEST_P(AccountStoreTest, UsesThatRaceNeverTakeMoreThanWasBought) {
    // Sixteen uses of a one-use item at once: one of them gets it.
    const std::string id = NewAccount("user-of-one", 0);
    ItemInstance granted;
    ASSERT_EQ(store->Purchase(id, "SP", 0, Knife(), "once", 1, granted), StoreOutcome::Ok);
    std::atomic<int> used = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&] {
            int32_t remaining = -1;
            if (store->Consume(id, "once", 1, remaining) == StoreOutcome::Ok) {
                ++used;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(used, 1);

    // Purchases that stack onto the item race its uses: what was used and what is left add up to what was bought.
    const std::string racer = NewAccount("buyer-and-user", 0);
    std::atomic<int> bought = 0;
    used = 0;
    threads.clear();
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 12; ++i) {
                ItemInstance stack;
                if (store->Purchase(racer, "SP", 0, Knife(), RandomHex(8), t * 100 + i, stack) == StoreOutcome::Ok) {
                    ++bought;
                }
            }
        });
        threads.emplace_back([&] {
            for (int i = 0; i < 24; ++i) {
                const InventoryResult inventory = store->Inventory(racer);
                int32_t remaining = -1;
                if (!inventory.inventory.empty() &&
                    store->Consume(racer, inventory.inventory[0].itemInstanceId, 1, remaining) == StoreOutcome::Ok) {
                    ++used;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const InventoryResult left = store->Inventory(racer);
    const int32_t stacked = left.inventory.empty() ? 0 : left.inventory[0].remainingUses.value_or(0);
    EXPECT_EQ(bought, 48);
    EXPECT_LE(left.inventory.size(), 1u);
    EXPECT_EQ(used + stacked, bought);
}

TEST_P(AccountStoreTest, GatedRewardsClaimedAtOnceAreCheckedOneAfterTheOther) {
    // Eight claims race in each of twenty rounds, 100 s apart: rewards 60 s apart at least leave one a round.
    const std::string id = NewAccount("claimer", 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                const ItemGrant reward{.itemId = "r" + std::to_string(100 + round) + "t" + std::to_string(t),
                                       .itemClass = "StageClear",
                                       .unique = true,
                                       .currency = {{"SP", 20}},
                                       .gate = GrantGate{.spacingSeconds = 60}};
                ItemInstance instance;
                store->Purchase(id, "SP", 0, reward, RandomHex(8), 1000 + round * 100, instance);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<std::string> rounds;
    const InventoryResult rewards = store->Inventory(id);
    for (const ItemInstance& reward : rewards.inventory) {
        EXPECT_TRUE(rounds.insert(reward.itemId.substr(0, 4)).second) << "two rewards in round " << reward.itemId;
    }
    EXPECT_GE(rounds.size(), 1u);
    EXPECT_EQ(store->Balance(id, "SP"), 20 * static_cast<int32_t>(rewards.inventory.size()));

    // Past the spacing, a reward that follows others needs one of them.
    ItemInstance instance;
    const ItemGrant later{.itemId = "later",
                          .itemClass = "StageClear",
                          .unique = true,
                          .gate = GrantGate{.after = {"unknown", "other"}, .spacingSeconds = 60}};
    const int64_t last = 1000 + 19 * 100;
    EXPECT_EQ(store->Purchase(id, "SP", 0, later, "x", last + 30, instance), StoreOutcome::TooSoon);
    EXPECT_EQ(store->Purchase(id, "SP", 0, later, "x", last + 60, instance), StoreOutcome::OutOfOrder);
    const std::string first = store->Inventory(id).inventory.at(0).itemId;
    ItemGrant follows = later;
    follows.gate->after.push_back(first);
    EXPECT_EQ(store->Purchase(id, "SP", 0, follows, "x", last + 60, instance), StoreOutcome::Ok);
}

TEST_P(AccountStoreTest, CredentialsSetAtOnceKeepTheOnesThatWereAnswered) {
    // Each round, six names race onto one new account: one is answered, and it is the one that the account keeps.
    constexpr int kRacers = 6;
    for (int round = 0; round < 20; ++round) {
        const std::string id = NewAccount("credentials-" + std::to_string(round));
        std::latch start(kRacers);
        std::vector<StoreOutcome> outcomes(kRacers);
        std::vector<std::thread> racers;
        for (int t = 0; t < kRacers; ++t) {
            racers.emplace_back([&, t] {
                start.arrive_and_wait();
                outcomes[t] = store->SetCredentials(id, "racer" + std::to_string(round) + "x" + std::to_string(t),
                                                    "racer@example.com", "hash" + std::to_string(t));
            });
        }
        for (std::thread& racer : racers) {
            racer.join();
        }
        const auto answered = std::ranges::find(outcomes, StoreOutcome::Ok);
        ASSERT_EQ(std::ranges::count(outcomes, StoreOutcome::Ok), 1) << "round " << round;
        EXPECT_EQ(std::ranges::count(outcomes, StoreOutcome::AlreadyOwned), kRacers - 1) << "round " << round;
        EXPECT_EQ(store->AccountById(id)->userName,
                  "racer" + std::to_string(round) + "x" + std::to_string(answered - outcomes.begin()))
            << "round " << round;
    }
}

TEST_P(AccountStoreTest, RecoveryRequestsMadeAtOnceStopAtTheirLimit) {
    // Each round, twelve ask at once for mails to one address that may have three an hour, half of them also for
    // one account.
    constexpr int kAskers = 12;
    for (int round = 0; round < 20; ++round) {
        const std::string mail = "mail:victim" + std::to_string(round) + "@example.com";
        std::latch start(kAskers);
        std::atomic<int> taken = 0;
        std::vector<std::thread> askers;
        for (int t = 0; t < kAskers; ++t) {
            askers.emplace_back([&, t] {
                std::vector<std::pair<std::string, int>> limits = {{mail, 3}};
                if (t % 2 == 0) {
                    limits.emplace_back("account:victim" + std::to_string(round), 5);
                }
                start.arrive_and_wait();
                taken += store->TakeRecoveryRequest(limits, 1000, 2000);
            });
        }
        for (std::thread& asker : askers) {
            asker.join();
        }
        ASSERT_EQ(taken, 3) << "round " << round;
        EXPECT_FALSE(store->TakeRecoveryRequest({{mail, 3}}, 1000, 2001));
    }
}

TEST_P(AccountStoreTest, CustomDataIsStoredAndChargedTogether) {
    const std::string mine = NewAccount("owner", 50);
    const std::string theirs = NewAccount("other", 50);
    ItemInstance unit;
    store->Purchase(mine, "SP", 0, {.itemId = "VoskZwi", .itemClass = "Vosk"}, "u1", 1, unit);

    EXPECT_EQ(store->UpdateCustomData(mine, "u1", {{"status", "a"}}, "SP", 60), StoreOutcome::InsufficientFunds);
    EXPECT_TRUE(store->Inventory(mine).inventory[0].customData.empty());
    EXPECT_EQ(store->UpdateCustomData(theirs, "u1", {{"status", "b"}}, "SP", 0), StoreOutcome::NotFound);
    EXPECT_EQ(store->UpdateCustomData(mine, "u1", {{"status", "c"}}, "SP", 20), StoreOutcome::Ok);
    EXPECT_EQ(store->Inventory(mine).inventory[0].customData.at("status"), "c");
    EXPECT_EQ(store->Balance(mine, "SP"), 30);
    EXPECT_EQ(store->Balance(theirs, "SP"), 50);
}

TEST_P(AccountStoreTest, StatisticsCombineAsTheirBoardsNeed) {
    const std::string a = NewAccount("a");
    const std::string b = NewAccount("b");
    const std::string c = NewAccount("c");
    struct Case {
        Aggregation aggregation;
        int32_t first, second, stored;
    };
    for (const Case& test :
         {Case{Aggregation::Max, 5, 3, 5}, Case{Aggregation::Min, 900, 1900, 900}, Case{Aggregation::Last, 7, 4, 4}}) {
        const std::string name = "S" + std::to_string(static_cast<int>(test.aggregation));
        store->UpdateStatistics(a, {{name, 0, test.first, test.aggregation}}, 1);
        store->UpdateStatistics(a, {{name, 0, test.second, test.aggregation}}, 2);
        EXPECT_EQ(store->Statistic(a, name, 0), test.stored) << name;
    }

    // Best first: the greatest, or the least for a time; equal values in the order they were reached.
    const std::string time = "S" + std::to_string(static_cast<int>(Aggregation::Min));
    store->UpdateStatistics(b, {{time, 0, 500, Aggregation::Min}}, 3);
    store->UpdateStatistics(c, {{time, 0, 900, Aggregation::Min}}, 4);
    const auto board = store->Leaderboard(time, 0, Aggregation::Min, 0, 10);
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(board[0].accountId, b);
    EXPECT_EQ(board[1].accountId, a);
    EXPECT_EQ(board[2].accountId, c);
    EXPECT_EQ(store->LeaderboardPosition(time, 0, Aggregation::Min, c), 2);
    EXPECT_EQ(store->Leaderboard(time, 0, Aggregation::Min, 2, 10).at(0).position, 2);
    EXPECT_FALSE(store->LeaderboardPosition(time, 1, Aggregation::Min, c).has_value());
}

TEST_P(AccountStoreTest, APlayersPositionAndEveryPageFollowTheBoardsOrder) {
    // Equal values, some reached at the same time, so that each of the board's three keys decides somewhere.
    std::vector<std::string> players;
    for (int i = 0; i < 12; ++i) {
        players.push_back(NewAccount("ranked-" + std::to_string(i)));
    }
    for (const Aggregation order : {Aggregation::Max, Aggregation::Min}) {
        const std::string name = order == Aggregation::Max ? "RANKING_1" : "TIME_1_1";
        for (size_t i = 0; i < players.size(); ++i) {
            store->UpdateStatistics(players[i], {{name, 0, static_cast<int32_t>(100 + 10 * (i % 3)), order}},
                                    static_cast<int64_t>(i / 5));
        }
        const auto board = store->Leaderboard(name, 0, order, 0, 100);
        ASSERT_EQ(board.size(), players.size());
        for (size_t at = 0; at < board.size(); ++at) {
            EXPECT_EQ(store->LeaderboardPosition(name, 0, order, board[at].accountId), static_cast<int32_t>(at))
                << name << " " << at;
            if (at > 0) {
                EXPECT_TRUE(order == Aggregation::Max ? board[at - 1].statValue >= board[at].statValue
                                                      : board[at - 1].statValue <= board[at].statValue);
            }
        }
        const auto page = store->Leaderboard(name, 0, order, 5, 4);
        ASSERT_EQ(page.size(), 4u);
        for (size_t i = 0; i < page.size(); ++i) {
            EXPECT_EQ(page[i].accountId, board[5 + i].accountId);
            EXPECT_EQ(page[i].position, static_cast<int32_t>(5 + i));
        }
    }
}

TEST_P(AccountStoreTest, AStatisticIsCheckedAgainstWhatRacingWritesLeft) {
    // Each write must raise the score by exactly 100 over the stored one. Had two racing writes been checked against
    // the same stored value, both would pass and the score would hold less than 100 for each write that passed.
    const std::string id = NewAccount("climber");
    const StatisticCheck oneStep = [](const StatisticWrite& write, const std::optional<StoredStatistic>& stored) {
        return write.value == (stored ? stored->value : 0) + 100;
    };
    std::atomic<int> written = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 4; ++i) {
                const int32_t next = store->Statistic(id, "SCORE", 0).value_or(0) + 100;
                if (!store->UpdateStatistics(id, {{"SCORE", 0, next, Aggregation::Last}}, t * 10 + i, oneStep)) {
                    ++written;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_GE(written, 1);
    EXPECT_EQ(store->Statistic(id, "SCORE", 0), written * 100);
    // A refused write is answered by its name and changes nothing, nor do the writes of its request.
    EXPECT_EQ(store->UpdateStatistics(id, {{"OTHER", 0, 100, Aggregation::Last}, {"SCORE", 0, 7, Aggregation::Last}},
                                      99, oneStep),
              "SCORE");
    EXPECT_FALSE(store->Statistic(id, "OTHER", 0).has_value());
}

TEST_P(AccountStoreTest, TriesMadeAtOnceAreAllCountedAndSlowedPastTheFreeOnes) {
    const AccountStore::TryLimit limit{.freeTries = 5, .windowSeconds = 900, .slowerEachSeconds = 10};
    std::atomic<int> taken = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 40; ++t) {
        threads.emplace_back([&] {
            if (store->TakeTry("pair", 1000, limit)) {
                ++taken;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(taken, 5);
    // The sixth waits 10 s after the last try, the seventh 20 s; a try given back makes room for one more.
    EXPECT_FALSE(store->TakeTry("pair", 1009, limit));
    EXPECT_TRUE(store->TakeTry("pair", 1010, limit));
    EXPECT_FALSE(store->TakeTry("pair", 1029, limit));
    store->ReturnTry("pair");
    EXPECT_TRUE(store->TakeTry("pair", 1030, limit));
    // Another key counts apart, and a new window starts afresh.
    EXPECT_TRUE(store->TakeTry("other", 1030, limit));
    EXPECT_TRUE(store->TakeTry("pair", 1000 + 900, limit));
}

TEST_P(AccountStoreTest, UploadsForOneUnitAtOnceAreCheckedOneAfterTheOther) {
    constexpr int kUnits = 12;
    const std::string id = NewAccount("uploader", 1000);
    for (int unit = 0; unit < kUnits; ++unit) {
        ItemInstance instance;
        store->Purchase(id, "SP", 0, {.itemId = "VoskZwi", .itemClass = "Vosk"}, "u" + std::to_string(unit), 1,
                        instance);
    }
    // Each unit takes one upload: had two been checked against the same stored data, both would pass. The check
    // takes its time, as a racing upload would need it to.
    const CustomDataCheck first = [](const std::string&, const std::map<std::string, StoredCustomData>& stored) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return stored.contains("status") ? std::optional(StoreOutcome::Refused) : std::nullopt;
    };
    std::atomic<int> stored = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int unit = 0; unit < kUnits; ++unit) {
                if (store->UpdateCustomData(id, "u" + std::to_string(unit), {{"status", std::to_string(t)}}, "SP", 10,
                                            first) == StoreOutcome::Ok) {
                    ++stored;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(stored, kUnits);
    EXPECT_EQ(store->Balance(id, "SP"), 1000 - 10 * kUnits);
}

TEST_P(AccountStoreTest, EachCustomValueKeepsTheChargeThatStoredIt) {
    const std::string id = NewAccount("keeper", 100);
    ItemInstance instance;
    ASSERT_EQ(store->Purchase(id, "SP", 0, {.itemId = "VoskZwi", .itemClass = "Vosk"}, "u1", 1, instance),
              StoreOutcome::Ok);
    ASSERT_EQ(store->UpdateCustomData(id, "u1", {{"status", "a"}}, "SP", 10), StoreOutcome::Ok);
    // A database of schema 16 kept no charges: its values have none once it is moved on.
    store.reset();
    OpenSqlConnection(database->url)
        ->RunScript("ALTER TABLE item_data DROP COLUMN charged; UPDATE schema_version SET version = 16");
    store = std::make_unique<AccountStore>(database->url, 8);
    EXPECT_EQ(store->schemaVersion(), AccountStore::kSchemaVersion);
    using Seen = std::vector<std::pair<std::string, std::optional<int32_t>>>;
    Seen seen;
    const CustomDataCheck look = [&](const std::string&, const std::map<std::string, StoredCustomData>& stored) {
        seen.emplace_back(stored.at("status").value, stored.at("status").charged);
        return std::optional<StoreOutcome>();
    };
    for (const auto& [value, charge] : {std::pair{"b", 5}, std::pair{"c", 0}, std::pair{"d", 0}}) {
        ASSERT_EQ(store->UpdateCustomData(id, "u1", {{"status", value}}, "SP", charge, look), StoreOutcome::Ok);
    }
    EXPECT_EQ(seen, (Seen{{"a", std::nullopt}, {"b", 5}, {"c", 0}}));
    EXPECT_EQ(store->Balance(id, "SP"), 85);
}

TEST_P(AccountStoreTest, PlayerDataIsReplacedAndClearedPerRecord) {
    const std::string id = NewAccount("saver");
    store->UpdateUserData(id, {{"Sav0", "zero"}, {"System", "sys"}}, 1);
    store->UpdateUserData(id, {{"Sav0", ""}, {"Sav1", "one"}}, 2);
    const auto records = store->UserData(id, {"System", "Sav0", "Sav1", "System"});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].first, "System");
    EXPECT_EQ(records[1].second.value, "one");
    EXPECT_EQ(records[1].second.lastUpdated, 2);
    EXPECT_TRUE(store->UserData(NewAccount("stranger"), {}).empty());
}

TEST_P(AccountStoreTest, AdViewsStopAtTheLimitOfAPeriod) {
    const std::string id = NewAccount("viewer", 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store->ClaimAdView(id, "ad", 3600, 3, {{"SP", 50}}), StoreOutcome::Ok);
    }
    EXPECT_EQ(store->ClaimAdView(id, "ad", 3600, 3, {{"SP", 50}}), StoreOutcome::LimitReached);
    EXPECT_EQ(store->AdViews(id, "ad", 3600), 3);
    EXPECT_EQ(store->Balance(id, "SP"), 150);
    EXPECT_EQ(store->ClaimAdView(id, "ad", 7200, 3, {{"SP", 50}}), StoreOutcome::Ok);
}

TEST(AccountStoreFileTest, AnEmptyOrDamagedFileIsRefusedAtStart) {
    FreshDatabase database("sqlite");
    // A file that is not there yet becomes a database; one that is there but empty is no database to serve.
    std::ofstream(database.file()).close();
    EXPECT_THROW(AccountStore(database.url, 1), StorageError);
    EXPECT_EQ(std::filesystem::file_size(database.file()), 0u);
    {
        AccountStore store(database.url, 1, AccountStore::EmptyFile::Create);
        for (int i = 0; i < 200; ++i) {
            store.DeviceAccount(Sha256Hex("device-" + std::to_string(i)), true, RandomHex(8), i, {{"SP", 5}});
        }
    }
    EXPECT_NO_THROW(AccountStore(database.url, 1));

    // A damaged page is found before anything is served from the file.
    ASSERT_GT(std::filesystem::file_size(database.file()), 4u * 4096);
    {
        std::fstream file(database.file(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(2 * 4096);
        file << std::string(64, '\x55');
    }
    try {
        AccountStore store(database.url, 1);
        ADD_FAILURE() << "a damaged database was opened";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string_view(error.what()).find("damaged"), std::string_view::npos) << error.what();
    }
}

TEST(AccountStoreFileTest, ADeviceIsOneAccountWhicheverStoreOfTheFileAddedIt) {
    FreshDatabase database("sqlite");
    const auto signIn = [](AccountStore& store, const std::string& device, bool create = true) {
        return store.DeviceAccount(Sha256Hex(device), create, store.NewAccountId(RandomHex(8)), 1, {});
    };
    std::string phone;
    std::string tablet;
    {
        AccountStore one(database.url, 1, AccountStore::EmptyFile::Create);
        AccountStore two(database.url, 1);
        phone = signIn(one, "phone")->first;
        // Each store learns what the other added as its next transaction begins, and never makes a second account.
        EXPECT_EQ(signIn(two, "phone"), std::pair(phone, false));
        tablet = signIn(two, "tablet")->first;
        EXPECT_EQ(signIn(one, "tablet", false), std::pair(tablet, false));
        EXPECT_EQ(signIn(one, "phone"), std::pair(phone, false));
    }
    AccountStore reopened(database.url, 1);
    EXPECT_EQ(signIn(reopened, "phone", false), std::pair(phone, false));
    EXPECT_EQ(signIn(reopened, "tablet", false), std::pair(tablet, false));
    EXPECT_FALSE(signIn(reopened, "watch", false));
    EXPECT_EQ(AsInt(OpenSqlConnection(database.url)->Run("SELECT COUNT(*) FROM devices")[0][0]), 2);
}

TEST(AccountStoreFileTest, ASignInUndoneLeavesNoDeviceAndItsPlaceToTheNext) {
    FreshDatabase database("sqlite");
    AccountStore store(database.url, 1, AccountStore::EmptyFile::Create);
    const AccountStore::NewSession taken{.tokenKey = SessionKeyAt(1'000), .expires = 9'999};
    ASSERT_TRUE(store.DeviceAccount(Sha256Hex("first"), true, "0000000000000001", 1, {}, taken));
    // A session key already taken fails the sign-in after its device's row is written, and undoes all of it.
    EXPECT_THROW(store.DeviceAccount(Sha256Hex("undone"), true, "0000000000000002", 2, {}, taken), StorageError);
    EXPECT_FALSE(store.DeviceAccount(Sha256Hex("undone"), false, "unused", 3, {}));
    const auto next = store.DeviceAccount(Sha256Hex("next"), true, "0000000000000003", 4, {});
    EXPECT_EQ(next, std::pair(std::string("0000000000000003"), true));
    EXPECT_FALSE(store.DeviceAccount(Sha256Hex("undone"), false, "unused", 5, {}));
    EXPECT_EQ(store.DeviceAccount(Sha256Hex("next"), false, "unused", 5, {}),
              std::pair(std::string("0000000000000003"), false));
}

TEST(AccountStoreFileTest, WritesGoOnWhileAReaderHoldsTheLogPastItsLimit) {
    using Clock = std::chrono::steady_clock;
    FreshDatabase database("sqlite");
    AccountStore store(database.url, 1, AccountStore::EmptyFile::Create);
    const auto newAccount = [&] {
        store.DeviceAccount(Sha256Hex("device-" + RandomHex(8)), true, RandomHex(8), 1, {{"SP", 5}});
    };
    // The log's length, read by a checkpoint of our own: while the store's checkpoint runs, ours is refused and
    // tells -1, so it is asked again.
    const auto logPages = [&] {
        const auto checker = OpenSqlConnection(database.url);
        int64_t pages = -1;
        for (const auto end = Clock::now() + std::chrono::seconds(5); pages < 0 && Clock::now() < end;) {
            pages = AsInt(checker->Run("PRAGMA wal_checkpoint(PASSIVE)")[0][1]);
            if (pages < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return pages;
    };
    newAccount();

    // Another program reads the file and keeps its snapshot, which holds on to the log.
    const auto reader = OpenSqlConnection(database.url);
    reader->RunScript("BEGIN");
    reader->Run("SELECT COUNT(*) FROM accounts");
    OpenSqlConnection(database.url)
        ->RunScript(
            "CREATE TABLE filler (bytes BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
            "WHERE i < " +
            std::to_string(AccountStore::kLongestLogPages / 256 + 8) +
            ") INSERT INTO filler SELECT randomblob(1048576) FROM n");
    ASSERT_GT(logPages(), AccountStore::kLongestLogPages);

    Clock::duration slowest{};
    for (const auto end = Clock::now() + std::chrono::milliseconds(1500); Clock::now() < end;) {
        const auto start = Clock::now();
        newAccount();
        slowest = std::max(slowest, Clock::now() - start);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_LT(slowest, std::chrono::milliseconds(250));

    // Once the reader is gone the log is written from its start again.
    reader->RunScript("COMMIT");
    int64_t pages = logPages();
    for (const auto end = Clock::now() + std::chrono::seconds(5);
         pages > AccountStore::kLongestLogPages && Clock::now() < end;) {
        newAccount();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pages = logPages();
    }
    EXPECT_LE(pages, AccountStore::kLongestLogPages);
}

TEST(AccountStoreFileTest, WhatAnotherProgramWritesIsCopiedIntoTheFileWhileTheStoreWritesNothing) {
    using Clock = std::chrono::steady_clock;
    FreshDatabase database("sqlite");
    AccountStore store(database.url, 1, AccountStore::EmptyFile::Create);
    store.DeviceAccount(Sha256Hex("device-" + RandomHex(8)), true, RandomHex(8), 1, {{"SP", 5}});
    // 8 MB in the log, far below the length at which the store's own commits have it copied; the file grows only as
    // the log is copied into it.
    OpenSqlConnection(database.url)
        ->RunScript(
            "CREATE TABLE filler (bytes BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
            "WHERE i < 8) INSERT INTO filler SELECT randomblob(1048576) FROM n");
    const auto fileBytes = [&] { return std::filesystem::file_size(database.file()); };
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (fileBytes() < 8u << 20 && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(fileBytes(), 8u << 20);
}

TEST(AccountStoreFileTest, AConnectionThatCannotTakeTheFileAtOpeningIsClosedAgain) {
    FreshDatabase database("sqlite");
    // Another program that keeps the file to itself, as a store's checkpoint meets it on a busy machine.
    auto holder = OpenSqlConnection(database.url);
    holder->RunScript("PRAGMA locking_mode = EXCLUSIVE; CREATE TABLE held (x); INSERT INTO held VALUES (1)");
    // An open connection holds the file open: twenty left open would show among the process's files.
    const auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    const auto before = openFiles();
    for (int i = 0; i < 20; ++i) {
        EXPECT_THROW(OpenSqliteConnection(database.file(), {.longestLockWait = std::chrono::milliseconds(1)}),
                     StorageError);
    }
    EXPECT_LT(openFiles() - before, 5);
    holder.reset();
    EXPECT_EQ(AsInt(OpenSqlConnection(database.url)->Run("SELECT x FROM held")[0][0]), 1);
}

TEST(AccountStoreFileTest, AStatementPastItsLongestRunFailsAndLeavesItsConnectionToTheNext) {
    FreshDatabase database("sqlite");
    const auto connection = OpenSqliteConnection(database.file(), {.longestRun = std::chrono::milliseconds(20)});
    // A count that never ends, and one within a script: either would hold the connection for good.
    const char* endless = "WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n";
    EXPECT_THROW(connection->Run(endless), StorageError);
    EXPECT_THROW(connection->RunScript(endless), StorageError);
    // Each statement has the whole while from its own start: a count of thousands of steps still ends.
    EXPECT_EQ(AsInt(connection->Run("WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                                    "SELECT count(*) FROM n")[0][0]),
              1000);
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountStoreTest, ::testing::ValuesIn(Backends()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace zentrox::services
