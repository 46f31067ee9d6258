/*
 * Detaches a shape from its parent at creation, then on each physics step places it by the
 * creature's pose.
 */
#include "gadgets/breakables/extrude_capsule.h"

#include "creatures/body/creature_body.h"
#include "framework/math/vector_extensions.h"

namespace zentrox {

REGISTER_COMPONENT(ExtrudeCapsule);

void ExtrudeCapsule::OnCreate() {
    if (const Ref<Transform> parent = transform().parent()) {
        _body = parent->GetComponent<CreatureBody>();
    }
    // Read before detaching, after which it would be the world position.
    _localPosition = transform().localPosition();
    transform().SetParent(nullptr);
}

void ExtrudeCapsule::OnStep() {
    constexpr float kGrowthExponent = 2.2f;
    // With no creature left to follow, the shape removes itself.
    if (!_body) {
        Destroy(object());
        return;
    }
    const Transform& creature = _body->transform();
    transform().SetPose(creature.PointToWorld(_localPosition), Quaternion::Look(XZVector(creature.forward())));
    // Grows faster than the creature: size 2 gives about 4.6.
    transform().SetLocalScale(Vector3::one * std::pow(_body->scaleSize(), kGrowthExponent));
}

}  // namespace zentrox
