/*
 * Solves the leg by the law of cosines: the start pose supplies bone lengths and the knee angle,
 * and each step bends the knee from that pose, then turns the hip to aim the foot.
 */
#include "creatures/legs/leg_ik.h"

namespace zentrox {

REGISTER_COMPONENT(LegIk);

void LegIk::ListFields(FieldList& fields) {
    fields.Add("_target", _target);
    fields.Add("_joints", _joints);
    fields.Add("_kneeAxis", _kneeAxis);
}

void LegIk::OnStart() {
    const auto& [hip, knee, foot] = _joints;
    _defaultTArgetLocalPosition = _target->localPosition();
    _localRotation = {hip->localRotation(), knee->localRotation()};
    _length = {Distance(hip->position(), knee->position()), Distance(knee->position(), foot->position())};
    _defaultKneeAngle = Angle(hip->position() - knee->position(), foot->position() - knee->position());
}

float LegIk::GetLegLength() const {
    // Until OnStart has measured the bones their sum is 0, and the straight distance from hip to
    // foot is used.
    const float length = _length[0] + _length[1];
    return length > 0 ? length : Distance(_joints.front()->position(), _joints.back()->position());
}

void LegIk::OnStep() {
    constexpr float kShortOfStraight = 0.01f;

    const auto& [hip, knee, foot] = _joints;
    const auto [thigh, shin] = _length;
    if (thigh * shin == 0) {
        return;
    }
    const Vector3 reach = ClampMagnitude(_target->position() - hip->position(), thigh + shin - kShortOfStraight);
    // A target too near for any bend folds the leg flat.
    const float cosine = Clamp((Square(thigh) + Square(shin) - reach.sqrMagnitude()) / (2 * thigh * shin), -1, 1);

    // Starting from the stored rotations keeps bends from adding up. Bones of 3 and 4 with a reach
    // of 5 give a cosine of 0, a knee of 90 degrees.
    hip->SetLocalRotation(_localRotation[0]);
    knee->SetLocalRotation(_localRotation[1] *
                           Quaternion::AngleAxis(std::acos(cosine) * kRadToDeg - _defaultKneeAngle, _kneeAxis));
    // Reads the foot after the knee has bent, so it must come last.
    hip->SetRotation(Quaternion::FromTo(foot->position() - hip->position(), reach) * hip->rotation());
}

}  // namespace zentrox
