#include <algorithm>

#include "services/storage/account_store.h"
#include "services/storage/account_store_transaction.h"

// Statistics and their boards.
namespace zentrox::services {

std::optional<int32_t> AccountStore::Statistic(const std::string& id, const std::string& name, int32_t version) {
    const auto rows = Read([&](SqlConnection& db) {
        return db.Run("SELECT value FROM statistics WHERE account_id = $1 AND name = $2 AND version = $3",
                      {id, name, int64_t{version}});
    });
    return rows.empty() ? std::nullopt : std::optional(static_cast<int32_t>(AsInt(rows[0][0])));
}

std::optional<std::string> AccountStore::UpdateStatistics(const std::string& id,
                                                          const std::vector<StatisticWrite>& writes, int64_t now,
                                                          const StatisticCheck& check) {
    std::optional<std::string> refused;
    const StoreOutcome outcome = Transaction([&](SqlConnection& db) {
        refused.reset();
        for (const StatisticWrite& write : writes) {
            // The update that changes nothing holds the row until the end, so that a racing write of the same
            // statistic is checked against this one's result. A row that two writes create at once makes one of
            // them meet the key and try again, and then find it.
            const auto rows = db.Run(
                "UPDATE statistics SET value = value WHERE account_id = $1 AND name = $2 AND version = $3 "
                "RETURNING value, updated",
                {id, write.name, int64_t{write.version}});
            std::optional<StoredStatistic> stored;
            if (!rows.empty()) {
                stored =
                    StoredStatistic{.value = static_cast<int32_t>(AsInt(rows[0][0])), .changed = AsInt(rows[0][1])};
            }
            if (check && !check(write, stored)) {
                refused = write.name;
                throw store::Undo{StoreOutcome::LimitReached};
            }
            if (!stored) {
                db.Run("INSERT INTO statistics (account_id, name, version, value, updated) VALUES ($1, $2, $3, $4, $5)",
                       {id, write.name, int64_t{write.version}, int64_t{write.value}, now});
                continue;
            }
            int32_t value = write.value;
            if (write.aggregation == Aggregation::Max) {
                value = std::max(value, stored->value);
            } else if (write.aggregation == Aggregation::Min) {
                value = std::min(value, stored->value);
            }
            if (value != stored->value) {
                db.Run(
                    "UPDATE statistics SET value = $4, updated = $5 WHERE account_id = $1 AND name = $2 AND "
                    "version = $3",
                    {id, write.name, int64_t{write.version}, int64_t{value}, now});
            }
        }
        return StoreOutcome::Ok;
    });
    return outcome == StoreOutcome::Ok ? std::nullopt : refused;
}

std::vector<LeaderboardEntry> AccountStore::Leaderboard(const std::string& name, int32_t version, Aggregation order,
                                                        int32_t start, int32_t count) {
    // The page is found in the board's index alone, and only its own rows are joined to their accounts.
    const std::string ranked =
        std::string("value ") + (order == Aggregation::Min ? "ASC" : "DESC") + ", updated ASC, account_id ASC";
    const auto rows = Read([&](SqlConnection& db) {
        return db.Run(
            "SELECT p.account_id, p.value, COALESCE(a.display_name, '') FROM (SELECT account_id, value, "
            "updated FROM statistics WHERE name = $1 AND version = $2 ORDER BY " +
                ranked + " LIMIT $3 OFFSET $4) p JOIN accounts a ON a.id = p.account_id ORDER BY " + ranked,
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

std::optional<int32_t> AccountStore::LeaderboardPosition(const std::string& name, int32_t version, Aggregation order,
                                                         const std::string& id) {
    // Those with a better value, then those with the same that got it first: two ranges of the board's index, each
    // counted from the index alone, where one condition over both had every row of the board read from the table.
    const std::string better = order == Aggregation::Min ? "<" : ">";
    const auto rows = Read([&](SqlConnection& db) {
        return db.Run(
            "SELECT (SELECT COUNT(*) FROM statistics o WHERE o.name = s.name AND o.version = s.version AND o.value " +
                better +
                " s.value) + (SELECT COUNT(*) FROM statistics o WHERE o.name = s.name AND o.version = s.version AND "
                "o.value = s.value AND (o.updated < s.updated OR (o.updated = s.updated AND "
                "o.account_id < s.account_id))) FROM statistics s "
                "WHERE s.account_id = $1 AND s.name = $2 AND s.version = $3",
            {id, name, int64_t{version}});
    });
    return rows.empty() ? std::nullopt : std::optional(static_cast<int32_t>(AsInt(rows[0][0])));
}

}  // namespace zentrox::services
