#pragma once

#include <vector>

#include "engine/core/math/quaternion.h"

namespace zentrox {

/// The jolts that hits give a view, and the tremble of a creature that is being worn down.
class CameraShake {
public:
    static constexpr float SHAKE_TIME = 0.3f;  ///< seconds
    /// A hit turns the view as if it had moved a point that lies this far ahead.
    static constexpr float SHAKE_LENGTH = 20;

    void Add(Vector3 direction);
    /// `rotation` with this frame's jolts. `zoom` is the field of view as a share of the usual one.
    Quaternion GetShakeDirection(Quaternion rotation, float zoom);
    /// This frame's turn in the camera's own frame. It grows for as long as `isTrembling` holds.
    Quaternion Tremble(bool isTrembling);

private:
    struct ShakeInfo {
        Vector3 direction;
        float time;
    };

    void DropFinished();

    std::vector<ShakeInfo> shakeInfo;  ///< oldest first
    float _shakeAngle = 0;             ///< degrees
};

}  // namespace zentrox
