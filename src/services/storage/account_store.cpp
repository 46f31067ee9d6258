#include "services/storage/account_store.h"

#include <pthread.h>

#include <array>
#include <charconv>
#include <chrono>
#include <filesystem>

#include "services/storage/account_store_transaction.h"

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
    // Password logins are throttled per key in one counter row, which one statement counts and checks.
    R"sql(
CREATE TABLE login_throttle (throttle_key TEXT PRIMARY KEY, tries BIGINT NOT NULL, window_start BIGINT NOT NULL,
                             last_try BIGINT NOT NULL) {rowid};
CREATE INDEX login_throttle_last_try ON login_throttle (last_try);
)sql",
    // The links of the recovery mails, and the mails asked for, which are limited per address and per account.
    R"sql(
CREATE TABLE recovery_tokens (token_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL, expires BIGINT NOT NULL) {rowid};
CREATE INDEX recovery_tokens_account ON recovery_tokens (account_id);
CREATE TABLE recovery_requests (limit_key TEXT NOT NULL, requested_at BIGINT NOT NULL);
CREATE INDEX recovery_requests_key ON recovery_requests (limit_key, requested_at);
)sql",
    // Version 6 made the purchase's function for PostgreSQL, which version 10 replaces whole: every database that
    // passes through here is given it there.
    R"sql({postgres})sql",
    // Sessions are kept by keys that begin with their time (76 digits), so that the expired ones are the first of
    // their table: only the sessions of older servers, kept by the token's hash alone, are found by an index by
    // expiry, which a new session writes nothing to. A new account's currencies at 0 are named on its row, and get
    // rows of their own when they first change. An account's items are found by the index of its stacks, which
    // begins with the account and holds every item, so the index by account alone only cost each new item an entry.
    R"sql(
DROP INDEX items_account;
DROP INDEX sessions_expires;
CREATE INDEX sessions_expires_unkeyed ON sessions (expires) WHERE length(token_hash) <> 76;
ALTER TABLE accounts ADD COLUMN zero_currencies TEXT;
)sql",
    // Version 8 made the purchase's function again, for currencies held at 0 without a row; version 10 replaces it
    // whole for the starting amounts named on the account's row.
    R"sql({postgres})sql",
    // A new account's starting currencies are all named on its row, with their amounts ("SP=1000,RP"; an amount left
    // out is 0), and get rows of their own when they first change: the row, once there, is what the account holds.
    R"sql(
ALTER TABLE accounts RENAME COLUMN zero_currencies TO starting_currencies;
)sql",
    // A purchase over PostgreSQL in one call, so one round trip, with the same steps as the store's own, the
    // starting amounts named on the account's row among them. An outcome but Ok is raised as the error ZX001 with the
    // outcome's name, which undoes the call's whole transaction. SQLite, which has no round trips, has no need of it.
    R"sql({postgres}
CREATE OR REPLACE FUNCTION zentrox_starting_amount(p_account TEXT, p_code TEXT) RETURNS BIGINT
LANGUAGE sql STABLE AS $body$
    SELECT CASE WHEN strpos(e, '=') = 0 THEN 0 ELSE split_part(e, '=', 2)::BIGINT END
    FROM accounts a, unnest(string_to_array(a.starting_currencies, ',')) AS e
    WHERE a.id = p_account AND split_part(e, '=', 1) = p_code LIMIT 1
$body$;
CREATE OR REPLACE FUNCTION zentrox_purchase(p_account TEXT, p_request TEXT, p_item TEXT, p_class TEXT, p_display TEXT,
                                 p_uses BIGINT, p_stacks BOOLEAN, p_unique BOOLEAN, p_instance TEXT, p_now BIGINT,
                                 p_currency TEXT, p_price BIGINT, p_gated BOOLEAN, p_spacing BIGINT, p_after TEXT[],
                                 p_codes TEXT[], p_amounts BIGINT[])
RETURNS TABLE (outcome TEXT, instance_id TEXT, item_class TEXT, display_name TEXT, uses BIGINT)
LANGUAGE plpgsql AS $body$
#variable_conflict use_column
DECLARE
    v_item_id TEXT;
    v_instance TEXT;
    v_class TEXT;
    v_display TEXT;
    v_uses BIGINT;
    v_last BIGINT;
    v_start BIGINT;
    v_have BIGINT;
