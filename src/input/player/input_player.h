#pragma once

#include "input/ai/input_ai.h"

namespace zentrox {

/// Ways to walk, on the same bits as the d-pad's buttons.
FLAGS_ENUM(eDIRECTION, int, NONE = 0, UP_MASK = 1 << 20, RIGHT_MASK = 1 << 21, DOWN_MASK = 1 << 22,
           LEFT_MASK = 1 << 23);

/// The input of a creature that a local player steers.
// TODO(input): the answers from pad, keyboard and mouse.
class InputPlayer : public InputAi {
public:
    int playerId() const { return _playerId; }
    void SetPlayerId(int playerId) { _playerId = playerId; }
    /// The next search for a target looks from the body instead of from the camera.
    bool changeLockOn() const { return _changeLockOn; }
    void SetChangeLockOn(bool change) { _changeLockOn = change; }

    Vector3 moveLocalInput() { return {}; }
    float armRot() const { return 0; }
    eDIRECTION prevDashDirectionInput() const { return eDIRECTION::NONE; }
    bool hasStruggled() const { return false; }

private:
    int _playerId = 0;
    bool _changeLockOn = false;
};

}  // namespace zentrox
