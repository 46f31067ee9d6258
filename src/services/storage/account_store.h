#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/protocol/account_protocol.h"
#include "services/storage/device_index.h"
#include "services/storage/sql_connection.h"

namespace zentrox::services {

/// One account as stored. Secrets are stored only as hashes.
struct AccountRow {
    std::string id;
    std::string userName;
    std::string email;
    std::string passwordHash;  ///< Argon2id, in its encoded form
    std::optional<std::string> displayName;
    std::string language = "en";
    int64_t created = 0;
};

/// How an update combines with the stored value of a statistic, and how its board is ordered.
enum class Aggregation { Last, Max, Min };

struct StatisticWrite {
    std::string name;
    int32_t version = 0;
    int32_t value = 0;
    Aggregation aggregation = Aggregation::Last;
};

/// A statistic as stored: its value, and when that value was last changed.
struct StoredStatistic {
    int32_t value = 0;
    int64_t changed = 0;
};
/// Whether a write may be made over what is stored (none: never written).
using StatisticCheck = std::function<bool(const StatisticWrite&, const std::optional<StoredStatistic>&)>;

/// What a reward needs of the account's earlier rewards of its class, checked in the purchase's step: none of the
/// class granted within `spacingSeconds`, and, unless `after` is empty, one of the items it names owned.
struct GrantGate {
    std::vector<std::string> after;
    int64_t spacingSeconds = 0;
};

/// What one purchase grants, besides its charge.
struct ItemGrant {
    std::string itemId;
    std::string itemClass;
    std::string displayName;
    std::optional<int32_t> uses;              ///< uses of a new instance, or added to the stack
    bool stacks = false;                      ///< one instance per item id, whose uses add up
    bool unique = false;                      ///< owned at most once
    std::map<std::string, int32_t> currency;  ///< currency credited along with the item
    std::optional<GrantGate> gate;
};

/// How an operation that moves currency or items ended. Each is one transaction: unless `Ok`, nothing changed.
/// `RequestReused`: a purchase's request id was spent on another item. `TooSoon` and `OutOfOrder`: a gated reward
/// came within the spacing of the last one, or before any of the rewards it follows. `Refused`: a caller's check said
/// no.
enum class StoreOutcome {
    Ok,
    NotFound,
    InsufficientFunds,
    AlreadyOwned,
    NoUsesLeft,
    NameTaken,
    LimitReached,
    RequestReused,
    TooSoon,
    OutOfOrder,
    Refused
};

class CommitGroups;

/// A value of an instance's custom data, and what the update that stored it charged: none for a value stored before
/// the charges were kept.
struct StoredCustomData {
    std::string value;
    std::optional<int32_t> charged;
};

/// Looks at an instance's class and stored custom data before they change.
using CustomDataCheck = std::function<std::optional<StoreOutcome>(
    const std::string& itemClass, const std::map<std::string, StoredCustomData>& stored)>;

/// The accounts, their sessions, data, statistics and inventories, in SQLite or PostgreSQL. Thread-safe: SQLite is
/// written through one connection, in transactions that group the writes made at once, and read through a pool of
/// connections of its own; PostgreSQL is reached through a pool of connections.
class AccountStore {
public:
    /// What to do with a SQLite file that exists but is empty, which would otherwise become a database without a
    /// single account. A file that does not exist yet is always made.
    enum class EmptyFile { Refuse, Create };
    /// Opens the database, checks that SQLite's file is whole, and migrates it; throws `StorageError` and serves
    /// nothing from a damaged file. `connections` is the pool's size.
    explicit AccountStore(const std::string& url, int connections = 8, EmptyFile emptyFile = EmptyFile::Refuse);
    ~AccountStore();

    static constexpr int kSchemaVersion = 18;
    /// Over SQLite, the write-ahead log's length in pages past which the store copies it into the database and has it
    /// written from its start again. A page is copied once however often it was written since the last copy: the
    /// longer the log, the fewer pages each sign-in costs the copy and its syncs.
    static constexpr int kLongestLogPages = 65536;  // 256 MB at SQLite's page size
    /// Over SQLite, how long one statement of the connections that read may run: past that it fails, and its
    /// connection is free for the requests that wait for one.
    static constexpr auto kLongestRead = std::chrono::milliseconds(500);
    /// How long the answer to a purchase's request id is kept for a repeat.
    static constexpr int64_t kPurchaseRequestSeconds = 24 * 3600;
    int schemaVersion();

