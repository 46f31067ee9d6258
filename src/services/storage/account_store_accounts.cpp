#include <algorithm>
#include <chrono>
#include <cstdio>

#include "services/storage/account_store.h"
#include "services/storage/account_store_transaction.h"
#include "services/storage/commit_groups.h"

// Accounts, their devices and credentials, sessions, remember tokens and the throttle of password logins.
namespace zentrox::services {

using store::IsUniqueViolation;
using store::Lower;

namespace {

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

namespace {

/// A device's sign-in over PostgreSQL in one statement, so one round trip: the account of the device or a new one,
/// its starting currency, and the session. Its columns are the account's id and whether it is new.
std::pair<std::string, std::vector<SqlValue>> DeviceAccountStatement(
    const std::string& deviceHash, bool create, const std::string& newId, int64_t now,
    const std::map<std::string, int32_t>& startingCurrency, const std::optional<AccountStore::NewSession>& session) {
    std::vector<SqlValue> values = {deviceHash, newId, now, int64_t{create ? 1 : 0},
                                    store::StartingCurrencies(startingCurrency)};
    std::string sql =
        "WITH known AS (SELECT account_id FROM devices WHERE device_hash = $1), "
        "made AS (INSERT INTO accounts (id, created, starting_currencies) SELECT $2, $3, $5::text "
        "WHERE $4 = 1 AND NOT EXISTS (SELECT 1 FROM known) RETURNING id), "
        "device AS (INSERT INTO devices (device_hash, account_id) SELECT $1, id FROM made), "
        "chosen AS (SELECT account_id AS id, 0 AS created FROM known UNION ALL SELECT id, 1 FROM made)";
    std::string rows;
    for (const auto& [code, amount] : startingCurrency) {
        if (store::StartsAsRow(code, amount)) {
            rows += rows.empty() ? "" : ", ";
            rows += "($" + std::to_string(values.size() + 1) + ", $" + std::to_string(values.size() + 2) + "::bigint)";
            values.emplace_back(code);
            values.emplace_back(int64_t{amount});
        }
    }
    if (!rows.empty()) {
        sql +=
            ", money AS (INSERT INTO currencies (account_id, code, amount) SELECT made.id, c.code, c.amount "
            "FROM made, (VALUES " +
            rows + ") AS c (code, amount))";
    }
    if (session) {
        sql += ", session AS (INSERT INTO sessions (token_hash, account_id, expires) SELECT $" +
               std::to_string(values.size() + 1) + ", id, $" + std::to_string(values.size() + 2) + " FROM chosen)";
        values.emplace_back(session->tokenKey);
        values.emplace_back(session->expires);
    }
    return {sql + " SELECT id, created FROM chosen", std::move(values)};
}

}  // namespace

namespace {

/// A device's sign-in over SQLite, its values made before the writer runs it: every sign-in passes the one writer,
/// and the thread that read the request has them made in the meantime.
struct DeviceRows {
    SqlValue deviceKey;
    bool create = false;
    std::string newId;
    int64_t now = 0;
    SqlValue startingCurrencies;
    /// The starting currencies that the account's row cannot name, which get rows at once.
    std::vector<std::pair<std::string, int64_t>> currencyRows;
    std::optional<AccountStore::NewSession> session;
};

DeviceRows MakeDeviceRows(const std::string& deviceHash, bool create, std::string newId, int64_t now,
                          const std::map<std::string, int32_t>& startingCurrency,
                          std::optional<AccountStore::NewSession> session) {
    DeviceRows rows{.deviceKey = store::DeviceKey(deviceHash),
                    .create = create,
                    .newId = std::move(newId),
                    .now = now,
                    .startingCurrencies = store::StartingCurrencies(startingCurrency),
                    .session = std::move(session)};
    for (const auto& [code, amount] : startingCurrency) {
        if (store::StartsAsRow(code, amount)) {
            rows.currencyRows.emplace_back(code, amount);
        }
    }
    return rows;
}

/// A parameter that binds `value`'s text or bytes where they are.
SqlValue Ref(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return SqlTextRef{*text};
    }
    if (const auto* bytes = std::get_if<SqlBytes>(&value)) {
        return SqlBytesRef{bytes->bytes};
    }
    return value;
}

/// The bytes of a device's key, or of a devices' row's cell.
std::string_view KeyBytes(const SqlValue& key) {
    if (const auto* bytes = std::get_if<SqlBytes>(&key)) {
        return bytes->bytes;
    }
    if (const auto* text = std::get_if<std::string>(&key)) {
        return *text;
    }
    return {};
}

/// Whether a devices' row's cell holds `key`: bytes match bytes and text text, as SQLite compares them.
bool SameKey(const SqlValue& cell, const SqlValue& key) {
    return cell.index() == key.index() && KeyBytes(cell) == KeyBytes(key);
}

/// The account of the device of `key` over SQLite, within a write transaction.
std::optional<std::string> KnownDeviceAccount(SqlConnection& db, KnownDevices& devices, const SqlValue& key) {
    store::CatchUpDevices(db, devices);
    std::optional<std::string> account;
    const auto holds = [&](int64_t position) {
        const auto rows = db.Run("SELECT device_hash, account_id FROM devices WHERE position = $1", {position});
        if (rows.empty() || !SameKey(rows[0][0], key)) {
            return false;
        }
        account = AsText(rows[0][1]);
        return true;
    };
    const std::string_view bytes = KeyBytes(key);
    for (const auto& [added, position] : devices.added) {
        if (added == bytes && holds(position)) {
            return account;
        }
    }
    devices.index.Find(bytes, holds);
    return account;
}

/// A device's sign-in over SQLite, within the transaction of the caller: the account of the device or a new one, its
/// starting currency, and the session. Its parameters point at `rows`, so that the writer copies none of them.
std::optional<std::pair<std::string, bool>> DeviceAccountRows(SqlConnection& db, KnownDevices& devices,
                                                              const DeviceRows& rows) {
    std::pair<std::string, bool> account;
    std::vector<SqlValue> values;
    values.reserve(3);
    if (auto known = KnownDeviceAccount(db, devices, rows.deviceKey)) {
        account = {std::move(*known), false};
    } else if (!rows.create) {
        return std::nullopt;
    } else {
        // No other transaction writes meanwhile, so the device stays new until this one ends. The starting
        // currencies are named on the account's row: a new device account writes a row for each only once it
        // changes.
        values.assign({SqlTextRef{rows.newId}, rows.now, Ref(rows.startingCurrencies)});
        db.Run("INSERT INTO accounts (id, created, starting_currencies) VALUES ($1, $2, $3)", values);
        // At the table's end, where SQLite would put it too; named, so that the index learns it without asking.
        const int64_t position = devices.NextPosition();
        values.assign({position, Ref(rows.deviceKey), SqlTextRef{rows.newId}});
        db.Run("INSERT INTO devices (position, device_hash, account_id) VALUES ($1, $2, $3)", values);
        devices.added.emplace_back(KeyBytes(rows.deviceKey), position);
        if (!rows.currencyRows.empty()) {
            // One statement for every currency: a round trip less for each with PostgreSQL.
            std::string sql = "INSERT INTO currencies (account_id, code, amount) VALUES ";
            std::vector<SqlValue> currencies = {SqlTextRef{rows.newId}};
            for (const auto& [code, amount] : rows.currencyRows) {
                sql += currencies.size() == 1 ? "" : ", ";
                sql += "($1, $" + std::to_string(currencies.size() + 1) + ", $" +
                       std::to_string(currencies.size() + 2) + ")";
                currencies.emplace_back(SqlTextRef{code});
                currencies.emplace_back(amount);
            }
            db.Run(sql, currencies);
        }
        account = {rows.newId, true};
    }
    if (rows.session) {
        values.assign({SqlTextRef{rows.session->tokenKey}, SqlTextRef{account.first}, rows.session->expires});
        db.Run("INSERT INTO sessions (token_hash, account_id, expires) VALUES ($1, $2, $3)", values);
    }
    return account;
}

}  // namespace

namespace store {

void CatchUpDevices(SqlConnection& db, KnownDevices& devices) {
    if (devices.caughtUp) {
        return;
    }
    devices.caughtUp = true;
    // SQLite counts the commits of other connections: while it counts none, the index has every row already.
    const int64_t othersCommits = AsInt(db.Run("PRAGMA data_version").at(0).at(0));
    if (othersCommits == devices.othersCommits) {
        return;
    }
    devices.othersCommits = othersCommits;
    // In steps of a few thousand, so that a large table is never held in memory whole as the store opens. A row of
    // this store's own that a transaction in savepoints committed may be read again, and is then found twice.
    constexpr int64_t kStepRows = 4096;
    for (;;) {
        const auto rows =
            db.Run("SELECT position, device_hash FROM devices WHERE position > $1 ORDER BY position LIMIT $2",
                   {devices.through, kStepRows});
        for (const SqlRow& row : rows) {
            devices.index.Add(KeyBytes(row[1]), AsInt(row[0]));
            devices.through = AsInt(row[0]);
            devices.last = std::max(devices.last, devices.through);
        }
        if (static_cast<int64_t>(rows.size()) < kStepRows) {
            return;
        }
    }
}

}  // namespace store

std::optional<std::pair<std::string, bool>> AccountStore::DeviceAccount(
    const std::string& deviceHash, bool create, const std::string& newId, int64_t now,
    const std::map<std::string, int32_t>& startingCurrency, const std::optional<NewSession>& session) {
    if (_postgres) {
        const auto [sql, values] = DeviceAccountStatement(deviceHash, create, newId, now, startingCurrency, session);
        return Write([&](SqlConnection& db) -> std::optional<std::pair<std::string, bool>> {
            for (int attempt = 0;; ++attempt) {
                try {
                    // One statement is one transaction. A racing first sign-in of the same device meets the
                    // device's key, and the next try finds the device.
                    const auto rows = db.Run(sql, values);
                    if (rows.empty()) {
                        return std::nullopt;
                    }
                    return std::pair(AsText(rows[0][0]), AsInt(rows[0][1]) == 1);
                } catch (const StorageError& error) {
                    if (attempt >= 8 || !db.IsRetryable(error)) {
                        throw;
                    }
                }
            }
        });
    }
    const DeviceRows rows = MakeDeviceRows(deviceHash, create, newId, now, startingCurrency, session);
    return Transaction([&](SqlConnection& db) { return DeviceAccountRows(db, _devices, rows); });
}

bool AccountStore::PostDeviceAccount(std::string deviceHash, bool create, std::string newId, int64_t now,
                                     const std::map<std::string, int32_t>& startingCurrency,
                                     std::optional<NewSession> session,
                                     std::function<void(DeviceAccountOutcome)> then) {
    if (_postgres) {
        return false;
    }
    auto account = std::make_shared<std::optional<std::pair<std::string, bool>>>();
    _groups->Post(
        [this, account,
         rows = MakeDeviceRows(deviceHash, create, std::move(newId), now, startingCurrency, std::move(session))](
            SqlConnection& db) { *account = DeviceAccountRows(db, _devices, rows); },
        [account, then = std::move(then)](std::exception_ptr failure) {
            then(DeviceAccountOutcome{.account = failure ? std::nullopt : std::move(*account), .failure = failure});
        });
    return true;
}

namespace {

std::string Hex16(uint64_t value, bool lower) {
    // By hand rather than through a format, which took a hundredth of a lone sign-in's time.
    const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text(16, '0');
    for (auto place = text.rbegin(); place != text.rend(); ++place, value >>= 4) {
        *place = digits[value & 0xF];
    }
    return text;
}

}  // namespace

std::string AccountStore::TimeOrderedId(const std::string& randomId, TimeOrderedIds& ids) {
    constexpr int kRandomBits = 20;  // below the time: a million ids a ms before the next one must wait
    constexpr int64_t kFutureMs = int64_t{365} * 86400 * 1000;
    const auto nowMs = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    const std::scoped_lock lock(_idMutex);
    if (!ids.last) {
        // Ids of older servers were random: only one no later than a year from now was made by this scheme, and the
        // next one follows it even when the clock has gone back since.
        const auto rows = Read([&](SqlConnection& db) {
            return db.Run(ids.lastQuery, {Hex16((nowMs + kFutureMs) << kRandomBits, ids.lower)});
        });
        const std::string last = rows.empty() ? "" : AsText(rows[0][0]);
        ids.last = last.empty() ? 0 : std::stoull(last, nullptr, 16);
    }
    const uint64_t low = std::stoull(randomId.substr(randomId.size() - 5), nullptr, 16) & ((1U << kRandomBits) - 1);
    ids.last = std::max((nowMs << kRandomBits) | low, *ids.last + 1);
    return Hex16(*ids.last, ids.lower);
}

std::string AccountStore::NewAccountId(const std::string& randomId) {
    return _postgres ? randomId : TimeOrderedId(randomId, _accountIds);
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

std::vector<AccountRow> AccountStore::AccountsByEmail(const std::string& email, int limit) {
    static const std::string sql =
        "SELECT " + std::string(kAccountColumns) + " FROM accounts WHERE email = $1 ORDER BY created, id LIMIT $2";
    const auto rows = Read([&](SqlConnection& db) { return db.Run(sql, {Lower(email), int64_t{limit}}); });
    std::vector<AccountRow> accounts;
    for (const SqlRow& row : rows) {
        accounts.push_back(ToAccount(row));
    }
    return accounts;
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
            // Over PostgreSQL another transaction may have set them since the look above: the update that waited
            // for it finds them and changes nothing, rather than answering both and keeping the later.
            const bool set = !db.Run(
                                    "UPDATE accounts SET user_name = $2, email = $3, password_hash = $4 "
                                    "WHERE id = $1 AND user_name IS NULL RETURNING id",
                                    {id, Lower(userName), Lower(email), passwordHash})
                                  .empty();
            return set ? StoreOutcome::Ok : StoreOutcome::AlreadyOwned;
        });
    } catch (const StorageError& error) {
        if (IsUniqueViolation(error)) {
            return StoreOutcome::NameTaken;
        }
        throw;
    }
}

