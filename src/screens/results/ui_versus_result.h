#pragma once

#include "battle/team.h"
#include "engine/scene/actions.h"
#include "engine/scene/component.h"
#include "framework/pools/object_array.h"

namespace zentrox {

class BattleManager;
class Text;
class UIVersusResultElement;

/// Answers the end of a versus round: decides a time-up, counts the win, and goes on to the next round or back to the
/// selection. Its object is the panel of the fighters' figures, hidden until the scene shows it.
class UIVersusResult : public Component {
public:
    BoundEvent<> onTally;  ///< just before the panel is filled

    /// The panel on the screen now, or null while none is, for what must keep clear of it.
    static Ref<UIVersusResult> shown();

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    Routine OnStartRoutine() override;
    void OnFrame() override;

private:
    void Answer(BattleManager& battle);
    bool BeforeOnWin();
    void BeforeOnLose() { Decide(eTEAM_ID::P1, false); }
    void OnDraw();
    eTEAM_ID Timeup(BattleManager& battle);

    /// Tallies and records the round, and returns its winner.
    eTEAM_ID Decide(eTEAM_ID winner, bool timeup);
    /// Fills the panel. At a time-up without a winner, the side that has taken less damage wins.
    eTEAM_ID CalcResult(const BattleManager& battle, eTEAM_ID winner, bool timeup, int& memberCount);
    void SetWinTeam(eTEAM_ID team, int memberCount);
    void Dicision();
    void Finish();

    Ref<UIVersusResultElement> _element;
    Ref<Transform> _teamSeparate;
    std::array<Ref<Text>, 2> _winLose;  ///< by team
    Ref<Text> _count;
    float _countDown = 30;  ///< seconds for which an online match waits on the panel

    ObjectArray<UIVersusResultElement> _elements;
};

}  // namespace zentrox