BEGIN
    IF p_request <> '' THEN
        -- The id is claimed first: a repeat that runs alongside waits here for the first to end, and then finds it.
        INSERT INTO purchase_requests AS q (account_id, request_id, item_id, created)
            VALUES (p_account, p_request, p_item, p_now) ON CONFLICT (account_id, request_id) DO NOTHING;
        IF NOT FOUND THEN
            SELECT q.item_id, q.instance_id, q.item_class, q.display_name, q.uses
                INTO v_item_id, v_instance, v_class, v_display, v_uses
                FROM purchase_requests q WHERE q.account_id = p_account AND q.request_id = p_request;
            IF v_item_id IS DISTINCT FROM p_item THEN
                RETURN QUERY SELECT 'RequestReused', NULL::TEXT, NULL::TEXT, NULL::TEXT, NULL::BIGINT;
            ELSE
                RETURN QUERY SELECT 'Ok', v_instance, v_class, v_display, v_uses;
            END IF;
            RETURN;
        END IF;
    END IF;
    IF p_gated THEN
        -- Holds the account until the end, so that two rewards claimed at once are checked one after the other.
        UPDATE accounts SET created = created WHERE id = p_account;
        IF p_unique AND EXISTS (SELECT 1 FROM items i WHERE i.account_id = p_account AND i.stack_key = p_item) THEN
            RAISE EXCEPTION USING ERRCODE = 'ZX001', MESSAGE = 'AlreadyOwned';
        END IF;
        SELECT MAX(i.created) INTO v_last FROM items i WHERE i.account_id = p_account AND i.item_class = p_class;
        IF v_last IS NOT NULL AND v_last > p_now - p_spacing THEN
            RAISE EXCEPTION USING ERRCODE = 'ZX001', MESSAGE = 'TooSoon';
        END IF;
        IF cardinality(p_after) > 0 AND NOT EXISTS (
                SELECT 1 FROM items i WHERE i.account_id = p_account AND i.item_id = ANY (p_after)) THEN
            RAISE EXCEPTION USING ERRCODE = 'ZX001', MESSAGE = 'OutOfOrder';
        END IF;
    END IF;
    -- Twice at most: a first charge that races another's row finds that row the second time.
    FOR attempt IN 1..2 LOOP
        UPDATE currencies c SET amount = c.amount - p_price
            WHERE c.account_id = p_account AND c.code = p_currency AND c.amount >= p_price;
        EXIT WHEN FOUND;
        -- A row that the update did not see and that holds enough was made meanwhile by a racing first change.
        SELECT c.amount INTO v_have FROM currencies c WHERE c.account_id = p_account AND c.code = p_currency;
        IF FOUND THEN
            IF v_have < p_price OR attempt = 2 THEN
                RAISE EXCEPTION USING ERRCODE = 'ZX001', MESSAGE = 'InsufficientFunds';
            END IF;
            CONTINUE;
        END IF;
        -- A starting currency that never changed has no row: it holds what the account's row names.
        v_start := zentrox_starting_amount(p_account, p_currency);
        IF v_start IS NULL THEN
            RAISE EXCEPTION USING ERRCODE = 'ZX001', MESSAGE = 'NotFound';
        END IF;
        IF v_start < p_price THEN
            RAISE EXCEPTION USING ERRCODE = 'ZX001', MESSAGE = 'InsufficientFunds';
        END IF;
        EXIT WHEN p_price = 0;
        INSERT INTO currencies (account_id, code, amount) VALUES (p_account, p_currency, v_start - p_price)
            ON CONFLICT (account_id, code) DO NOTHING;
        EXIT WHEN FOUND;
        IF attempt = 2 THEN
            RAISE EXCEPTION USING ERRCODE = 'ZX001', MESSAGE = 'InsufficientFunds';
        END IF;
    END LOOP;
    IF p_stacks THEN
        INSERT INTO items AS i (instance_id, account_id, item_id, item_class, display_name, uses, stack_key,
                                created)
            VALUES (p_instance, p_account, p_item, p_class, p_display, p_uses, p_item, p_now)
            ON CONFLICT (account_id, stack_key)
            DO UPDATE SET uses = COALESCE(i.uses, 0) + COALESCE(excluded.uses, 0)
            RETURNING i.instance_id, i.uses INTO v_instance, v_uses;
    ELSE
        INSERT INTO items AS i (instance_id, account_id, item_id, item_class, display_name, uses, stack_key,
                                created)
            VALUES (p_instance, p_account, p_item, p_class, p_display, p_uses,
                    CASE WHEN p_unique THEN p_item END, p_now)
            ON CONFLICT (account_id, stack_key) DO NOTHING
            RETURNING i.instance_id, i.uses INTO v_instance, v_uses;
    END IF;
    IF v_instance IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'ZX001', MESSAGE = 'AlreadyOwned';
    END IF;
    -- A currency's first credit starts from what the account's row names for it.
    INSERT INTO currencies AS c (account_id, code, amount)
        SELECT p_account, g.code, g.amount + COALESCE(zentrox_starting_amount(p_account, g.code), 0)
        FROM unnest(p_codes, p_amounts) AS g (code, amount)
        ON CONFLICT (account_id, code)
        DO UPDATE SET amount = c.amount + excluded.amount - COALESCE(zentrox_starting_amount(p_account, c.code), 0);
    IF p_request <> '' THEN
        UPDATE purchase_requests q SET instance_id = v_instance, item_class = p_class,
                                       display_name = p_display, uses = v_uses
            WHERE q.account_id = p_account AND q.request_id = p_request;
    END IF;
    RETURN QUERY SELECT 'Ok', v_instance, p_class, p_display, v_uses;