void AccountStore::SetLanguage(const std::string& id, const std::string& language) {
    Write([&](SqlConnection& db) { db.Run("UPDATE accounts SET language = $2 WHERE id = $1", {id, language}); });
}

void AccountStore::AddSession(const std::string& tokenKey, const std::string& accountId, int64_t expires) {
    Write([&](SqlConnection& db) {
        db.Run("INSERT INTO sessions (token_hash, account_id, expires) VALUES ($1, $2, $3)",
               {tokenKey, accountId, expires});
    });
}

std::optional<std::string> AccountStore::SessionAccount(const std::string& tokenKey, int64_t now) {
    // A session of an older server was kept by the token's hash alone, which is the key less the time before it; it
    // ends with any password reset of its account, as does a session made up to the reset's time.
    static_assert(kSessionKeyTimeDigits == 12, "the statement below takes a key's time as its first 12 digits");
    const auto rows = Read([&](SqlConnection& db) {
        return db.Run(
            "SELECT s.account_id FROM sessions s JOIN accounts a ON a.id = s.account_id "
            "WHERE s.token_hash IN ($1, $2) AND s.expires > $3 AND (a.sessions_after IS NULL OR "
            "(length(s.token_hash) = 76 AND substr(s.token_hash, 1, 12) > a.sessions_after))",
            {tokenKey, tokenKey.substr(std::min(tokenKey.size(), kSessionKeyTimeDigits)), now});
    });
    return rows.empty() ? std::nullopt : std::optional(AsText(rows[0][0]));
}

