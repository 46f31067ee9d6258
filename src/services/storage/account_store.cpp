#include "services/storage/account_store.h"

#include <algorithm>

namespace zentrox::services {
namespace {

// Each entry moves the schema one version on; entries are only ever added.
constexpr std::string_view kMigrations[] = {
    R"sql(
CREATE TABLE accounts (id TEXT PRIMARY KEY, user_name TEXT, email TEXT, password_hash TEXT,
                       display_name TEXT, display_key TEXT, language TEXT NOT NULL DEFAULT 'en',
                       created BIGINT NOT NULL) {rowid};
CREATE UNIQUE INDEX accounts_user_name ON accounts (user_name) WHERE user_name IS NOT NULL;
CREATE UNIQUE INDEX accounts_display_key ON accounts (display_key) WHERE display_key IS NOT NULL;
CREATE INDEX accounts_email ON accounts (email) WHERE email IS NOT NULL;
CREATE TABLE devices (device_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL REFERENCES accounts (id)) {rowid};
CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL, expires BIGINT NOT NULL) {rowid};
CREATE INDEX sessions_expires ON sessions (expires);
CREATE TABLE remember_tokens (token_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL,
                              expires BIGINT NOT NULL) {rowid};
CREATE TABLE login_failures (failure_key TEXT NOT NULL, failed_at BIGINT NOT NULL);
CREATE INDEX login_failures_key ON login_failures (failure_key, failed_at);
CREATE TABLE user_data (account_id TEXT NOT NULL, data_key TEXT NOT NULL, value TEXT NOT NULL,
                        updated BIGINT NOT NULL, PRIMARY KEY (account_id, data_key)) {rowid};
CREATE TABLE statistics (account_id TEXT NOT NULL, name TEXT NOT NULL, version BIGINT NOT NULL,
                         value BIGINT NOT NULL, updated BIGINT NOT NULL,
                         PRIMARY KEY (account_id, name, version)) {rowid};
CREATE INDEX statistics_board ON statistics (name, version, value);
CREATE TABLE currencies (account_id TEXT NOT NULL, code TEXT NOT NULL, amount BIGINT NOT NULL CHECK (amount >= 0),
                         PRIMARY KEY (account_id, code)) {rowid};
CREATE TABLE items (instance_id TEXT PRIMARY KEY, account_id TEXT NOT NULL, item_id TEXT NOT NULL,
                    item_class TEXT NOT NULL, display_name TEXT NOT NULL, uses BIGINT, stack_key TEXT,
                    created BIGINT NOT NULL) {rowid};
CREATE INDEX items_account ON items (account_id);
CREATE UNIQUE INDEX items_stack ON items (account_id, stack_key);
CREATE TABLE item_data (instance_id TEXT NOT NULL, data_key TEXT NOT NULL, value TEXT NOT NULL,
                        PRIMARY KEY (instance_id, data_key)) {rowid};
CREATE TABLE ad_views (account_id TEXT NOT NULL, placement_id TEXT NOT NULL, period_start BIGINT NOT NULL,
                       views BIGINT NOT NULL, PRIMARY KEY (account_id, placement_id, period_start)) {rowid};
)sql",
    // The rooms that relays list for each other, so that a room made on one is found through all.
    R"sql(
CREATE TABLE relay_rooms (game_version BIGINT NOT NULL, region TEXT NOT NULL, name TEXT NOT NULL,
                          lobby_name TEXT NOT NULL, lobby_type BIGINT NOT NULL, listing TEXT NOT NULL,
                          relay_address TEXT NOT NULL, updated BIGINT NOT NULL,
                          PRIMARY KEY (game_version, region, name)) {rowid};
CREATE INDEX relay_rooms_lobby ON relay_rooms (game_version, region, lobby_name, lobby_type);
CREATE INDEX relay_rooms_relay ON relay_rooms (relay_address);
)sql",
    // A purchase that names a request id is made once: a repeat of the id is answered from here.
    R"sql(
CREATE TABLE purchase_requests (account_id TEXT NOT NULL, request_id TEXT NOT NULL, item_id TEXT NOT NULL,
                                instance_id TEXT, item_class TEXT, display_name TEXT, uses BIGINT,
                                created BIGINT NOT NULL, PRIMARY KEY (account_id, request_id)) {rowid};
CREATE INDEX purchase_requests_created ON purchase_requests (created);
)sql",
    // The links of the recovery mails, and the mails asked for, which are limited per address and per account.
    R"sql(
