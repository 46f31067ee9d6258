/*
 * Records a versus match round by round and works out its winner from those rounds. The first
 * recorded round also captures both sides from the player list; the match winner is not stored but
 * counted anew on each request.
 */
#include "battle/log/battle_log.h"

#include "engine/core/fields.h"
#include "framework/match/player_infos.h"

namespace zentrox {

void BattleLog::Player::ListFields(FieldList& fields) {
    fields.Add("_name", _name);
    fields.Add("_creature", _creature);
    fields.Add("_gadgets", _gadgets);
    fields.Add("score", score);
}

void BattleLog::Round::ListFields(FieldList& fields) {
    fields.Add("_winner", _winner);
    fields.Add("_time", _time);
    fields.Add("_damage", _damage);
    fields.Add("_down", _down);
}

void BattleLog::ListFields(FieldList& fields) {
    fields.Add("_date", _date);
    fields.Add("_allies", _allies);
    fields.Add("_ememies", _ememies);
    fields.Add("_rounds", _rounds);
    fields.Add("rankScoreAfter", rankScoreAfter);
}

// Compares the JSON forms, so a field takes part only when ListFields names it.
bool BattleLog::operator==(const BattleLog& other) const { return ToJson(*this) == ToJson(other); }

eTEAM_ID BattleLog::winner() const {
    int won = 0;
    int lost = 0;
    for (const Round& round : _rounds) {
        // Rounds won by neither side count for nobody.
        won += round._winner == eTEAM_ID::P0;
        lost += round._winner == eTEAM_ID::P1;
    }
    if (won == lost) {
        return eTEAM_ID::UNDEF;
    }
    return won > lost ? eTEAM_ID::P0 : eTEAM_ID::P1;
}

void BattleLog::RecordPlayers() {
    if (!_allies.empty()) {
        return;
    }
    const int count = PlayerInfos::GetPlayerCount(eGameMode::Versus);
    for (int index = 0; index < count; ++index) {
        const PlayerInfo* info = PlayerInfos::GetPlayerInfo(index, eGameMode::Versus);
        if (!info) {
            continue;
        }
        Player player{._name = info->uniqueName,
                      ._creature = info->creatureType,
                      ._gadgets = {info->GetGadget(0), info->GetGadget(1)}};
        (info->teamId() == eTEAM_ID::P0 ? _allies : _ememies).push_back(std::move(player));
    }
}

void BattleLog::RecordRound(eTEAM_ID winner) {
    if (_rounds.empty()) {
        RecordPlayers();
    }
    _rounds.push_back({._winner = winner});
}

void BattleLog::DummyWin(eTEAM_ID team) {
    if (team != eTEAM_ID::P0 && team != eTEAM_ID::P1) {
        return;
    }
    // Each added round moves the balance by one: from one round lost and none won, two are added.
    // The check above matters because winner() names no side but P0 and P1, so the loop could
    // otherwise run forever.
    while (winner() != team) {
        _rounds.push_back({._winner = team});
    }
}

}  // namespace zentrox
