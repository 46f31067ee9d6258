#pragma once

// The store's own machinery, shared by the files that implement its topics: borrowing a connection, running a
// transaction that is tried again after a conflict, and undoing one with an outcome. Not for other callers.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/storage/account_store.h"
#include "services/storage/commit_groups.h"

namespace zentrox::services::store {

/// Thrown inside a transaction to undo it and answer an outcome.
struct Undo {
    StoreOutcome outcome;
};

bool IsUniqueViolation(const StorageError& error);
/// How SQLite's devices' table keys a device's hash (64 hex digits): as its 32 bytes. Anything but such digits is
/// kept as the text it is, which no device's key matches. PostgreSQL keeps the digits.
SqlValue DeviceKey(const std::string& deviceHash);
std::string Lower(std::string text);
/// Over SQLite, within a write transaction: reads into `devices` the rows committed since it last read them, once a
/// transaction, before it adds any.
void CatchUpDevices(SqlConnection& db, KnownDevices& devices);

/// A new account's starting currencies for its row's `starting_currencies`: "CODE=AMOUNT" joined by commas, "CODE"
/// alone for 0. These get no row of their own until they first change. NULL when there are none.
SqlValue StartingCurrencies(const std::map<std::string, int32_t>& startingCurrency);
/// Whether a starting currency is written as a row of its own rather than named in `StartingCurrencies`.
bool StartsAsRow(const std::string& code, int32_t amount);
/// The codes and amounts named by a `starting_currencies` cell, in its order; throws `StorageError` on a bad amount.
std::vector<std::pair<std::string, int64_t>> StartingAmounts(const SqlValue& cell);
/// What the account holds of `code`: its row's amount, the starting amount for a currency that has not changed
/// since the account was made, and none for a currency that it does not hold. Every reader of one balance goes
/// through here.
std::optional<int64_t> HeldAmount(SqlConnection& db, const std::string& accountId, const std::string& code);
/// Takes `price` of `code` from the account within the caller's transaction: Ok, InsufficientFunds, or NotFound for
/// a currency that it does not hold. A price of 0 is paid from a starting currency without writing a row.
StoreOutcome Charge(SqlConnection& db, const std::string& accountId, const std::string& code, int64_t price);
/// Adds `amount` of `code` to the account within the caller's transaction, to its starting amount the first time.
void Credit(SqlConnection& db, const std::string& accountId, const std::string& code, int64_t amount);

}  // namespace zentrox::services::store

namespace zentrox::services {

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
            if (store._postgres) {
                _connection = OpenSqlConnection(store._url);
            } else {
                // SQLite's pool only reads: every write goes through the one writer.
                _connection = OpenSqliteConnection(store._url.substr(7), {.longestRun = kLongestRead});
                _connection->RunScript("PRAGMA query_only = ON");
            }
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
auto AccountStore::Grouped(F&& work) {
    using Result = decltype(work(std::declval<SqlConnection&>()));
    if constexpr (std::is_void_v<Result>) {
        _groups->Run([&](SqlConnection& db) { work(db); });
    } else {
        // A transaction that was lost runs the work again, which gives its result again.
        std::optional<Result> result;
        _groups->Run([&](SqlConnection& db) { result.emplace(work(db)); });
        return std::move(*result);
    }
}

template <class F>
auto AccountStore::Transaction(F&& work) {
    using Result = decltype(work(std::declval<SqlConnection&>()));
    if (!_postgres) {
        try {
            return Grouped(work);
        } catch (const store::Undo& undo) {
            if constexpr (std::is_same_v<Result, StoreOutcome>) {
                return undo.outcome;
            } else {
                throw StorageError("An operation without an outcome was undone");
            }
        }
    }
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
        } catch (const store::Undo& undo) {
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
    if (_readsOnWriter) {
        return Grouped(work);
    }
    Lease connection(*this);
    return work(*connection);
}

template <class F>
auto AccountStore::Write(F&& work) {
    if (!_postgres) {
        return Grouped(work);
    }
    Lease connection(*this);
    return work(*connection);
}

}  // namespace zentrox::services
