#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class InputBase;

/// A part that turns toward where its creature aims.
class HeadLookAt : public Component {
public:
    /// One frame of turning toward a direction in the world.
    void Lookfor(const Vector3& direction);

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

    Quaternion _defaultRotation;

private:
    Vector3 _aimDirection = Vector3::forward;  ///< the part's own axis that should point there
    float _angleOfFree = 0;                    ///< degrees
    Ref<InputBase> _inputBase;
};

}  // namespace zentrox
