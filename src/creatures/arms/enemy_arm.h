#pragma once

#include "engine/core/ref.h"

namespace zentrox {

class Gadget;
class PhysicsRotationSyncerArm;
class RigidBody;

/// An enemy's arm whose gadget has been hooked. For as long as it keeps that gadget, it is kept from recovering.
struct EnemyArm {
    /// Takes on the arm that holds `target`, if that belongs to a gadget.
    void Check(Ref<RigidBody> target);
    /// To be called in every physics step. Returns whether the drain is still on.
    bool Step();
    void Clear() { *this = {}; }
    bool enemyIsInSkill() const;

    Ref<PhysicsRotationSyncerArm> enemyArm;
    Ref<Gadget> enemyGadget;
};

}  // namespace zentrox
