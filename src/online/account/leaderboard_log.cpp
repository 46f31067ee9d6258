/*
 * Converts leaderboard rows between the form the game shows and a stored form with typed creature
 * and gadget fields, and cuts pages out of stored boards. A request enters at the dictionary,
 * which finds a board by name and asks it for a page; the page is then built row by row through
 * `ToScore`, which rebuilds the party unit by unit. The converting constructors go the opposite
 * way, and the field lists name what an asset holds.
 */
#include "online/account/leaderboard_log.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "online/account/playfab_account.h"

namespace zentrox {

LeaderboardLog::CUnit::CUnit(const PartyData::Unit& unit)
    : creature(static_cast<eCreatureType>(unit.creature)),
      gadgetR(static_cast<eGadgetType>(unit.gadgetR)),
      gadgetL(static_cast<eGadgetType>(unit.gadgetL)),
      color(unit.color) {}

PartyData::Unit LeaderboardLog::CUnit::ToUnit() const {
    PartyData::Unit unit;
    // `Set` takes the left gadget before the right, the reverse of the field order here. Both are
    // plain bytes, so swapping them would compile and exchange the hands.
    unit.Set(static_cast<std::uint8_t>(creature), static_cast<std::uint8_t>(gadgetL),
             static_cast<std::uint8_t>(gadgetR), static_cast<std::uint8_t>(color));
    return unit;
}

void LeaderboardLog::CUnit::ListFields(FieldList& fields) {
    fields.Add("creature", creature);
    fields.Add("gadgetR", gadgetR);
    fields.Add("gadgetL", gadgetL);
    fields.Add("color", color);
}

LeaderboardLog::CPartyData::CPartyData(const std::optional<PartyData>& party) {
    if (!party || party->_units.empty()) {
        return;
    }
    // Sets the optional to an empty list first, as the loop below dereferences it.
    _units.emplace();
    for (const PartyData::Unit& unit : party->_units) {
        _units->emplace_back(unit);
    }
}

PartyData LeaderboardLog::CPartyData::ToPartyData() const {
    PartyData party;
    if (_units) {
        for (const CUnit& unit : *_units) {
            party._units.push_back(unit.ToUnit());
        }
    }
    return party;
}

void LeaderboardLog::CPartyData::ListFields(FieldList& fields) { fields.Add("_units", _units); }

LeaderboardLog::CLeaderBoardScore::CLeaderBoardScore(const LeaderBoardScore& score)
    : Name(score.Name), Score(score.Score), Position(score.Position), Id(score.Id), _voskData(score._voskData) {}

LeaderBoardScore LeaderboardLog::CLeaderBoardScore::ToScore() const {
    // `Mine` is worked out against the id logged in at the time of the call, so a page kept across
    // a login holds the old marks.
    LeaderBoardScore score{
        .Score = Score, .Name = Name, .Position = Position, .Mine = Id == PlayfabAccount::playfabId, .Id = Id};
    // A party without units would show no icons either.
    if (_voskData._units && !_voskData._units->empty()) {
        score._voskData = _voskData.ToPartyData();
    }
    return score;
}

void LeaderboardLog::CLeaderBoardScore::ListFields(FieldList& fields) {
    fields.Add("Name", Name);
    fields.Add("Score", Score);
    fields.Add("Position", Position);
    fields.Add("Id", Id);
    fields.Add("_voskData", _voskData);
}

void LeaderboardLog::ListFields(FieldList& fields) {
    fields.Add("_leaderboardName", _leaderboardName);
    fields.Add("_maxCount", _maxCount);
    fields.Add("_scores", _scores);
}

std::vector<LeaderBoardScore> LeaderboardLog::GetScores(int position, int count) const {
    // Clamped both ways: a board shorter than the page starts at its top, and a page never starts past the end.
    const int size = static_cast<int>(_scores.size());
    // The count goes first because the bound for the position depends on it: with count at most
    // size, `size - count` cannot fall below zero, as `std::clamp` needs. With 10 rows, position 8
    // and count 5 give position 5, so rows 5 to 9.
    count = std::clamp(count, 0, size);
    position = std::clamp(position, 0, size - count);
    std::vector<LeaderBoardScore> page;
    for (int index = position; index < position + count; ++index) {
        page.push_back(_scores[index].ToScore());
    }
    return page;
}

std::vector<LeaderBoardScore> LeaderboardLog::GetScoresAround(int count) const {
    const auto mine = std::ranges::find(_scores, PlayfabAccount::playfabId, &CLeaderBoardScore::Id);
    // Without a login the id is empty, and a stored row with an empty id must not pass for the
    // player's.
    if (PlayfabAccount::playfabId.empty() || mine == _scores.end()) {
        return GetScores(0, count);
    }
    const int index = static_cast<int>(mine - _scores.begin());
    // Puts `(count - 1) / 2` rows ahead of the player's: for index 7 and count 5 the page starts
    // at 5, and for count 4 at 6. Index 1 with count 5 gives -1, which `GetScores` raises to 0.
    return GetScores(index - (count - 1) / 2, count);
}

// Skips empty references; of two boards with the same name the first in the list wins.
const LeaderboardLog* LeaderboardLogDictionary::Find(const std::string& name) const {
    for (const AssetRef<LeaderboardLog>& log : _leaderboardLogs) {
        if (log && log->_leaderboardName == name) {
            return log.get();
        }
    }
    return nullptr;
}

std::optional<std::vector<LeaderBoardScore>> LeaderboardLogDictionary::GetLeaderBoardScores(const std::string& name,
                                                                                            int position,
                                                                                            int count) const {
    const LeaderboardLog* log = Find(name);
    // An unset result means no such board, while a board without rows gives an empty page.
    return log ? std::optional(log->GetScores(position, count)) : std::nullopt;
}

std::optional<std::vector<LeaderBoardScore>> LeaderboardLogDictionary::GetLeaderBoardScoresAround(
    const std::string& name, int count) const {
    const LeaderboardLog* log = Find(name);
    return log ? std::optional(log->GetScoresAround(count)) : std::nullopt;
}

}  // namespace zentrox
