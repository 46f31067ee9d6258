#pragma once

#include "battle/team.h"
#include "engine/scene/component.h"
#include "framework/pools/object_array.h"

namespace zentrox {

class Animator;

/// One mark for each win that takes the match, lit for those that a side has. There are none until it has a win, nor in
/// a match of one.
class UIVictoryCounter : public Component {
public:
    /// Unless forced, it ignores the present team and `UNDEF`.
    void SetTeam(eTEAM_ID team, bool force);
    /// Lights the mark after the wins that the side had when it was last read.
    void AddVictory();

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override { _elements = ObjectArray(_victoryCountElement); }
    void OnEnable() override { ReadWins(); }

private:
    void ReadWins();
    /// False when there is nothing to show.
    bool Reflesh(int wins);

    Ref<Animator> _victoryCountElement;

    ObjectArray<Animator> _elements;
    eTEAM_ID _teamId = eTEAM_ID::UNDEF;
    int _winCount = 0;
    bool isReady = false;  ///< the marks have made their entry
};

}  // namespace zentrox