CREATE TABLE recovery_tokens (token_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL, expires BIGINT NOT NULL) {rowid};
CREATE INDEX recovery_tokens_account ON recovery_tokens (account_id);
CREATE TABLE recovery_requests (limit_key TEXT NOT NULL, requested_at BIGINT NOT NULL);
CREATE INDEX recovery_requests_key ON recovery_requests (limit_key, requested_at);
)sql",
};

/// Thrown inside a transaction to undo it and answer an outcome.
struct Undo {
    StoreOutcome outcome;
};

bool IsUniqueViolation(const StorageError& error) {
    const std::string_view what = error.what();
    return what.find("UNIQUE constraint") != std::string_view::npos || what.find("[23505]") != std::string_view::npos;
}

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

AccountRow ToAccount(const SqlRow& row) {
    AccountRow account{.id = AsText(row[0]),
                       .userName = AsText(row[1]),
                       .email = AsText(row[2]),
                       .passwordHash = AsText(row[3]),
                       .language = AsText(row[5]),
                       .created = AsInt(row[6])};
    if (!std::holds_alternative<std::nullptr_t>(row[4])) {
        account.displayName = AsText(row[4]);
    }
    return account;
}

constexpr std::string_view kAccountColumns = "id, user_name, email, password_hash, display_name, language, created";

}  // namespace

/// A connection borrowed from the pool for one operation.
class AccountStore::Lease {
public:
    explicit Lease(AccountStore& store) : _store(store) {
        std::unique_lock lock(store._mutex);
        store._returned.wait(lock, [&] { return !store._idle.empty() || store._open < store._maxConnections; });
        if (!store._idle.empty()) {
            _connection = std::move(store._idle.back());
            store._idle.pop_back();
            return;
        }
        ++store._open;
        lock.unlock();
        try {
            _connection = OpenSqlConnection(store._url);
        } catch (...) {
            const std::scoped_lock relock(store._mutex);
            --store._open;
            store._returned.notify_one();
            throw;
        }
    }
    ~Lease() {
        const std::scoped_lock lock(_store._mutex);
        _store._idle.push_back(std::move(_connection));
        _store._returned.notify_one();
    }
    SqlConnection* operator->() { return _connection.get(); }
    SqlConnection& operator*() { return *_connection; }

private:
    AccountStore& _store;
    std::unique_ptr<SqlConnection> _connection;
};

template <class F>
auto AccountStore::Transaction(F&& work) {
    using Result = decltype(work(std::declval<SqlConnection&>()));
    for (int attempt = 0;; ++attempt) {
        Lease connection(*this);
        try {
            connection->RunScript(_postgres ? "BEGIN" : "BEGIN IMMEDIATE");
            if constexpr (std::is_void_v<Result>) {
                work(*connection);
                connection->RunScript("COMMIT");
                return;
            } else {
                Result result = work(*connection);
                connection->RunScript("COMMIT");
                return result;
            }
        } catch (const Undo& undo) {
            connection->RunScript("ROLLBACK");
            if constexpr (std::is_same_v<Result, StoreOutcome>) {
                return undo.outcome;
            } else {
                throw StorageError("An operation without an outcome was undone");
            }
        } catch (const StorageError& error) {
            try {
                connection->RunScript("ROLLBACK");
            } catch (const StorageError&) {  // NOLINT(bugprone-empty-catch)
                // The connection is gone; the database undoes what it had.
            }
            if (attempt < 8 && connection->IsRetryable(error)) {
                continue;
            }
            throw;
        }
    }
}

template <class F>
auto AccountStore::Read(F&& work) {
    Lease connection(*this);
    return work(*connection);
}

void AccountStore::InTransaction(const std::function<void(SqlConnection&)>& work) { Transaction(work); }

void AccountStore::InRead(const std::function<void(SqlConnection&)>& work) { Read(work); }

AccountStore::AccountStore(const std::string& url, int connections)
    : _url(url), _postgres(!url.starts_with("sqlite:")), _maxConnections(_postgres ? std::max(1, connections) : 1) {
    Migrate();
    if (!_postgres && url != "sqlite::memory:") {
        _checkpointer = std::thread([this] { Checkpoint(); });
    }
}

AccountStore::~AccountStore() {
    {
        const std::scoped_lock lock(_mutex);
        _stopping = true;
    }
    _stop.notify_all();
    if (_checkpointer.joinable()) {
        _checkpointer.join();
    }
}

