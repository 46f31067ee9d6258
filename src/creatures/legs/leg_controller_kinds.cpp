/*
 * Both kinds let LegController do its part first and then change the foot targets. The swimmer
 * limits the job to its front legs and, in JobCache, moves the rear targets itself. The legs with
 * arms turn targets that already have a position, in OnStep.
 */
#include "creatures/legs/leg_controller_kinds.h"

#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"

namespace zentrox {

REGISTER_COMPONENT(LegControllerSwimer);
REGISTER_COMPONENT(LegControllerWithArm);

void LegControllerSwimer::ListFields(FieldList& fields) {
    LegController::ListFields(fields);
    fields.Add("_swimLegCount", _swimLegCount);
    fields.Add("_swimSpeed", _swimSpeed);
}

void LegControllerSwimer::JobCache(float widthRatio, const Vector3& stanceOffset) {
    constexpr float kLeastUprightness = 0.7f;

    LegController::JobCache(widthRatio, stanceOffset);
    // For an up vector of length 1, the limit of 0.7 is a tilt of about 46 degrees. Tilted
    // further, the creature keeps what the base class set up.
    if (!_bodyController || _bodyController->canWalkOnGround() || _cachedUp.y <= kLeastUprightness) {
        return;
    }
    _job.update.updateLegCount = walkingLegCount();
    for (const int side : {0, 1}) {
        for (int index = walkingLegCount(); index < legCount(); ++index) {
            Paddle(side, index);
        }
    }
}

/// Neighbouring paddles beat against each other, held wider and swung further than in walking.
void LegControllerSwimer::Paddle(int side, int index) {
    constexpr float kStretch = 1.5f;

    const LegControllerJob::UpdateCache& gait = _job.update;
    const Vector3 legOffset = _job.param._legOffset[index];
    Vector3 center = _job.GetCenterPosS(index, side, gait.modpos, gait.wideratio, gait.upRatio[side]);
    // A paddle's offset is mirrored, where a foot's is drawn in with the stance.
    center.x += legOffset.x * ((side == 0 ? 1.0f : -1.0f) - gait.wideratio);

    const float stroke = _job.param._legTargetMoveRaidus * RadiusRatio(index) * gait._radiusHeightRatio * kStretch;
    // A full beat takes 2 / _swimSpeed seconds, so half a second at 4. The sign depends on the
    // index alone, so the left and right paddles of a pair move together.
    const float beat = std::sin(Time::now() * kPi * _swimSpeed) * (index % 2 == 1 ? 1.0f : -1.0f);
    GetTarget(side, index)->SetLocalPosition({center.x * kStretch, center.y + stroke * beat, center.z});
}

void LegControllerWithArm::ListFields(FieldList& fields) {
    LegController::ListFields(fields);
    fields.Add("_width", _width);
}

void LegControllerWithArm::OnStep() {
    LegController::OnStep();
    if (!_armController) {
        return;
    }
    for (const int side : {0, 1}) {
        const float wanted = _armController->GetArmRatio(side).x - 0.5f;
        const float reached = _armController->GetCurrentBodyPosRatio(side).x - 0.5f;
        // A ratio of 0.5 is the middle, and the arm's outermost value counts, wanted or reached. A
        // left arm at 0.3 and 0.4 gives min(0, -0.2, -0.1) = -0.2, about -5 degrees at a width of
        // 4. Reaching inward gives 0.
        const float outward = side == 0 ? std::min({0.0f, wanted, reached}) : std::max({0.0f, wanted, reached});
        const Quaternion swing = Quaternion::AngleAxis(outward * 2 * _width * kPi, Vector3::up);
        for (const Leg& leg : _legs[side]) {
            leg.target->SetLocalPosition(swing * leg.target->localPosition());
        }
    }
}

}  // namespace zentrox