    // --- Accounts ---------------------------------------------------------------------------------------------
    /// A session to open along with a login.
    struct NewSession {
        std::string tokenKey;  ///< `SessionKey` of the token
        int64_t expires = 0;
    };
    /// The account of a device, or a new one with `newId` when `create` is set; the bool tells whether it is new.
    /// A new account's starting currencies are named on its row with their amounts, and get rows of their own only
    /// once they change. With `session`, opens it in the same step.
    std::optional<std::pair<std::string, bool>> DeviceAccount(const std::string& deviceHash, bool create,
                                                              const std::string& newId, int64_t now,
                                                              const std::map<std::string, int32_t>& startingCurrency,
                                                              const std::optional<NewSession>& session = {});
    /// What a posted sign-in ended with: the account as `DeviceAccount` gives it, or what it threw.
    struct DeviceAccountOutcome {
        std::optional<std::pair<std::string, bool>> account;
        std::exception_ptr failure;
    };
    /// `DeviceAccount` without waiting for it, over SQLite: it goes into the next grouped transaction, and `then`
    /// runs on the thread that ran that once it has ended, committed or not. False, with nothing done, over
    /// PostgreSQL, whose caller waits for its one statement.
    bool PostDeviceAccount(std::string deviceHash, bool create, std::string newId, int64_t now,
                           const std::map<std::string, int32_t>& startingCurrency, std::optional<NewSession> session,
                           std::function<void(DeviceAccountOutcome)> then);
    /// The id of a new account made from `randomId` (16 hex digits). Over SQLite it begins with the time in ms and
    /// grows with every call, so that new accounts and their rows go to the end of their tables, onto a few pages
    /// that each commit writes once, rather than onto a random page each; over PostgreSQL, which servers share,
    /// it is `randomId`.
    std::string NewAccountId(const std::string& randomId);
    std::optional<AccountRow> AccountById(const std::string& id);
    /// The id of a new item instance made from `randomId` (16 lower-case hex digits): over SQLite it begins with the
    /// time in ms and grows with every call, as `NewAccountId` does, so that a purchase's new instance goes to the
    /// end of its table rather than onto a random page; over PostgreSQL it is `randomId`.
    std::string NewInstanceId(const std::string& randomId);
    std::optional<AccountRow> AccountByUserName(const std::string& userName);
    std::optional<AccountRow> AccountByEmail(const std::string& email);
    /// The accounts that have the e-mail address (compared without case), the oldest first, at most `limit`.
    std::vector<AccountRow> AccountsByEmail(const std::string& email, int limit);
    /// `NameTaken` when another account has the name (compared without case).
    StoreOutcome SetDisplayName(const std::string& id, const std::string& name);
    /// `NameTaken` when another account has the user name; `AlreadyOwned` when this one has credentials already.
    StoreOutcome SetCredentials(const std::string& id, const std::string& userName, const std::string& email,
                                const std::string& passwordHash);
    void SetLanguage(const std::string& id, const std::string& language);

    // --- Sessions (by `SessionKey`) and tokens (by the SHA-256 of the token) -----------------------------------
    /// The digits of time before the hash in a session's key.
    static constexpr size_t kSessionKeyTimeDigits = 12;
    void AddSession(const std::string& tokenKey, const std::string& accountId, int64_t expires);
    std::optional<std::string> SessionAccount(const std::string& tokenKey, int64_t now);
    void AddRememberToken(const std::string& tokenHash, const std::string& accountId, int64_t expires);
    std::optional<std::string> RememberTokenAccount(const std::string& tokenHash, int64_t now);
    void DeleteRememberToken(const std::string& tokenHash);
    /// Removes the sessions and tokens that expired before `now`, and the purchase ids that are no longer kept.
    void DeleteExpired(int64_t now);
    /// `DeleteExpired` without waiting for it, over SQLite: it goes into the next grouped transaction, and a failure
    /// is written to the standard error. False, with nothing done, over PostgreSQL.
    bool PostDeleteExpired(int64_t now);