END
$body$;
)sql",
    // SQLite keeps a device by the 32 bytes of its hash rather than their 64 hex digits: a new device's entry lands
    // on a random page of the tree, and the tree with half the key holds more of them to a page, so that fewer
    // sign-ins split one. The rows are copied over as the store migrates (`{copy devices}`).
    R"sql({sqlite}
CREATE TABLE devices_keyed (device_hash BLOB PRIMARY KEY, account_id TEXT NOT NULL REFERENCES accounts (id))
    WITHOUT ROWID;
{copy devices}
DROP TABLE devices;
ALTER TABLE devices_keyed RENAME TO devices;
)sql",
    // A device's row names its account, which the transaction that writes the device writes first and which is never
    // removed: SQLite's check of that reference looked the account up once more at every new device's sign-in, a
    // cursor and a search of the accounts' tree. PostgreSQL keeps its check, which costs it no round trip.
    R"sql({sqlite}
CREATE TABLE devices_unchecked (device_hash BLOB PRIMARY KEY, account_id TEXT NOT NULL) WITHOUT ROWID;
INSERT INTO devices_unchecked (device_hash, account_id) SELECT device_hash, account_id FROM devices;
DROP TABLE devices;
ALTER TABLE devices_unchecked RENAME TO devices;
)sql",
    // The sweeps of expired rows found them by reading their tables whole: the remember tokens every few hundred
    // sign-ins, and the recovery links and the mails asked for at every mail asked for, one refused too.
    R"sql(
CREATE INDEX remember_tokens_expires ON remember_tokens (expires);
CREATE INDEX recovery_tokens_expires ON recovery_tokens (expires);
CREATE INDEX recovery_requests_time ON recovery_requests (requested_at);
)sql",
    // A password reset ended the account's sessions and remember tokens with statements that read both tables whole,
    // which over SQLite held up every other write meanwhile (50 ms for a million sessions). The account's row now
    // names the time up to which its sessions end (`sessions_after`, as a session's key begins), and the remember
    // tokens are found by their account.
    R"sql(
ALTER TABLE accounts ADD COLUMN sessions_after TEXT;
CREATE INDEX remember_tokens_account ON remember_tokens (account_id);
)sql",
    // A board was read in its order by value alone: a page far down it, or a player's position, read every row
    // before it from the table and its account, and a request held a connection for seconds on a board of a million
    // (4.6 s for a page at 900,000, 2.3 s for a position). The index now holds the board's whole order, which those
    // read from it alone.
    R"sql(