void AccountStore::Checkpoint() {
    constexpr int64_t kLongestLogPages = 4096;  // 16 MB of the log at SQLite's page size

    std::unique_ptr<SqlConnection> connection;
    std::unique_lock lock(_mutex);
    while (!_stop.wait_for(lock, std::chrono::milliseconds(500), [&] { return _stopping; })) {
        lock.unlock();
        try {
            if (!connection) {
                connection = OpenSqlConnection(_url);
            }
            // Passive: it copies what no reader needs and never waits for a writer. Under steady writes it never
            // catches up with them, and the log would only grow; then a restart copies the little that is left
            // while writers wait, so that the next one writes the log from its start again.
            const auto passive = connection->Run("PRAGMA wal_checkpoint(PASSIVE)", {});
            if (!passive.empty() && AsInt(passive[0][1]) > kLongestLogPages) {
                connection->RunScript("PRAGMA wal_checkpoint(RESTART)");
            }
        } catch (const StorageError&) {
            connection.reset();  // tried again at the next turn
        }
        lock.lock();
    }
}

void AccountStore::Migrate() {
    Transaction([&](SqlConnection& db) {
        if (_postgres) {
            // Two servers that start together migrate one after the other.
            db.Run("SELECT pg_advisory_xact_lock(2718281828)");
        }
        db.RunScript("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
        const auto rows = db.Run("SELECT version FROM schema_version");
        int64_t version = rows.empty() ? 0 : AsInt(rows[0][0]);
        if (version > kSchemaVersion) {
            throw StorageError("The database has schema " + std::to_string(version) + ", newer than this server's " +
                               std::to_string(kSchemaVersion));
        }
        if (rows.empty()) {
            db.Run("INSERT INTO schema_version (version) VALUES (0)");
        }
        for (; version < kSchemaVersion; ++version) {
            // SQLite keeps a table by its primary key alone when told so, which saves a tree on every write.
            std::string script(kMigrations[version]);
            for (size_t at; (at = script.find("{rowid}")) != std::string::npos;) {
                script.replace(at, 7, _postgres ? "" : "WITHOUT ROWID");
            }
            db.RunScript(script);
        }
        db.Run("UPDATE schema_version SET version = $1", {int64_t{kSchemaVersion}});
    });
}

int AccountStore::schemaVersion() {
    return Read(
        [](SqlConnection& db) { return static_cast<int>(AsInt(db.Run("SELECT version FROM schema_version")[0][0])); });
}

std::optional<std::pair<std::string, bool>> AccountStore::DeviceAccount(
    const std::string& deviceHash, bool create, const std::string& newId, int64_t now,
    const std::map<std::string, int32_t>& startingCurrency, const std::optional<NewSession>& session) {
    return Transaction([&](SqlConnection& db) -> std::optional<std::pair<std::string, bool>> {
        std::pair<std::string, bool> account;
        const auto known = db.Run("SELECT account_id FROM devices WHERE device_hash = $1", {deviceHash});
        if (!known.empty()) {
            account = {AsText(known[0][0]), false};
        } else if (!create) {
            return std::nullopt;
        } else {
            // A racing first login of the same device meets the device's key and tries again.
            db.Run("INSERT INTO accounts (id, created) VALUES ($1, $2)", {newId, now});
            db.Run("INSERT INTO devices (device_hash, account_id) VALUES ($1, $2)", {deviceHash, newId});
            if (!startingCurrency.empty()) {
                // One statement for every currency: a round trip less for each with PostgreSQL.
                std::string sql = "INSERT INTO currencies (account_id, code, amount) VALUES ";
                std::vector<SqlValue> values = {newId};
                for (const auto& [code, amount] : startingCurrency) {
                    sql += values.size() == 1 ? "" : ", ";
                    sql +=
                        "($1, $" + std::to_string(values.size() + 1) + ", $" + std::to_string(values.size() + 2) + ")";
                    values.emplace_back(code);
                    values.emplace_back(int64_t{amount});
                }
                db.Run(sql, values);
            }
            account = {newId, true};
        }
        if (session) {
            db.Run("INSERT INTO sessions (token_hash, account_id, expires) VALUES ($1, $2, $3)",
                   {session->tokenHash, account.first, session->expires});
        }
        return account;
    });
}

std::optional<AccountRow> AccountStore::AccountById(const std::string& id) {
    static const std::string sql = "SELECT " + std::string(kAccountColumns) + " FROM accounts WHERE id = $1";
    const auto rows = Read([&](SqlConnection& db) { return db.Run(sql, {id}); });
    return rows.empty() ? std::nullopt : std::optional(ToAccount(rows[0]));
}

std::optional<AccountRow> AccountStore::AccountByUserName(const std::string& userName) {
    static const std::string sql = "SELECT " + std::string(kAccountColumns) + " FROM accounts WHERE user_name = $1";
    const auto rows = Read([&](SqlConnection& db) { return db.Run(sql, {Lower(userName)}); });
    return rows.empty() ? std::nullopt : std::optional(ToAccount(rows[0]));
}

std::optional<AccountRow> AccountStore::AccountByEmail(const std::string& email) {
    static const std::string sql =
        "SELECT " + std::string(kAccountColumns) + " FROM accounts WHERE email = $1 ORDER BY created LIMIT 1";
    const auto rows = Read([&](SqlConnection& db) { return db.Run(sql, {Lower(email)}); });
    return rows.empty() ? std::nullopt : std::optional(ToAccount(rows[0]));
}

StoreOutcome AccountStore::SetDisplayName(const std::string& id, const std::string& name) {
    try {
        return Transaction([&](SqlConnection& db) {
            const std::string key = Lower(name);
            if (!db.Run("SELECT id FROM accounts WHERE display_key = $1 AND id <> $2", {key, id}).empty()) {
                return StoreOutcome::NameTaken;
            }
            const auto rows = db.Run(
                "UPDATE accounts SET display_name = $2, display_key = $3 WHERE id = $1 RETURNING id", {id, name, key});
            return rows.empty() ? StoreOutcome::NotFound : StoreOutcome::Ok;
        });
    } catch (const StorageError& error) {
        if (IsUniqueViolation(error)) {
            return StoreOutcome::NameTaken;
        }
        throw;
    }
}

StoreOutcome AccountStore::SetCredentials(const std::string& id, const std::string& userName, const std::string& email,
                                          const std::string& passwordHash) {
    try {
        return Transaction([&](SqlConnection& db) {
            const auto rows = db.Run("SELECT user_name FROM accounts WHERE id = $1", {id});
            if (rows.empty()) {
                return StoreOutcome::NotFound;
            }
            if (!AsText(rows[0][0]).empty()) {
                return StoreOutcome::AlreadyOwned;
            }
            if (!db.Run("SELECT id FROM accounts WHERE user_name = $1", {Lower(userName)}).empty()) {
                return StoreOutcome::NameTaken;
            }
            db.Run("UPDATE accounts SET user_name = $2, email = $3, password_hash = $4 WHERE id = $1",
                   {id, Lower(userName), Lower(email), passwordHash});
            return StoreOutcome::Ok;
        });
    } catch (const StorageError& error) {
        if (IsUniqueViolation(error)) {
            return StoreOutcome::NameTaken;
        }
        throw;
    }
}

void AccountStore::SetLanguage(const std::string& id, const std::string& language) {
    Read([&](SqlConnection& db) { db.Run("UPDATE accounts SET language = $2 WHERE id = $1", {id, language}); });
}

void AccountStore::AddSession(const std::string& tokenHash, const std::string& accountId, int64_t expires) {
    Read([&](SqlConnection& db) {
        db.Run("INSERT INTO sessions (token_hash, account_id, expires) VALUES ($1, $2, $3)",
               {tokenHash, accountId, expires});
    });
}

std::optional<std::string> AccountStore::SessionAccount(const std::string& tokenHash, int64_t now) {
    const auto rows = Read([&](SqlConnection& db) {
        return db.Run("SELECT account_id FROM sessions WHERE token_hash = $1 AND expires > $2", {tokenHash, now});
    });
    return rows.empty() ? std::nullopt : std::optional(AsText(rows[0][0]));
}

void AccountStore::AddRememberToken(const std::string& tokenHash, const std::string& accountId, int64_t expires) {
    Read([&](SqlConnection& db) {
        db.Run("INSERT INTO remember_tokens (token_hash, account_id, expires) VALUES ($1, $2, $3)",
               {tokenHash, accountId, expires});
    });
}

std::optional<std::string> AccountStore::RememberTokenAccount(const std::string& tokenHash, int64_t now) {
    const auto rows = Read([&](SqlConnection& db) {
        return db.Run("SELECT account_id FROM remember_tokens WHERE token_hash = $1 AND expires > $2",
                      {tokenHash, now});
    });
    return rows.empty() ? std::nullopt : std::optional(AsText(rows[0][0]));
}

void AccountStore::DeleteRememberToken(const std::string& tokenHash) {
    Read([&](SqlConnection& db) { db.Run("DELETE FROM remember_tokens WHERE token_hash = $1", {tokenHash}); });
}

void AccountStore::DeleteExpired(int64_t now) {
    Read([&](SqlConnection& db) {
        db.Run("DELETE FROM sessions WHERE expires <= $1", {now});
        db.Run("DELETE FROM remember_tokens WHERE expires <= $1", {now});
        db.Run("DELETE FROM purchase_requests WHERE created <= $1", {now - kPurchaseRequestSeconds});
    });
}

int AccountStore::CountFailures(const std::string& key, int64_t since) {
    return Read([&](SqlConnection& db) {
        return static_cast<int>(AsInt(db.Run(
            "SELECT COUNT(*) FROM login_failures WHERE failure_key = $1 AND failed_at >= $2", {key, since})[0][0]));
    });
}

void AccountStore::AddFailure(const std::string& key, int64_t at) {
    Read([&](SqlConnection& db) {
        db.Run("INSERT INTO login_failures (failure_key, failed_at) VALUES ($1, $2)", {key, at});
        // Rows older than a day no longer count for anything.
        db.Run("DELETE FROM login_failures WHERE failure_key = $1 AND failed_at < $2", {key, at - 86400});
    });
}

void AccountStore::ClearFailures(const std::string& key) {
    Read([&](SqlConnection& db) { db.Run("DELETE FROM login_failures WHERE failure_key = $1", {key}); });
}

std::vector<std::pair<std::string, UserDataRecord>> AccountStore::UserData(const std::string& id,
                                                                           const std::vector<std::string>& keys) {
    const auto rows = Read([&](SqlConnection& db) {
        return db.Run("SELECT data_key, value, updated FROM user_data WHERE account_id = $1 ORDER BY data_key", {id});
    });
    std::vector<std::pair<std::string, UserDataRecord>> stored;
    for (const SqlRow& row : rows) {
        stored.emplace_back(AsText(row[0]), UserDataRecord{.value = AsText(row[1]), .lastUpdated = AsInt(row[2])});
    }
    if (keys.empty()) {
        return stored;
    }
    std::vector<std::pair<std::string, UserDataRecord>> asked;
    for (const std::string& key : keys) {
        const auto found = std::ranges::find(stored, key, &std::pair<std::string, UserDataRecord>::first);
        const bool twice = std::ranges::find(asked, key, &std::pair<std::string, UserDataRecord>::first) != asked.end();
        if (found != stored.end() && !twice) {
            asked.push_back(*found);
        }
    }
    return asked;
}

void AccountStore::UpdateUserData(const std::string& id, const std::map<std::string, std::string>& data, int64_t now) {
    Transaction([&](SqlConnection& db) {
        for (const auto& [key, value] : data) {
            if (value.empty()) {
                db.Run("DELETE FROM user_data WHERE account_id = $1 AND data_key = $2", {id, key});
            } else {
                db.Run(
                    "INSERT INTO user_data (account_id, data_key, value, updated) VALUES ($1, $2, $3, $4) "
                    "ON CONFLICT (account_id, data_key) DO UPDATE SET value = excluded.value, "
                    "updated = excluded.updated",
                    {id, key, value, now});
            }
        }
    });
}

int64_t AccountStore::UserDataBytes(const std::string& id) {
    return Read([&](SqlConnection& db) {
        return AsInt(db.Run("SELECT COALESCE(SUM(LENGTH(value)), 0) FROM user_data WHERE account_id = $1", {id})[0][0]);
    });
}

std::optional<int32_t> AccountStore::Statistic(const std::string& id, const std::string& name, int32_t version) {
    const auto rows = Read([&](SqlConnection& db) {
        return db.Run("SELECT value FROM statistics WHERE account_id = $1 AND name = $2 AND version = $3",
                      {id, name, int64_t{version}});
    });
    return rows.empty() ? std::nullopt : std::optional(static_cast<int32_t>(AsInt(rows[0][0])));
}

void AccountStore::UpdateStatistics(const std::string& id, const std::vector<StatisticWrite>& writes, int64_t now) {
    Transaction([&](SqlConnection& db) {
        for (const StatisticWrite& write : writes) {
            std::string_view combine = "excluded.value";
            if (write.aggregation == Aggregation::Max) {
                combine = "CASE WHEN excluded.value > statistics.value THEN excluded.value ELSE statistics.value END";
            } else if (write.aggregation == Aggregation::Min) {
                combine = "CASE WHEN excluded.value < statistics.value THEN excluded.value ELSE statistics.value END";
            }
            db.Run(
                "INSERT INTO statistics (account_id, name, version, value, updated) VALUES ($1, $2, $3, $4, $5) "
                "ON CONFLICT (account_id, name, version) DO UPDATE SET value = " +
                    std::string(combine) + ", updated = CASE WHEN " + std::string(combine) +
                    " = statistics.value THEN statistics.updated ELSE excluded.updated END",
                {id, write.name, int64_t{write.version}, int64_t{write.value}, now});
        }
    });
}

std::vector<LeaderboardEntry> AccountStore::Leaderboard(const std::string& name, int32_t version, Aggregation order,
                                                        int32_t start, int32_t count) {
    const std::string direction = order == Aggregation::Min ? "ASC" : "DESC";
    const auto rows = Read([&](SqlConnection& db) {
        return db.Run(
            "SELECT s.account_id, s.value, COALESCE(a.display_name, '') FROM statistics s "
            "JOIN accounts a ON a.id = s.account_id WHERE s.name = $1 AND s.version = $2 "
            "ORDER BY s.value " +
                direction + ", s.updated ASC, s.account_id ASC LIMIT $3 OFFSET $4",
            {name, int64_t{version}, int64_t{count}, int64_t{start}});
    });
    std::vector<LeaderboardEntry> entries;
    for (const SqlRow& row : rows) {
        entries.push_back({.position = start + static_cast<int32_t>(entries.size()),
                           .statValue = static_cast<int32_t>(AsInt(row[1])),
                           .accountId = AsText(row[0]),
                           .displayName = AsText(row[2])});
    }
    return entries;
}

int32_t AccountStore::LeaderboardSize(const std::string& name, int32_t version) {
    return Read([&](SqlConnection& db) {
        return static_cast<int32_t>(AsInt(db.Run("SELECT COUNT(*) FROM statistics WHERE name = $1 AND version = $2",
                                                 {name, int64_t{version}})[0][0]));
    });
}

std::optional<int32_t> AccountStore::LeaderboardPosition(const std::string& name, int32_t version, Aggregation order,
                                                         const std::string& id) {
    const std::string better = order == Aggregation::Min ? "<" : ">";
    const auto rows = Read([&](SqlConnection& db) {
        return db.Run(
            "SELECT (SELECT COUNT(*) FROM statistics o WHERE o.name = s.name AND o.version = s.version AND "
            "(o.value " +
                better +
                " s.value OR (o.value = s.value AND (o.updated < s.updated OR (o.updated = s.updated AND "
                "o.account_id < s.account_id))))) FROM statistics s "
                "WHERE s.account_id = $1 AND s.name = $2 AND s.version = $3",
            {id, name, int64_t{version}});
    });
    return rows.empty() ? std::nullopt : std::optional(static_cast<int32_t>(AsInt(rows[0][0])));
}

InventoryResult AccountStore::Inventory(const std::string& id) {
    return Read([&](SqlConnection& db) {
        InventoryResult result;
        for (const SqlRow& row :
             db.Run("SELECT code, amount FROM currencies WHERE account_id = $1 ORDER BY code", {id})) {
            result.virtualCurrency.emplace_back(AsText(row[0]), static_cast<int32_t>(AsInt(row[1])));
        }
        for (const SqlRow& row :
             db.Run("SELECT instance_id, item_id, item_class, display_name, uses FROM items WHERE account_id = $1 "
                    "ORDER BY created, instance_id",
                    {id})) {
            ItemInstance& item = result.inventory.emplace_back();
            item.itemInstanceId = AsText(row[0]);
            item.itemId = AsText(row[1]);
            item.itemClass = AsText(row[2]);
            item.displayName = AsText(row[3]);
            if (const auto uses = AsOptionalInt(row[4])) {
                item.remainingUses = static_cast<int32_t>(*uses);
            }
        }
        for (const SqlRow& row : db.Run("SELECT d.instance_id, d.data_key, d.value FROM item_data d "
                                        "JOIN items i ON i.instance_id = d.instance_id WHERE i.account_id = $1",
                                        {id})) {
            const auto item = std::ranges::find(result.inventory, AsText(row[0]), &ItemInstance::itemInstanceId);
            if (item != result.inventory.end()) {
                item->customData[AsText(row[1])] = AsText(row[2]);
            }
        }
        return result;
    });
}

StoreOutcome AccountStore::Purchase(const std::string& id, const std::string& currency, int32_t price,
                                    const ItemGrant& grant, const std::string& newInstanceId, int64_t now,
                                    ItemInstance& granted, const std::string& requestId) {
    return Transaction([&](SqlConnection& db) {
        // The id is claimed first: a repeat that runs alongside waits here for the first to end, and then finds it.
        if (!requestId.empty() &&
            db.Run("INSERT INTO purchase_requests (account_id, request_id, item_id, created) VALUES ($1, $2, $3, $4) "
                   "ON CONFLICT (account_id, request_id) DO NOTHING RETURNING request_id",
                   {id, requestId, grant.itemId, now})
                .empty()) {
            const auto first = db.Run(
                "SELECT item_id, instance_id, item_class, display_name, uses FROM purchase_requests "
                "WHERE account_id = $1 AND request_id = $2",
                {id, requestId});
            if (first.empty() || AsText(first[0][0]) != grant.itemId) {
                throw Undo{StoreOutcome::RequestReused};
            }
            granted = ItemInstance{.itemId = grant.itemId,
                                   .itemClass = AsText(first[0][2]),
                                   .itemInstanceId = AsText(first[0][1]),
                                   .displayName = AsText(first[0][3])};
            if (const auto remaining = AsOptionalInt(first[0][4])) {
                granted.remainingUses = static_cast<int32_t>(*remaining);
            }
            return StoreOutcome::Ok;
        }
        const auto charged = db.Run(
            "UPDATE currencies SET amount = amount - $3 WHERE account_id = $1 AND code = $2 "
            "AND amount >= $3 RETURNING amount",
            {id, currency, int64_t{price}});
        if (charged.empty()) {
            const bool hasCurrency =
                !db.Run("SELECT amount FROM currencies WHERE account_id = $1 AND code = $2", {id, currency}).empty();
            throw Undo{hasCurrency ? StoreOutcome::InsufficientFunds : StoreOutcome::NotFound};
        }
        const SqlValue stackKey = grant.stacks || grant.unique ? SqlValue(grant.itemId) : SqlValue(nullptr);
        const SqlValue uses = grant.uses ? SqlValue(int64_t{*grant.uses}) : SqlValue(nullptr);
        const auto rows =
            grant.stacks
                ? db.Run(
                      "INSERT INTO items (instance_id, account_id, item_id, item_class, display_name, uses, "
                      "stack_key, created) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
                      "ON CONFLICT (account_id, stack_key) DO UPDATE SET uses = COALESCE(items.uses, 0) + "
                      "COALESCE(excluded.uses, 0) RETURNING instance_id, uses",
                      {newInstanceId, id, grant.itemId, grant.itemClass, grant.displayName, uses, stackKey, now})
                : db.Run(
                      "INSERT INTO items (instance_id, account_id, item_id, item_class, display_name, uses, "
                      "stack_key, created) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
                      "ON CONFLICT (account_id, stack_key) DO NOTHING RETURNING instance_id, uses",
                      {newInstanceId, id, grant.itemId, grant.itemClass, grant.displayName, uses, stackKey, now});
        if (rows.empty()) {
            throw Undo{StoreOutcome::AlreadyOwned};
        }
        for (const auto& [code, amount] : grant.currency) {
            db.Run(
                "INSERT INTO currencies (account_id, code, amount) VALUES ($1, $2, $3) ON CONFLICT (account_id, "
                "code) DO UPDATE SET amount = currencies.amount + excluded.amount",
                {id, code, int64_t{amount}});
        }
        granted = ItemInstance{.itemId = grant.itemId,
                               .itemClass = grant.itemClass,
                               .itemInstanceId = AsText(rows[0][0]),
                               .displayName = grant.displayName};
        if (const auto remaining = AsOptionalInt(rows[0][1])) {
            granted.remainingUses = static_cast<int32_t>(*remaining);
        }
        if (!requestId.empty()) {
            db.Run(
                "UPDATE purchase_requests SET instance_id = $3, item_class = $4, display_name = $5, uses = $6 "
                "WHERE account_id = $1 AND request_id = $2",
                {id, requestId, granted.itemInstanceId, granted.itemClass, granted.displayName,
                 granted.remainingUses ? SqlValue(int64_t{*granted.remainingUses}) : SqlValue(nullptr)});
        }
        return StoreOutcome::Ok;
    });
}

StoreOutcome AccountStore::Consume(const std::string& id, const std::string& instanceId, int32_t count,
                                   int32_t& remaining) {
    return Transaction([&](SqlConnection& db) {
        const auto rows = db.Run("SELECT uses FROM items WHERE instance_id = $1 AND account_id = $2", {instanceId, id});
        if (rows.empty()) {
            throw Undo{StoreOutcome::NotFound};
        }
        // An instance without a use count is used up by one consumption.
        const int64_t uses = AsOptionalInt(rows[0][0]).value_or(1);
        if (uses < count) {
            throw Undo{StoreOutcome::NoUsesLeft};
        }
        remaining = static_cast<int32_t>(uses - count);
        if (remaining == 0) {
            db.Run("DELETE FROM item_data WHERE instance_id = $1", {instanceId});
            db.Run("DELETE FROM items WHERE instance_id = $1", {instanceId});
        } else {
            db.Run("UPDATE items SET uses = $2 WHERE instance_id = $1", {instanceId, int64_t{remaining}});
        }
        return StoreOutcome::Ok;
    });
}

StoreOutcome AccountStore::UpdateCustomData(const std::string& id, const std::string& instanceId,
                                            const std::map<std::string, std::string>& data, const std::string& currency,
                                            int32_t charge) {
    return Transaction([&](SqlConnection& db) {
        if (db.Run("SELECT instance_id FROM items WHERE instance_id = $1 AND account_id = $2", {instanceId, id})
                .empty()) {
            throw Undo{StoreOutcome::NotFound};
        }
        if (charge > 0 && db.Run("UPDATE currencies SET amount = amount - $3 WHERE account_id = $1 AND code = $2 "
                                 "AND amount >= $3 RETURNING amount",
                                 {id, currency, int64_t{charge}})
                              .empty()) {
            throw Undo{StoreOutcome::InsufficientFunds};
        }
        for (const auto& [key, value] : data) {
            db.Run(
                "INSERT INTO item_data (instance_id, data_key, value) VALUES ($1, $2, $3) "
                "ON CONFLICT (instance_id, data_key) DO UPDATE SET value = excluded.value",
                {instanceId, key, value});
        }
        return StoreOutcome::Ok;
    });
}

StoreOutcome AccountStore::ClaimAdView(const std::string& id, const std::string& placementId, int64_t period,
                                       int32_t limit, const std::map<std::string, int32_t>& reward) {
    return Transaction([&](SqlConnection& db) {
        const auto rows = db.Run(
            "INSERT INTO ad_views (account_id, placement_id, period_start, views) VALUES ($1, $2, $3, 1) "
            "ON CONFLICT (account_id, placement_id, period_start) DO UPDATE SET views = ad_views.views + 1 "
            "RETURNING views",
            {id, placementId, period});
        if (AsInt(rows.at(0)[0]) > limit) {
            throw Undo{StoreOutcome::LimitReached};
        }
        for (const auto& [code, amount] : reward) {
            db.Run(
                "INSERT INTO currencies (account_id, code, amount) VALUES ($1, $2, $3) ON CONFLICT (account_id, "
                "code) DO UPDATE SET amount = currencies.amount + excluded.amount",
                {id, code, int64_t{amount}});
        }
        db.Run("DELETE FROM ad_views WHERE account_id = $1 AND placement_id = $2 AND period_start < $3",
               {id, placementId, period});
        return StoreOutcome::Ok;
    });
}

int32_t AccountStore::AdViews(const std::string& id, const std::string& placementId, int64_t period) {
    const auto rows = Read([&](SqlConnection& db) {
        return db.Run("SELECT views FROM ad_views WHERE account_id = $1 AND placement_id = $2 AND period_start = $3",
                      {id, placementId, period});
    });
    return rows.empty() ? 0 : static_cast<int32_t>(AsInt(rows[0][0]));
}

int32_t AccountStore::Balance(const std::string& id, const std::string& currency) {
    const auto rows = Read([&](SqlConnection& db) {
        return db.Run("SELECT amount FROM currencies WHERE account_id = $1 AND code = $2", {id, currency});
    });
    return rows.empty() ? 0 : static_cast<int32_t>(AsInt(rows[0][0]));
}

}  // namespace zentrox::services
