#pragma once

#include "input/player/input_player.h"

namespace zentrox {

/// A player's input that other code sets, for measuring creatures.
class InputPlayerDummy : public InputPlayer {
public:
    Vector3 moveLocalInput() override { return _dummyLocalInput; }
    Vector3 torqueRatio() override;
    float legRotY() override { return torqueRatio().y; }
    bool isDash() override { return _isDash; }
    bool isJumping() override { return _isJumping; }
    Vector3 struggleCenterOfMass() override;

    Vector3 _dummyLocalInput;   ///< the way to walk, as if a stick were held so
    Vector3 _dummyTorqueInput;  ///< zero leaves the turn to the player's input
    bool _isDash = false;
    bool _isJumping = false;
};

}  // namespace zentrox