DROP INDEX statistics_board;
CREATE INDEX statistics_ranked ON statistics (name, version, value, updated, account_id);
)sql",
    // A board of scores, the greatest first, read its index backwards and sorted each value's ties by their time on
    // the way: 0.3 s for a page at 900,000 of a million. It now has an index in its own order, which costs a write of
    // a statistic one more entry.
    R"sql(
CREATE INDEX statistics_ranked_down ON statistics (name, version, value DESC, updated, account_id);
)sql",
    // A unit's uploaded record was known again by its values alone, so that the same record paid the other way (in
    // souls after SP, or in SP after souls) passed as the repeat of an upload whose answer was lost, and was paid twice
    // or not at all. Each value now keeps what the update that stored it charged; one stored before has none.
    R"sql(
ALTER TABLE item_data ADD COLUMN charged BIGINT;
)sql",
    // SQLite keeps the devices in the order they came, and the store finds a device's row by its key in memory: in a
    // tree by that key, every new device's row had landed on a random page of it, a page more for the log, its copies
    // and its syncs at each sign-in. PostgreSQL keeps its tree.
    R"sql({sqlite}
CREATE TABLE devices_in_order (position INTEGER PRIMARY KEY, device_hash BLOB NOT NULL, account_id TEXT NOT NULL);
INSERT INTO devices_in_order (device_hash, account_id) SELECT device_hash, account_id FROM devices;
DROP TABLE devices;
ALTER TABLE devices_in_order RENAME TO devices;
)sql",
};

static_assert(std::size(kMigrations) == AccountStore::kSchemaVersion, "each migration moves the schema one version on");

}  // namespace

namespace store {

SqlValue DeviceKey(const std::string& deviceHash) {
    // Every sign-in passes here: a table of the digits' values, -1 for anything else.
    static const auto kValues = [] {
        std::array<int8_t, 256> values{};
        values.fill(-1);
        for (int i = 0; i < 10; ++i) {
            values['0' + i] = static_cast<int8_t>(i);
        }
        for (int i = 0; i < 6; ++i) {
            values['a' + i] = values['A' + i] = static_cast<int8_t>(10 + i);
        }
        return values;
    }();
    if (deviceHash.size() != 64) {
        return deviceHash;
    }
    SqlBytes key;
    key.bytes.resize(32);
    for (size_t i = 0; i < 32; ++i) {
        const int high = kValues[static_cast<unsigned char>(deviceHash[2 * i])];
        const int low = kValues[static_cast<unsigned char>(deviceHash[2 * i + 1])];
        if ((high | low) < 0) {
            return deviceHash;  // no hash: kept as the text it is
        }
        key.bytes[i] = static_cast<char>(high * 16 + low);
    }
    return key;
}

bool IsUniqueViolation(const StorageError& error) {
    const std::string_view what = error.what();
    return what.find("UNIQUE constraint") != std::string_view::npos || what.find("[23505]") != std::string_view::npos;
}

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool StartsAsRow(const std::string& code, int32_t amount) {
    // A code that the list could not tell apart keeps its row, and so does an amount that no row could hold.
    return amount < 0 || code.empty() || code.find_first_of(",=") != std::string::npos;
}

SqlValue StartingCurrencies(const std::map<std::string, int32_t>& startingCurrency) {
    std::string named;
    for (const auto& [code, amount] : startingCurrency) {
        if (!StartsAsRow(code, amount)) {
            named += (named.empty() ? "" : ",") + code;
            if (amount != 0) {
                named += "=" + std::to_string(amount);
            }
        }
    }
    return named.empty() ? SqlValue(nullptr) : SqlValue(named);
}

std::vector<std::pair<std::string, int64_t>> StartingAmounts(const SqlValue& cell) {
    std::vector<std::pair<std::string, int64_t>> amounts;
    const std::string text = AsText(cell);
    for (size_t at = 0; at < text.size();) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string_view entry(text.data() + at, comma - at);
        const size_t equals = entry.find('=');
        int64_t amount = 0;
        if (equals != std::string_view::npos) {
            const std::string_view digits = entry.substr(equals + 1);
            if (std::from_chars(digits.data(), digits.data() + digits.size(), amount).ec != std::errc()) {
                throw StorageError("An account names a starting currency without a readable amount");
            }
        }
        amounts.emplace_back(std::string(entry.substr(0, equals)), amount);
        at = comma + 1;
    }
    return amounts;
}