    // --- Rate limits ------------------------------------------------------------------------------------------
    /// How many tries a key lets through freely in a window, and how it slows the ones past them.
    struct TryLimit {
        int freeTries = 5;
        int64_t windowSeconds = 15 * 60;
        int64_t slowerEachSeconds = 10;  ///< the n-th try past the free ones waits n times this after the last try
        int64_t slowestSeconds = 5 * 60;
    };
    /// Counts a try under `key` and answers true, in one statement, so that tries made at once are all counted; false,
    /// counting nothing, while the key's last try is too recent for the tries it holds.
    bool TakeTry(const std::string& key, int64_t now, const TryLimit& limit);
    /// Takes back one try, which then counts as never made.
    void ReturnTry(const std::string& key);
    void ClearTries(const std::string& key);

    // --- Player data ------------------------------------------------------------------------------------------
    /// The stored records among `keys` (all when empty), in the order of `keys`.
    std::vector<std::pair<std::string, UserDataRecord>> UserData(const std::string& id,
                                                                 const std::vector<std::string>& keys);
    /// All records in one step; an empty value removes a record.
    void UpdateUserData(const std::string& id, const std::map<std::string, std::string>& data, int64_t now);
    int64_t UserDataBytes(const std::string& id);

    // --- Statistics -------------------------------------------------------------------------------------------
    std::optional<int32_t> Statistic(const std::string& id, const std::string& name, int32_t version);
    /// All writes in one step, each checked by `check` against its stored row while the row is held. A write that
    /// the check refuses undoes them all and is answered by its name.
    std::optional<std::string> UpdateStatistics(const std::string& id, const std::vector<StatisticWrite>& writes,
                                                int64_t now, const StatisticCheck& check = {});
    /// Rows from `start`, best first: the least first for `Min`, else the greatest.
    std::vector<LeaderboardEntry> Leaderboard(const std::string& name, int32_t version, Aggregation order,
                                              int32_t start, int32_t count);
    /// The 0-based position of an account's row, or none.
    std::optional<int32_t> LeaderboardPosition(const std::string& name, int32_t version, Aggregation order,
                                               const std::string& id);

    // --- Inventory --------------------------------------------------------------------------------------------
    InventoryResult Inventory(const std::string& id);
    /// Charges `price` of `currency` and grants, in one step; `newInstanceId` names a new instance. A `requestId`
    /// is kept with the sale: a repeat of it charges nothing and is given the first sale's instance, and a repeat for
    /// another item is `RequestReused`. A refusal keeps no id.
    StoreOutcome Purchase(const std::string& id, const std::string& currency, int32_t price, const ItemGrant& grant,
                          const std::string& newInstanceId, int64_t now, ItemInstance& granted,
                          const std::string& requestId = {});
    /// `NotFound` for another account's instance, `NoUsesLeft` when it has fewer uses than `count`, and
    /// `AlreadyOwned` for an item had once and without a use count, which is kept for good: consuming it would let
    /// it be bought, and its currency credited, again.
    StoreOutcome Consume(const std::string& id, const std::string& instanceId, int32_t count, int32_t& remaining);
    /// Stores custom data on one of the account's instances and charges, in one step; each value keeps the charge that
    /// stored it. With `check`, the instance's class and stored data are handed to it while the instance is held: none
    /// goes on, `Ok` ends at once with nothing changed, and any other outcome refuses.
    StoreOutcome UpdateCustomData(const std::string& id, const std::string& instanceId,
                                  const std::map<std::string, std::string>& data, const std::string& currency,
                                  int32_t charge, const CustomDataCheck& check = {});
    /// Counts one view of a placement in its period and credits the reward, in one step.
    StoreOutcome ClaimAdView(const std::string& id, const std::string& placementId, int64_t period, int32_t limit,
                             const std::map<std::string, int32_t>& reward);
    int32_t AdViews(const std::string& id, const std::string& placementId, int64_t period);
    int32_t Balance(const std::string& id, const std::string& currency);

