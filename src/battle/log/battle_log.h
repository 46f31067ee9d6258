#pragma once

#include <array>
#include <string>
#include <vector>

#include "battle/team.h"
#include "creatures/creature_type.h"
#include "framework/save/date.h"
#include "gadgets/gadget_type.h"

namespace zentrox {

class FieldList;

/// One online versus match: who played what on each side, who won each round and, when ranked, the scores.
class BattleLog {
public:
    struct Player {
        void ListFields(FieldList& fields);

        std::string _name;
        eCreatureType _creature{};
        std::array<eGadgetType, 2> _gadgets{};  ///< left hand, then right
        int score = 0;                          ///< the rank score at the match; first player of a side only
    };

    struct Round {
        void ListFields(FieldList& fields);

        eTEAM_ID _winner = eTEAM_ID::UNDEF;
        float _time = 0;
        std::vector<float> _damage;
        std::vector<int> _down;
    };

    /// The side that won more rounds; `UNDEF` on a tie.
    eTEAM_ID winner() const;
    /// The first enemy's rank score, 0 without an enemy.
    int enemyScore() const { return _ememies.empty() ? 0 : _ememies.front().score; }

    /// Takes the players from the versus list, unless they are there already.
    void RecordPlayers();
    void RecordRound(eTEAM_ID winner);
    /// Adds rounds won by `team` until it has won the match.
    void DummyWin(eTEAM_ID team);

    void ListFields(FieldList& fields);
    bool operator==(const BattleLog&) const;

    Date _date;  ///< when it was decided; no date when it was given up
    std::vector<Player> _allies;
    std::vector<Player> _ememies;
    std::vector<Round> _rounds;
    int rankScoreAfter = -1;  ///< the local player's new rank score; -1 when not ranked
};

}  // namespace zentrox