namespace {

/// What the account's row names for `code`: none when the account or the code is not there.
std::optional<int64_t> StartingAmount(SqlConnection& db, const std::string& accountId, const std::string& code) {
    const auto account = db.Run("SELECT starting_currencies FROM accounts WHERE id = $1", {accountId});
    if (account.empty()) {
        return std::nullopt;
    }
    for (const auto& [named, amount] : StartingAmounts(account[0][0])) {
        if (named == code) {
            return amount;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<int64_t> HeldAmount(SqlConnection& db, const std::string& accountId, const std::string& code) {
    const auto row = db.Run("SELECT amount FROM currencies WHERE account_id = $1 AND code = $2", {accountId, code});
    if (!row.empty()) {
        return AsInt(row[0][0]);
    }
    return StartingAmount(db, accountId, code);
}

StoreOutcome Charge(SqlConnection& db, const std::string& accountId, const std::string& code, int64_t price) {
    // Twice at most: over PostgreSQL a first charge may race another transaction's first change of the currency,
    // whose row it then finds the second time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!db.Run("UPDATE currencies SET amount = amount - $3 WHERE account_id = $1 AND code = $2 AND amount >= $3 "
                    "RETURNING amount",
                    {accountId, code, price})
                 .empty()) {
            return StoreOutcome::Ok;
        }
        // A row that the update did not see and that holds enough was made meanwhile by a racing first change.
        const auto held =
            db.Run("SELECT amount FROM currencies WHERE account_id = $1 AND code = $2", {accountId, code});
        if (!held.empty()) {
            if (AsInt(held[0][0]) < price || attempt == 1) {
                return StoreOutcome::InsufficientFunds;
            }
            continue;
        }
        // No row: the currency holds what the account's row names for it, if it names it.
        const auto start = StartingAmount(db, accountId, code);
        if (!start) {
            return StoreOutcome::NotFound;
        }
        if (*start < price) {
            return StoreOutcome::InsufficientFunds;
        }
        if (price == 0 ||
            !db.Run("INSERT INTO currencies (account_id, code, amount) VALUES ($1, $2, $3) ON CONFLICT (account_id, "
                    "code) DO NOTHING RETURNING amount",
                    {accountId, code, *start - price})
                 .empty()) {
            return StoreOutcome::Ok;
        }
    }
    return StoreOutcome::InsufficientFunds;
}

void Credit(SqlConnection& db, const std::string& accountId, const std::string& code, int64_t amount) {
    if (!db.Run("UPDATE currencies SET amount = amount + $3 WHERE account_id = $1 AND code = $2 RETURNING amount",
                {accountId, code, amount})
             .empty()) {
        return;
    }
    // The first change of a starting currency starts from its amount; a racing first change over PostgreSQL meets
    // the row and adds to it.
    db.Run(
        "INSERT INTO currencies (account_id, code, amount) VALUES ($1, $2, $3) ON CONFLICT (account_id, code) DO "
        "UPDATE SET amount = currencies.amount + $4",
        {accountId, code, StartingAmount(db, accountId, code).value_or(0) + amount, amount});
}

}  // namespace store

void AccountStore::InTransaction(const std::function<void(SqlConnection&)>& work) { Transaction(work); }

void AccountStore::InRead(const std::function<void(SqlConnection&)>& work) { Read(work); }

void AccountStore::InWrite(const std::function<void(SqlConnection&)>& work) { Write(work); }

namespace {

// The log is copied into the database once it is `kLongestLogPages` long, away from the writer: first by copies that
// wait for nothing and copy what the readers allow, until little is left; then the last copy has the writer wait while
// it copies the rest, so that the next transaction writes the log from its start again. That one gives up within a
// bound when a reader still needs the log, and tries again later, rather than have every write wait for that reader.
// A copy syncs the log and then the database, and what the writer adds meanwhile is the next copy's: the copies go
// on until one ends quickly, so that the last, which holds the writer, has only a moment's writes to copy and sync.
// A disk slower than the writer never lets them end quickly; the log is then copied whole once it is
// `kMostLogPages` long, and the writer waits for the disk.
constexpr int kLeftForRestartPages = 256;  // 1 MB: what the writer waits for while it is copied
constexpr int kMostPassiveCopies = 8;
constexpr auto kQuickCopy = std::chrono::milliseconds(2);  // what the writer adds meanwhile is copied at once
constexpr int kMostLogPages = 4 * AccountStore::kLongestLogPages;
constexpr auto kLongestRestartHold = std::chrono::milliseconds(2);  // writes wait no longer for a restart
constexpr auto kFirstRestartRetry = std::chrono::milliseconds(2);
constexpr auto kLastRestartRetry = std::chrono::milliseconds(100);  // retries back off to this while a reader stays
/// Another program may write the file too, without telling this store: what the log holds is copied after any half
/// second in which the store itself wrote nothing.
constexpr auto kCheckpointEvery = std::chrono::milliseconds(500);

}  // namespace

