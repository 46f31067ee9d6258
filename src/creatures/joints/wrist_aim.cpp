/*
 * Sets the wrist back from the target along the line from the pivot: pivot 0, target z 5 and
 * length 1 give z 4.
 */
#include "creatures/joints/wrist_aim.h"

namespace zentrox {

REGISTER_COMPONENT(WristAim);

void WristAim::ListFields(FieldList& fields) {
    fields.Add("_target", _target);
    fields.Add("_pivot", _pivot);
    fields.Add("_handLength", _handLength);
}

void WristAim::OnStep() {
    const Vector3 target = _target->localPosition();
    const Vector3 aim = (target - _pivot).normalized();
    transform().SetLocalPose(target - aim * _handLength, Quaternion::Look(aim));
}

}  // namespace zentrox
