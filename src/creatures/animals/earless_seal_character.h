#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Animator;
class RigidBody;

/// The animal rig of a ridden seal: it passes its walking or swimming inputs to its animator, and switches its body
/// between walking on the ground and floating in water.
class EarlessSealCharacter : public Component {
public:
    Ref<Animator> earlessSealAnimator;
    Ref<RigidBody> earlessSealRigid;
    float forwardSpeed = 0;  ///< walking
    float turnSpeed = 0;
    bool isSwimming = false;
    bool isLived = true;
    float forwardAccerelation = 0;  ///< swimming
    float turnAccerelation = 0;
    float upDownAccerelation = 0;
    float rollAccerelation = 0;

    void Attack();
    void Hit();
    void Death();
    void Rebirth();
    void LieDown();
    void WakeUp();
    void SwimStart();
    void SwimEnd();

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override;
};

}  // namespace zentrox
