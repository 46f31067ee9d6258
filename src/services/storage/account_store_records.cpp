/*
 * Keeps the key and value pairs stored for an account in user_data, one row per account and key.
 * Reads go through Read and changes through Transaction, so a batch of updates is written in one
 * transaction. An empty value is never stored: passing one removes the key.
 */
#include "services/storage/account_store.h"
#include "services/storage/account_store_transaction.h"

// The player data records.
namespace zentrox::services {

// An empty keys list means every record, sorted by key; otherwise the records come in the order
// asked.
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
        // Unknown keys are left out and repeats dropped: with a and b stored, asking for b, x, b
        // gives b once.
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
        // Keys that are not in data keep their values and times.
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
        // COALESCE turns the null sum of an account without rows into 0.
        return AsInt(db.Run("SELECT COALESCE(SUM(LENGTH(value)), 0) FROM user_data WHERE account_id = $1", {id})[0][0]);
    });
}

}  // namespace zentrox::services
