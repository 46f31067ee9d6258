#pragma once

#include "input/ai/input_ai.h"

namespace zentrox {

/// The input of a creature that a local player steers.
// TODO(input): the answers from pad, keyboard and mouse.
class InputPlayer : public InputAi {
public:
    int playerId() const { return _playerId; }
    void SetPlayerId(int playerId) { _playerId = playerId; }
    /// The next search for a target looks from the body instead of from the camera.
    bool changeLockOn() const { return _changeLockOn; }
    void SetChangeLockOn(bool change) { _changeLockOn = change; }

private:
    int _playerId = 0;
    bool _changeLockOn = false;
};

}  // namespace zentrox
