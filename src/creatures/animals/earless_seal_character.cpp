/*
 * Turns a seal's movement values and state changes into animator parameters, and switches its
 * rigid body between land and water settings. Other code sets the public values and calls the
 * actions; OnStep then passes the values on at each physics step, choosing the walking or the
 * swimming set by isSwimming. SwimStart and SwimEnd are a pair, and each changes the animator, the
 * flag and the body together.
 */
#include "creatures/animals/earless_seal_character.h"

#include "engine/animation/animator.h"
#include "engine/physics/rigid_body.h"

namespace zentrox {
namespace {

constexpr float kSwimmingAngularDrag = 10;
constexpr float kWalkingAngularDrag = 0.1f;

}  // namespace

REGISTER_COMPONENT(EarlessSealCharacter);

void EarlessSealCharacter::ListFields(FieldList& fields) {
    fields.Add("forwardSpeed", forwardSpeed);
    fields.Add("turnSpeed", turnSpeed);
    fields.Add("isSwimming", isSwimming);
}

void EarlessSealCharacter::OnStart() {
    earlessSealAnimator = GetComponent<Animator>();
    earlessSealRigid = GetComponent<RigidBody>();
}

void EarlessSealCharacter::OnStep() {
    // After Death the animator keeps the last values it was given until Rebirth.
    if (!isLived || !earlessSealAnimator) {
        return;
    }
    Animator& animator = *earlessSealAnimator;
    if (!isSwimming) {
        animator.SetFloat("Forward", forwardSpeed);
        animator.SetFloat("Turn", turnSpeed);
        return;
    }
    animator.SetFloat("Forward", forwardAccerelation);
    animator.SetFloat("Turn", turnAccerelation);
    animator.SetFloat("UpDown", upDownAccerelation);
    animator.SetFloat("Roll", rollAccerelation);
    // Playback follows the size of the forward value, so -0.5 plays at half speed and 0 holds the
    // pose still.
    animator.SetSpeed(std::abs(forwardAccerelation));
}

void EarlessSealCharacter::Attack() {
    if (earlessSealAnimator) {
        earlessSealAnimator->SetTrigger("Attack");
    }
}

void EarlessSealCharacter::Hit() {
    if (earlessSealAnimator) {
        earlessSealAnimator->SetTrigger("Hit");
    }
}

void EarlessSealCharacter::Death() {
    if (earlessSealAnimator) {
        earlessSealAnimator->SetBool("IsLived", false);
    }
    isLived = false;
}

void EarlessSealCharacter::Rebirth() {
    if (earlessSealAnimator) {
        earlessSealAnimator->SetBool("IsLived", true);
    }
    isLived = true;
}

void EarlessSealCharacter::LieDown() {
    if (earlessSealAnimator) {
        // A lasting state that holds until WakeUp, unlike the one-shot triggers of Attack and Hit.
        earlessSealAnimator->SetBool("LieDown", true);
    }
}

void EarlessSealCharacter::WakeUp() {
    if (earlessSealAnimator) {
        earlessSealAnimator->SetBool("LieDown", false);
    }
}

// The animator moves no root here, so only the body's settings change.
void EarlessSealCharacter::SwimStart() {
    if (earlessSealAnimator) {
        earlessSealAnimator->SetBool("IsSwimming", true);
    }
    isSwimming = true;
    if (earlessSealRigid) {
        earlessSealRigid->SetUseGravity(false);
        // Lets the body pitch and roll freely in water.
        earlessSealRigid->SetFrozenAxes(FrozenAxes::None);
        earlessSealRigid->SetAngularDrag(kSwimmingAngularDrag);
    }
}

void EarlessSealCharacter::SwimEnd() {
    if (earlessSealAnimator) {
        earlessSealAnimator->SetBool("IsSwimming", false);
        // OnStep sets no speed on land, so a seal that left the water at speed 0 would otherwise
        // stay frozen in its pose.
        earlessSealAnimator->SetSpeed(1);
    }
    isSwimming = false;
    if (earlessSealRigid) {
        earlessSealRigid->SetUseGravity(true);
        earlessSealRigid->SetAngularDrag(kWalkingAngularDrag);
        // Set upright before rotation is frozen again, or the swimming tilt would be locked in.
        // The heading is reset with it.
        transform().SetRotation(Quaternion::identity);
        earlessSealRigid->SetFrozenAxes(FrozenAxes::Rotation);
    }
}

}  // namespace zentrox
