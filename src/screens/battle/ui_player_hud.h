#pragma once

#include "battle/team.h"
#include "engine/scene/component.h"

namespace zentrox {

class CreatureBody;

/// What one player sees over the fight. TODO(hud)
class UIPlayerHud : public Component {
public:
    void SetCameraIndex(int /*index*/) {}
    void SetTargetBody(Ref<CreatureBody> /*body*/) {}
    void Clear() {}
    void SetCanvasVisible(bool /*visible*/) {}

    bool isWinLoseShowed() const { return false; }
    void SetWinLose(eTEAM_ID /*winner*/) {}
    void AddVictory(eTEAM_ID /*winner*/) {}
    void SetKO(eTEAM_ID /*winner*/, bool /*ringOut*/) {}
    void SetTimeup(bool /*shown*/) {}
};

}  // namespace zentrox