AccountStore::AccountStore(const std::string& url, int connections, EmptyFile emptyFile)
    : _url(url),
      _postgres(!url.starts_with("sqlite:")),
      _readsOnWriter(url == "sqlite::memory:"),
      _maxConnections(std::max(1, connections)) {
    if (!_postgres && url != "sqlite::memory:") {
        CheckFile(emptyFile);
    }
    if (!_postgres) {
        _groups = std::make_unique<CommitGroups>(
            OpenSqliteConnection(url.substr(7), {.onCommit = [this](int pages) { LogGrew(pages); }}),
            CommitGroups::Hooks{.begun = [this] { _devices.Begin(); },
                                .committed = [this](bool whole) { _devices.Committed(whole); }});
    }
    Migrate();
    if (!_postgres) {
        // Every device known so far, so that the first sign-ins do not wait for them.
        Grouped([&](SqlConnection& db) { store::CatchUpDevices(db, _devices); });
    }
    if (!_postgres && url != "sqlite::memory:") {
        _checkpointer = std::thread([this] {
            pthread_setname_np(pthread_self(), "checkpoint");
            Checkpoint();
        });
    }
}

AccountStore::~AccountStore() {
    // The writer's last commits still tell the checkpoint of the log, whose members go before it otherwise.
    _groups.reset();
    {
        const std::scoped_lock lock(_checkpointMutex);
        _checkpointStopping = true;
    }
    _checkpointDue.notify_all();
    if (_checkpointer.joinable()) {
        _checkpointer.join();
    }
}

void AccountStore::LogGrew(int pages) {
    _committed.store(true, std::memory_order_relaxed);
    if (pages < kLongestLogPages) {
        return;
    }
    {
        const std::scoped_lock lock(_checkpointMutex);
        if (_logLong) {
            return;
        }
        _logLong = true;
    }
    _checkpointDue.notify_one();
}

void AccountStore::Checkpoint() {
    std::unique_ptr<SqlConnection> connection;
    std::chrono::milliseconds retry{0};  // until a restart that gave up is tried again; 0 when none did
    std::unique_lock lock(_checkpointMutex);
    for (;;) {
        _checkpointDue.wait_for(lock, retry.count() > 0 ? retry : kCheckpointEvery,
                                [&] { return _checkpointStopping || (_logLong && retry.count() == 0); });
        if (_checkpointStopping) {
            return;
        }
        // The store's own commits tell the log's length; the turn of the clock is for another program's writes, and a
        // copy of what the store wrote meanwhile would copy the pages that it writes again and again once more.
        if (!_logLong && retry.count() == 0 && _committed.exchange(false, std::memory_order_relaxed)) {
            continue;
        }
        _logLong = false;
        lock.unlock();
        try {
            if (!connection) {
                connection = OpenSqliteConnection(_url.substr(7), {.longestLockWait = kLongestRestartHold});
            }
            int64_t log = 0;
            int64_t copied = 0;
            bool caughtUp = false;  // a copy ended quickly with little left
            for (int copy = 0; copy < kMostPassiveCopies && log < kMostLogPages; ++copy) {
                const auto started = std::chrono::steady_clock::now();
                const auto passive = connection->Run("PRAGMA wal_checkpoint(PASSIVE)", {});
                log = passive.empty() ? 0 : AsInt(passive[0][1]);
                copied = passive.empty() ? 0 : AsInt(passive[0][2]);
                if (log - copied <= kLeftForRestartPages && std::chrono::steady_clock::now() - started <= kQuickCopy) {
                    caughtUp = true;
                    break;
                }
            }
            if (log >= kLongestLogPages) {
                if (caughtUp) {
                    // A copy syncs the database only when nothing was added to the log while it ran, which under
                    // load leaves it to the last, the one that holds the writer: with a million accounts on one core
                    // every write waited 210 ms for 80 MB to reach the disk. Those pages reach it first, while the
                    // writer writes on, and one more copy takes what it wrote meanwhile. Where the writer outruns the
                    // disk, the sync would only leave the last copy more of the log to sync (4 cores: 490 ms, not 390).
                    SyncSqliteDatabase(*connection);
                    connection->Run("PRAGMA wal_checkpoint(PASSIVE)", {});
                }
                // Done only when every reader had left the log: the next transaction then writes it from its start.
                const auto restart = connection->Run("PRAGMA wal_checkpoint(RESTART)", {});
                if (!restart.empty() && AsInt(restart[0][0]) == 0) {
                    retry = std::chrono::milliseconds(0);
                } else {
                    retry = std::clamp(retry * 2, kFirstRestartRetry, kLastRestartRetry);
                }
            } else {
                retry = std::chrono::milliseconds(0);
            }
        } catch (const StorageError&) {
            connection.reset();  // tried again at the next turn
        }
        lock.lock();
    }
}