void AccountStore::AddRememberToken(const std::string& tokenHash, const std::string& accountId, int64_t expires) {
    Write([&](SqlConnection& db) {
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
    Write([&](SqlConnection& db) { db.Run("DELETE FROM remember_tokens WHERE token_hash = $1", {tokenHash}); });
}

namespace {

void DeleteExpiredRows(SqlConnection& db, int64_t now) {
    // A session's key begins with its time, so the expired sessions are the first of the table, up to the first
    // that has not expired; the others (of older servers, kept by the hash alone) are found by their expiry.
    db.Run("DELETE FROM sessions WHERE length(token_hash) <> 76 AND expires <= $1", {now});
    db.Run(
        "DELETE FROM sessions WHERE length(token_hash) = 76 AND expires <= $1 AND token_hash < "
        "COALESCE((SELECT token_hash FROM sessions WHERE length(token_hash) = 76 AND expires > $1 "
        "ORDER BY token_hash LIMIT 1), 'g')",
        {now});
    db.Run("DELETE FROM remember_tokens WHERE expires <= $1", {now});
    db.Run("DELETE FROM purchase_requests WHERE created <= $1", {now - AccountStore::kPurchaseRequestSeconds});
    // A day after its last try a throttle holds nothing that still counts.
    db.Run("DELETE FROM login_throttle WHERE last_try <= $1", {now - 86400});
}

}  // namespace

void AccountStore::DeleteExpired(int64_t now) {
    Write([&](SqlConnection& db) { DeleteExpiredRows(db, now); });
}

bool AccountStore::PostDeleteExpired(int64_t now) {
    if (_postgres) {
        return false;
    }
    // Nobody waits for the sweep: its answer, a line if it fails, is given where its transaction ends rather than
    // on the poster's lane, whose thread may end first (a server stops once the sign-ins it took are answered).
    _groups->Post([now](SqlConnection& db) { DeleteExpiredRows(db, now); },
                  [](std::exception_ptr failure) {
                      if (!failure) {
                          return;
                      }
                      try {
                          std::rethrow_exception(failure);
                      } catch (const std::exception& error) {
                          // Nothing was removed; the next sweep tries again.
                          std::fprintf(stderr, "account store: the sweep of expired rows failed: %s\n", error.what());
                      } catch (...) {
                          std::fprintf(stderr, "account store: the sweep of expired rows failed\n");
                      }
                  },
                  CommitGroups::Answering::WhereItEnds);
    return true;
}

bool AccountStore::TakeTry(const std::string& key, int64_t now, const TryLimit& limit) {
    // A window that has passed starts again from this try; within one, the tries past the free ones wait longer
    // and longer after the last, up to the slowest.
    static const std::string sql =
        "INSERT INTO login_throttle (throttle_key, tries, window_start, last_try) VALUES ($1, 1, $2, $2) "
        "ON CONFLICT (throttle_key) DO UPDATE SET "
        "tries = CASE WHEN login_throttle.window_start <= $2 - $3 THEN 1 ELSE login_throttle.tries + 1 END, "
        "window_start = CASE WHEN login_throttle.window_start <= $2 - $3 THEN $2 ELSE login_throttle.window_start "
        "END, last_try = $2 "
        "WHERE login_throttle.window_start <= $2 - $3 OR login_throttle.tries < $4 OR login_throttle.last_try + "
        "CASE WHEN (login_throttle.tries - $4 + 1) * $5 > $6 THEN $6 ELSE (login_throttle.tries - $4 + 1) * $5 END "
        "<= $2 RETURNING tries";
    return Write([&](SqlConnection& db) {
        return !db.Run(sql, {key, now, limit.windowSeconds, int64_t{limit.freeTries}, limit.slowerEachSeconds,
                             limit.slowestSeconds})
                    .empty();
    });
}

void AccountStore::ReturnTry(const std::string& key) {
    Write([&](SqlConnection& db) {
        db.Run("UPDATE login_throttle SET tries = tries - 1 WHERE throttle_key = $1 AND tries > 0", {key});
    });
}

void AccountStore::ClearTries(const std::string& key) {
    Write([&](SqlConnection& db) { db.Run("DELETE FROM login_throttle WHERE throttle_key = $1", {key}); });
}

}  // namespace zentrox::services
