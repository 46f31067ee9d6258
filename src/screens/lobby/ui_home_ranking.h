#pragma once

#include "battle/campaign/stage_type.h"
#include "engine/scene/component.h"
#include "menus/home/ui_home.h"

namespace zentrox {

class UILeaderBoard;

/// The switch, beside the level selection, that opens the leaderboard of the endless level under the cursor: the
/// highest waves that players reached in that stage. The pad's left face button turns it too.
class UIHomeRanking : public Component {
public:
    /// A stage or level other than the one shown closes the board.
    void SetInfo(eStages stage, int level);
    void Switch();
    /// Moves the switch out of the level dialog's way while that is open.
    void SetSwitchDialogPosition(bool on);
    /// Fetches the board around the player anew.
    void Reflesh();
    bool isOpen() const;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override { LeaderboadFadeout(); }

private:
    void LeaderboadFadeout();

    Ref<UILeaderBoard> _leaderBoard;
    Ref<SceneObject> _childButton;
    UIHome::BackAction _backAction;  ///< while the board is open over the home menu
    eStages _stage = eStages::Invarid;
    int _level = -1;
    /// The switch's height while the level dialog is open, and otherwise.
    float _switchDialogY = -227.5f;
    float _switchY = -41.73624f;
};

}  // namespace zentrox
