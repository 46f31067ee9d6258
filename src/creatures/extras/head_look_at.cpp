/*
 * Turns a part toward the input's target position a little further in late frames, within a cone
 * about its rest pose; without an input on a parent it stays as it is.
 */
#include "creatures/extras/head_look_at.h"

#include "framework/math/math.h"
#include "input/input_base.h"

namespace zentrox {

REGISTER_COMPONENT(HeadLookAt);

void HeadLookAt::ListFields(FieldList& fields) {
    fields.Add("_aimDirection", _aimDirection);
    fields.Add("_angleOfFree", _angleOfFree);
}

void HeadLookAt::OnStart() {
    _defaultRotation = transform().localRotation();
    _inputBase = GetComponentInParent<InputBase>();
}

void HeadLookAt::OnLateFrame() {
    if (_inputBase) {
        Lookfor(_inputBase->targetPosition() - transform().position());
    }
}

void HeadLookAt::Lookfor(const Vector3& direction) {
    constexpr float kEasePerSecond = 10;

    const Ref<Transform> parent = transform().parent();
    // The rest pose follows the parent, and the limit is measured from it, so turns of earlier
    // frames don't add up.
    const Quaternion rest = (parent ? parent->rotation() : Quaternion::identity) * _defaultRotation;
    Quaternion turn = Quaternion::FromTo(rest * _aimDirection, direction);
    Math::LimitAngleRotation(turn, _angleOfFree, 1);
    transform().SetRotation(Slerp(transform().rotation(), turn * rest, Time::delta() * kEasePerSecond));
}

}  // namespace zentrox
