#pragma once

#include "battle/campaign/stage_type.h"
#include "engine/scene/component.h"

namespace zentrox {

/// The switch between a campaign stage's endless leaderboard and the level selection's other panels.
// TODO(online): the switch and its leaderboard. Until they come the level selection shows no leaderboard.
class UIHomeRanking : public Component {
public:
    void SetInfo(eStages /*stage*/, int /*level*/) { object().SetActive(false); }
    void SetSwitchDialogPosition(bool /*on*/) {}
};

}  // namespace zentrox
