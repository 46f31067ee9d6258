#pragma once

#include "engine/scene/component.h"
#include "input/player/input_player.h"

namespace zentrox {

class CreatureBody;

/// Shows on a player's HUD which way the creature walks and turns.
// TODO(touch): the arrow and the turning circle.
class UIMoveDirection : public Component {
public:
    void SetCreatureBody(Ref<CreatureBody> /*body*/) {}
    void SetDirectionAnalog(Vector3 /*direction*/, float /*rotY*/, bool /*side*/) {}
    void SetJumpingDirection(eDIRECTION /*direction*/) {}
    void SetRotY(float /*rotY*/) {}
};

}  // namespace zentrox