void AccountStore::CheckFile(EmptyFile emptyFile) {
    const std::filesystem::path file = _url.substr(7);
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    // A file that SQLite has once made a database of holds its first page at least.
    if (exists && std::filesystem::file_size(file, error) == 0 && !error && emptyFile == EmptyFile::Refuse) {
        throw StorageError("The database file " + file.string() +
                           " is empty: it holds no accounts, and is made into a new database only when asked to");
    }
    if (!exists) {
        return;
    }
    // Every page is read once: a damaged one refuses the start rather than requests later on.
    std::vector<SqlRow> rows;
    try {
        rows = OpenSqlConnection(_url)->Run("PRAGMA quick_check(5)");
    } catch (const StorageError& failure) {
        throw StorageError("The database file " + file.string() + " is damaged: " + failure.what());
    }
    if (rows.empty() || AsText(rows[0][0]) != "ok") {
        std::string problems;
        for (const SqlRow& row : rows) {
            problems += (problems.empty() ? "" : "; ") + AsText(row[0]);
        }
        throw StorageError("The database file " + file.string() + " is damaged: " + problems);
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
            if (script.starts_with("{postgres}")) {
                script = _postgres ? script.substr(10) : "";
            } else if (script.starts_with("{sqlite}")) {
                script = _postgres ? "" : script.substr(8);
            }
            if (const size_t copy = script.find("{copy devices}"); copy != std::string::npos) {
                db.RunScript(script.substr(0, copy));
                CopyDevicesAsBytes(db);
                script = script.substr(copy + 14);
            }
            for (size_t at; (at = script.find("{rowid}")) != std::string::npos;) {
                script.replace(at, 7, _postgres ? "" : "WITHOUT ROWID");
            }
            if (!script.empty()) {
                db.RunScript(script);
            }
        }
        db.Run("UPDATE schema_version SET version = $1", {int64_t{kSchemaVersion}});
    });
}

void AccountStore::CopyDevicesAsBytes(SqlConnection& db) {
    // In steps of a few thousand, so that a large table is never held in memory whole.
    constexpr int kStepRows = 4096;
    std::string after;
    for (;;) {
        const auto rows = db.Run(
            "SELECT device_hash, account_id FROM devices WHERE device_hash > $1 "
            "ORDER BY device_hash LIMIT $2",
            {after, int64_t{kStepRows}});
        for (const SqlRow& row : rows) {
            db.Run("INSERT INTO devices_keyed (device_hash, account_id) VALUES ($1, $2)",
                   {store::DeviceKey(AsText(row[0])), row[1]});
        }
        if (rows.size() < kStepRows) {
            return;
        }
        after = AsText(rows.back()[0]);
    }
}

int AccountStore::schemaVersion() {
    return Read(
        [](SqlConnection& db) { return static_cast<int>(AsInt(db.Run("SELECT version FROM schema_version")[0][0])); });
}

}  // namespace zentrox::services
