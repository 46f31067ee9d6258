#include "creatures/arms/arm_chain_kinds.h"

#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/joint.h"

namespace zentrox {

REGISTER_COMPONENT(PhysicsRotationSyncerArmDeer);
REGISTER_COMPONENT(PhysicsRotationSyncerArmMantis);

void PhysicsRotationSyncerArmDeer::OnCreate() {
    PhysicsRotationSyncerArm::OnCreate();
    for (const Ref<Joint>& joint : _joints) {
        _anchors.push_back(joint ? joint->settings().connectedAnchor : Vector3::zero);
    }
}

void PhysicsRotationSyncerArmDeer::Step() {
    PhysicsRotationSyncerArm::Step();

    // Kinematic links stay where the game holds them, so moving their anchors would only leave the joints open, as
    // a corpse's neck that took up its reach again when it died left the antlers up to half a unit off it. The
    // stretch waits for the links to move again.
    if (isKinematic()) {
        return;
    }
    float stretch = 0;
    if (_body && !_body->isLoserCounting()) {
        stretch = std::max(0.0f, _body->isHyper() ? punchingRatio : punchingRatio / 2);
    }
    if (std::exchange(_neckRatio, stretch) == stretch) {
        return;
    }
    for (size_t link = 0; link + 1 < _joints.size(); ++link) {
        if (_joints[link]) {
            _joints[link]->Edit().connectedAnchor = _anchors[link] * (1 + Clamp01(stretch));
        }
    }
}

void PhysicsRotationSyncerArmMantis::ListFields(FieldList& fields) {
    PhysicsRotationSyncerArm::ListFields(fields);
    fields.Add("_right", _right);
}

CommonEffets PhysicsRotationSyncerArmMantis::GetPunchEffect(Ref<Gadget> /*gad*/) const {
    return _body->armController()->GetCrawClose(_right) ? CommonEffets::ConePunch : CommonEffets::ConeSlash;
}

float PhysicsRotationSyncerArmMantis::GetDamageMultiply(Ref<Gadget> gad) {
    constexpr float kClosedClawBonus = 1.3f;
    return std::sqrt(actionMultiply) * (GetPunchEffect(gad) == CommonEffets::ConePunch ? kClosedClawBonus : 1);
}

}  // namespace zentrox
