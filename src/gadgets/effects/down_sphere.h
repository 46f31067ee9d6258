#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// The sphere that clears room for a creature as it is stood up. Each time it is shown, it grows, stays and hides.
class DownSphere : public Component {
protected:
    void OnCreate() override { _scale = transform().localScale(); }
    void OnEnable() override;
    void OnStep() override;
    void OnLateFrame() override;

private:
    Routine Grow();

    Vector3 _scale;
    Vector3 _shownAt;  ///< where it keeps to while shown
};

}  // namespace zentrox
