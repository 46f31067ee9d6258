#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// Places an arm's wrist so that the hand ends on the arm's target and points away from a pivot behind the shoulder.
/// The claw thus faces ahead at rest, and fans out as the target moves aside, which is what swings a weapon.
class WristAim : public Component {
public:
    /// After the arm controller has moved the target, and before the chain follows.
    static constexpr int kPriority = 5;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override { OnStep(); }
    void OnStep() override;

private:
    Ref<Transform> _target;  ///< has the same parent
    Vector3 _pivot;
    float _handLength = 1;
};

}  // namespace zentrox
