/*
 * Answers the requests about statistics and leaderboards by checking names and ranges, asking the
 * title's content for the rules and then reading or writing the store. The content gives a
 * statistic's current version, which serves as its season, and the aggregation and board order
 * that go with the name. Writes are gathered into one batch and go to the store with a callback
 * that judges a new value against the stored one. Both leaderboard requests end in the same page
 * reader, so they share its choice of season and order.
 */
#include <algorithm>

#include "services/accounts/account_handler.h"
#include "services/accounts/account_handler_checks.h"
#include "services/accounts/statistic_rules.h"
#include "services/protocol/account_json.h"

// Statistics and leaderboards.
namespace zentrox::services {

using namespace handler;

std::variant<StatisticsResult, ServiceError> AccountHandler::GetStatistics(Context& context,
                                                                           const GetStatisticsRequest& request) {
    StatisticsResult result;
    // A name asked for twice is answered once, at its first place. A name with no value stored in
    // the current version is left out of the answer and not reported as 0.
    std::set<std::string> seen;
    for (const std::string& name : request.names) {
        // One malformed name refuses the whole request, and what was gathered before it is
        // dropped.
        if (!IsStatisticName(name)) {
            return Invalid("names", "must hold names of letters, digits and _");
        }
        if (!seen.insert(name).second) {
            continue;
        }
        const int32_t version = _content.StatisticVersion(name);
        if (const auto value = _store.Statistic(context.accountId, name, version)) {
            result.statistics.push_back({.name = name, .value = *value, .version = version});
        }
    }
    return result;
}

std::variant<Empty, ServiceError> AccountHandler::UpdateStatistics(Context& context,
                                                                   const UpdateStatisticsRequest& request) {
    // Only what the title declares is kept, so that an account holds a few rows per season at most.
    std::vector<StatisticWrite> writes;
    // Every entry is checked before the store is called, so a bad name late in the list leaves the
    // earlier ones unwritten too.
    for (const StatisticUpdate& update : request.statistics) {
        if (!IsStatisticName(update.name)) {
            return Invalid("statistics", "must hold names of letters, digits and _");
        }
        const auto kind = _content.FindStatistic(update.name);
        if (!kind) {
            return Invalid("statistics", "names " + update.name + ", which this title does not keep");
        }
        // The version comes from the content and not from the request, so a client can write to
        // the current season only.
        writes.push_back({.name = update.name,
                          .version = _content.StatisticVersion(update.name),
                          .value = update.value,
                          .aggregation = AggregationOf(*kind)});
    }
    // An empty list succeeds at once, without a look at the account.
    if (writes.empty()) {
        return Empty{};
    }
    const auto account = _store.AccountById(context.accountId);
    if (!account) {
        return MakeError(ErrorCode::NotFound, "The session's account is gone.");
    }
    const int64_t now = Now();
    // The content lookup is dereferenced without a test because the loop above refused any name it
    // could not find. `stored` is empty when there is no earlier value. The lambda borrows
    // `account` and `now` by reference, so it must not be kept beyond this call.
    const auto reachable = [&](const StatisticWrite& write, const std::optional<StoredStatistic>& stored) {
        return IsReachable(*_content.FindStatistic(write.name), write.value, stored, account->created, now,
                           _options.holdToPlay);
    };
    // A returned text names the refused statistic and goes into the message; an empty result means
    // that the batch was taken.
    if (const auto refused = _store.UpdateStatistics(context.accountId, writes, now, reachable)) {
        return Invalid("statistics", "holds a value of " + *refused + " that play cannot reach from the stored one");
    }
    return Empty{};
}

LeaderboardResult AccountHandler::Board(const std::string& name, std::optional<int32_t> version, int32_t start,
                                        int32_t count) {
    // Only a missing version means the current season: an explicit 0 is a version like any other
    // and stays 0.
    const int32_t season = version.value_or(_content.StatisticVersion(name));
    return {.entries = _store.Leaderboard(name, season, _content.BoardOrder(name), start, count), .version = season};
}

std::variant<LeaderboardResult, ServiceError> AccountHandler::GetLeaderboard(Context&,
                                                                             const GetLeaderboardRequest& request) {
    if (!IsStatisticName(request.statisticName)) {
        return Invalid("statisticName", "must be a name of letters, digits and _");
    }
    if (request.maxCount < 1 || request.maxCount > 100 || request.startPosition < 0) {
        return Invalid("maxCount", "must be 1 to 100, from a start position of 0 or more");
    }
    if (request.version && *request.version < 0) {
        return Invalid("version", "must be 0 or more");
    }
    return Board(request.statisticName, request.version, request.startPosition, request.maxCount);
}

std::variant<LeaderboardResult, ServiceError> AccountHandler::GetLeaderboardAroundPlayer(
    Context& context, const GetLeaderboardAroundPlayerRequest& request) {
    if (!IsStatisticName(request.statisticName)) {
        return Invalid("statisticName", "must be a name of letters, digits and _");
    }
    if (request.maxCount < 1 || request.maxCount > 100) {
        return Invalid("maxCount", "must be 1 to 100");
    }
    if (request.version && *request.version < 0) {
        return Invalid("version", "must be 0 or more");
    }
    // The season is settled once and passed on, so that the position and up to two page reads all
    // speak of the same board.
    const int32_t season = request.version.value_or(_content.StatisticVersion(request.statisticName));
    const Aggregation order = _content.BoardOrder(request.statisticName);
    const auto position = _store.LeaderboardPosition(request.statisticName, season, order, context.accountId);
    // A player who is not on this board gets its top instead of an error.
    if (!position) {
        return Board(request.statisticName, season, 0, request.maxCount);
    }
    // Centred on the player, moved back at the end of the board so that the page stays full: a page cut short by the
    // end tells how far, where counting the board would read all of it.
    const int32_t start = std::max(0, *position - request.maxCount / 2);
    LeaderboardResult page = Board(request.statisticName, season, start, request.maxCount);
    const auto shortBy = request.maxCount - static_cast<int32_t>(page.entries.size());
    // From start 0 a short page is the whole board, with nothing before it to fill the gap.
    if (start == 0 || shortBy == 0) {
        return page;
    }
    // On a board of 20 entries, position 18 with a count of 10 first starts at 13 and gets 7
    // entries. It is 3 short, so the second read starts at 10 and returns a full page that still
    // holds the player.
    return Board(request.statisticName, season, std::max(0, start - shortBy), request.maxCount);
}

}  // namespace zentrox::services
