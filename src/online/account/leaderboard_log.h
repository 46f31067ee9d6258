#pragma once

#include <optional>
#include <string>
#include <vector>

#include "creatures/creature_type.h"
#include "engine/assets/asset.h"
#include "framework/singletons/singleton_scriptable_object_ab.h"
#include "gadgets/gadget_type.h"
#include "online/account/account_records.h"

namespace zentrox {

/// A leaderboard shipped with the game, read as pages like one from the service.
class LeaderboardLog : public DataAsset {
public:
    /// One creature of a stored row's party, by the names of its kinds.
    struct CUnit {
        CUnit() = default;
        explicit CUnit(const PartyData::Unit& unit);
        PartyData::Unit ToUnit() const;
        void ListFields(FieldList& fields);

        eCreatureType creature = eCreatureType::Zwi;
        eGadgetType gadgetR = eGadgetType::None;
        eGadgetType gadgetL = eGadgetType::None;
        int color = 0;
    };

    /// A stored row's party.
    struct CPartyData {
        CPartyData() = default;
        /// No party, or one without units, leaves the units unset.
        explicit CPartyData(const std::optional<PartyData>& party);
        PartyData ToPartyData() const;
        void ListFields(FieldList& fields);

        std::optional<std::vector<CUnit>> _units;
    };

    struct CLeaderBoardScore {
        CLeaderBoardScore() = default;
        explicit CLeaderBoardScore(const LeaderBoardScore& score);
        /// `Mine` when the row is the logged-in player's. A row whose party has no units has no party.
        LeaderBoardScore ToScore() const;
        void ListFields(FieldList& fields);

        std::string Name;
        int Score = 0;
        int Position = 0;
        std::string Id;
        CPartyData _voskData;
    };

    /// Up to `count` rows from `position`; a window that would run past the end ends with the last row.
    std::vector<LeaderBoardScore> GetScores(int position, int count) const;
    /// Up to `count` rows with the logged-in player's in their middle, or the top rows when the player has none.
    std::vector<LeaderBoardScore> GetScoresAround(int count) const;

    std::string _leaderboardName;
    int _maxCount = 0;
    std::vector<CLeaderBoardScore> _scores;

protected:
    void ListFields(FieldList& fields) override;
};

/// The leaderboards that come with the game, by their names.
class LeaderboardLogDictionary : public SingletonScriptableObjectAB<LeaderboardLogDictionary> {
public:
    static constexpr const char* kBundle = "leaderboardlogdictionary";

    /// None when no board has that name.
    std::optional<std::vector<LeaderBoardScore>> GetLeaderBoardScores(const std::string& name, int position,
                                                                      int count) const;
    std::optional<std::vector<LeaderBoardScore>> GetLeaderBoardScoresAround(const std::string& name, int count) const;

    std::vector<AssetRef<LeaderboardLog>> _leaderboardLogs;

protected:
    void ListFields(FieldList& fields) override { fields.Add("_leaderboardLogs", _leaderboardLogs); }

private:
    const LeaderboardLog* Find(const std::string& name) const;
};

}  // namespace zentrox
