#pragma once

#include "creatures/arms/physics_rotation_syncer_arm.h"

namespace zentrox {

/// An arm that stretches, up to twice its length, as it punches, while its links are simulated.
class PhysicsRotationSyncerArmDeer : public PhysicsRotationSyncerArm {
public:
    void Step() override;

protected:
    void OnCreate() override;

private:
    std::vector<Vector3> _anchors;  ///< of each joint in its parent link, at rest
    float _neckRatio = 0;
};

/// An arm that clubs with its claw closed and slashes with it open.
class PhysicsRotationSyncerArmMantis : public PhysicsRotationSyncerArm {
public:
    CommonEffets GetPunchEffect(Ref<Gadget> gad) const override;
    float GetDamageMultiply(Ref<Gadget> gad) override;

protected:
    void ListFields(FieldList& fields) override;

private:
    int _right = 0;
};

}  // namespace zentrox
