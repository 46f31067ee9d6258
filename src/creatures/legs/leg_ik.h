#pragma once

#include <array>

#include "engine/scene/component.h"

namespace zentrox {

/// Bends a leg of two bones at the knee so that its foot reaches a target, in every physics step.
class LegIk : public Component {
public:
    float GetLegLength() const;
    /// Moves the target to that multiple of where it started.
    void SetLengthRatio(float ratio) { _target->SetLocalPosition(_defaultTArgetLocalPosition * ratio); }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override;

private:
    Ref<Transform> _target;
    std::array<Ref<Transform>, 3> _joints;  ///< hip, knee and foot
    Vector3 _kneeAxis = Vector3::forward;   ///< in the knee's frame

    std::array<float, 2> _length{};  ///< this and the rest are as at the start
    std::array<Quaternion, 2> _localRotation;
    float _defaultKneeAngle = 0;  ///< degrees
    Vector3 _defaultTArgetLocalPosition;
};

}  // namespace zentrox
