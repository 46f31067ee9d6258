/*
 * This shows a side's wins as a row of animated marks. `SetTeam` and enabling both lead to
 * `ReadWins`, which takes the count from the match and has `Reflesh` light the marks.
 */
#include "screens/battle/hud/ui_victory_counter.h"

#include "engine/animation/animator.h"
#include "framework/match/match_infos.h"

namespace zentrox {

REGISTER_COMPONENT(UIVictoryCounter);

void UIVictoryCounter::ListFields(FieldList& fields) { fields.Add("_victoryCountElement", _victoryCountElement); }

void UIVictoryCounter::SetTeam(eTEAM_ID team, bool force) {
    if (force || (team != eTEAM_ID::UNDEF && team != _teamId)) {
        _teamId = team;
        ReadWins();
    }
}

void UIVictoryCounter::ReadWins() {
    // A team set before creation is only stored; its wins are read once the component is enabled.
    if (isCreated() && _teamId != eTEAM_ID::UNDEF) {
        _winCount = MatchInfos::teamWinCount.at(ToInt(_teamId));
        Reflesh(_winCount);
        isReady = true;
    }
}

bool UIVictoryCounter::Reflesh(int wins) {
    if (!isCreated() || wins <= 0 || MatchInfos::matchCount() < 2) {
        return false;
    }
    _elements.SetActiveCount(MatchInfos::matchCount());
    for (int slot = 0; slot < std::min(wins, _elements.Count()); ++slot) {
        // The entry animation plays until the first read is complete, and the steady one after
        // that.
        _elements[slot]->Play(isReady ? "visible" : "victory");
    }
    return true;
}

void UIVictoryCounter::AddVictory() {
    // `Reflesh` first lights the new mark plainly, then its entry replaces that: with one win,
    // slots 0 and 1 are lit and slot 1 plays "victory". The bound covers a win beyond the last
    // mark.
    if (Reflesh(_winCount + 1) && _winCount < _elements.Count()) {
        _elements[_winCount]->Play("victory");
    }
}

}  // namespace zentrox