    // --- Password recovery (tokens by their SHA-256) ----------------------------------------------------------
    /// Counts one recovery request against each key's limit within [since, now], in one step: when every key is
    /// under its limit, the request is recorded under all of them and true is given; otherwise nothing changes.
    bool TakeRecoveryRequest(const std::vector<std::pair<std::string, int>>& limits, int64_t since, int64_t now);
    void AddRecoveryToken(const std::string& tokenHash, const std::string& accountId, int64_t expires);
    /// The account of a recovery token that is neither spent nor expired.
    std::optional<std::string> RecoveryTokenAccount(const std::string& tokenHash, int64_t now);
    /// Sets the password through a recovery token, in one step: that token and the account's other recovery tokens
    /// are spent, its remember tokens end, and so do its sessions whose keys begin with a time up to `sessionsUntil`
    /// (`kSessionKeyTimeDigits` digits, as a session made now would have them) or up to the latest of any session
    /// already made, and those of older servers.
    /// `NotFound` for a token spent, expired or unknown.
    StoreOutcome ResetPassword(const std::string& tokenHash, int64_t now, const std::string& passwordHash,
                               const std::string& sessionsUntil);
    /// Removes the recovery tokens that expired before `now`, and the requests made before `requestsSince`.
    void DeleteExpiredRecovery(int64_t now, int64_t requestsSince);

private:
    /// `Purchase` over PostgreSQL: one call of the schema's purchase function, so one round trip.
    StoreOutcome PurchaseInOneCall(const std::string& id, const std::string& currency, int32_t price,
                                   const ItemGrant& grant, const std::string& newInstanceId, int64_t now,
                                   ItemInstance& granted, const std::string& requestId);
    /// A transaction, a read and a write for the topics kept in files of their own.
    void InTransaction(const std::function<void(SqlConnection&)>& work);
    void InRead(const std::function<void(SqlConnection&)>& work);
    void InWrite(const std::function<void(SqlConnection&)>& work);

    class Lease;
    /// `work` in one transaction, tried again after a conflict.
    template <class F>
    auto Transaction(F&& work);
    /// `work` that only reads, on a connection that may not see writes still under way.
    template <class F>
    auto Read(F&& work);
    /// `work` whose statements each stand alone, without a transaction of their own over PostgreSQL.
    template <class F>
    auto Write(F&& work);
    /// Over SQLite, `work` in the next grouped transaction; gives what `work` gives, and throws what it throws.
    template <class F>
    auto Grouped(F&& work);
    void Migrate();
    /// Over SQLite, copies the devices keyed by hex digits into the table keyed by their bytes.
    static void CopyDevicesAsBytes(SqlConnection& db);
    /// Refuses a SQLite file that is empty (unless `emptyFile` allows it) or damaged.
    void CheckFile(EmptyFile emptyFile);

    /// SQLite's write-ahead log is copied into the database here, away from the threads that serve requests.
    void Checkpoint();
    /// Told by the writer after each commit how long the log is, in pages; wakes the checkpoint when it is due.
    void LogGrew(int pages);

    std::string _url;
    bool _postgres = false;
    /// Over SQLite: reads go through the writer too, as another connection would not see the same database.
    bool _readsOnWriter = false;
    std::unique_ptr<CommitGroups> _groups;  ///< over SQLite
    /// Over SQLite, where the devices' rows are: by the transaction under way alone.
    KnownDevices _devices;
    /// Ids over SQLite that begin with the time and grow with every one.
    struct TimeOrderedIds {
        std::string lastQuery;         ///< the greatest id no later than $1 that this scheme may have made
        bool lower = false;            ///< hex digits in lower case
        std::optional<uint64_t> last;  ///< the last id given; under `_idMutex`
    };
    /// The next of `ids`, from `randomId` (16 hex digits) and the time.
    std::string TimeOrderedId(const std::string& randomId, TimeOrderedIds& ids);
    std::mutex _idMutex;
    TimeOrderedIds _accountIds{.lastQuery = "SELECT max(id) FROM accounts WHERE length(id) = 16 AND id <= $1"};
    TimeOrderedIds _instanceIds{
        .lastQuery = "SELECT max(instance_id) FROM items WHERE length(instance_id) = 16 AND instance_id <= $1",
        .lower = true};
    size_t _maxConnections;
    std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<std::unique_ptr<SqlConnection>> _idle;
    size_t _open = 0;
    std::mutex _checkpointMutex;
    std::condition_variable _checkpointDue;  ///< under `_checkpointMutex`, as are the two flags below
    bool _checkpointStopping = false;
    bool _logLong = false;
    /// Whether the store has committed since its checkpoint's thread last looked.
    std::atomic<bool> _committed = false;
    std::thread _checkpointer;
};

}  // namespace zentrox::services
