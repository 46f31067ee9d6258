#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/enum.h"
#include "framework/save/unlock_info.h"
#include "online/account/party_data.h"

namespace zentrox {

class FieldList;

/// The keys of the title data; the service knows each by its name.
NAMED_ENUM(eTitleValue, int, VERSION, NETWORK_COOP, NETWORK_MATCH, RANK_PHOTON, LEADERBOARD_PLAYFAB,
           LEADER_RANK_PLAYFAB, REGULATION, DCHECK_PLATFROM, RANK_SEARCH_FILTER, API_WAIT, AD_REWARD_AMOUNT, NUM);

/// One rank season's results.
struct WinLose {
    void ListFields(FieldList& fields);

    int win = 0;
    int lose = 0;
    int version = 0;  ///< the season
};

/// Rank-match wins and losses per season, in the order the seasons came.
struct WinLoseLog {
    void AddWinLose(bool win, int version);
    int GetWinCount(int version) const;
    int GetBattleCount(int version) const;

    void ListFields(FieldList& fields);

    std::vector<WinLose> winlose;
};

/// One row of a leaderboard.
struct LeaderBoardScore {
    /// Stores a time in whole centiseconds.
    void SetSecTime(float sec);
    float fTime() const { return static_cast<float>(Score) / 100; }

    int Score = 0;
    std::string Name;
    int Position = 0;  ///< from 0
    bool Mine = false;
    std::string Id;
    std::optional<PartyData> _voskData;  ///< none on rows that come from the service
};

/// A rewarded-video placement as the service configures it.
struct AdInfo {
    std::optional<int> PlacementViewsRemaining;
    std::optional<double> PlacementViewsResetMinutes;
    std::optional<double> PlacementViewsResetMinutesSec;  ///< counted down here; -1 once it has run out
    std::string PlacementId;
    std::string RewardId;
};

/// The upgraded values of a unit bought from the shop, as its item carries them.
struct AccountUnitParam {
    void Set(const std::vector<int>& values, int version);
    /// Copies as many values as both hold.
    template <class Target>
    void Get(Target& target) const {
        for (size_t index = 0; index < target.size() && index < _params.size(); ++index) {
            target[index] = _params[index];
        }
    }

    void ListFields(FieldList& fields);

    std::vector<int> _params;
    int _ver = 0;
};

/// The unlock words that the account keeps as "UnlockData".
struct AccountSystemSave {
    /// Adds these words to an unlock record.
    void Get(UnlockInfo& unlocked) const;
    /// Adds an unlock record's words to these. True when any gained a bit.
    bool Set(const UnlockInfo& unlocked);

    void ListFields(FieldList& fields);

    int creature = 0;
    int gadget = 0;
    int gadget2 = 0;
};

/// The last time a rewarded video was shown, to the second, in local time.
struct DateData {
    static DateData Now();
    bool isValid() const { return year > 0; }
    /// The moment, read as local time.
    std::time_t GetDate() const;

    void ListFields(FieldList& fields);

    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

}  // namespace zentrox
