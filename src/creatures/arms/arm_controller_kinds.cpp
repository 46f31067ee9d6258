/*
 * Adapts ArmController to bodies that show their arms in other ways: one hides antlers while an
 * arm handles a gadget, the others turn the waist and palms on top of the base arm movement. The
 * OnStep overrides run the base step first and then pose the body from the arm ratios and punch
 * progress. AimWeaponPalm stores the last aim and palm rotation, which then stay fixed during a
 * right punch for TwistWaist and SwingWeaponPalm to work from.
 */
#include "creatures/arms/arm_controller_kinds.h"

#include "creatures/joints/physics_rotation_syncer_spine.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "framework/physics/layer_util.h"
#include "gadgets/gadget.h"
#include "input/ai/input_human_ai.h"

namespace zentrox {
namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;

}  // namespace

REGISTER_COMPONENT(ArmControllerDeer);
REGISTER_COMPONENT(ArmControllerWithAnimatorHuman);
REGISTER_COMPONENT(ArmControllerWithAnimatorKarate);

void ArmControllerDeer::ListFields(FieldList& fields) {
    ArmController::ListFields(fields);
    fields.Add("_antlers", _antlers);
}

void ArmControllerDeer::UpdateArmState(int index, bool& craw) {
    ArmController::UpdateArmState(index, craw);
    if (_antlers[index]) {
        // handledGadget() also counts a two-hand gadget on the other arm, so such a gadget hides
        // the antler on either side.
        _antlers[index]->SetEnabled(!armSettings(index).handledGadget());
    }
}

void ArmControllerWithAnimator::ListFields(FieldList& fields) {
    ArmController::ListFields(fields);
    fields.Add("_spine", _spine);
    fields.Add("_waistAngle", _waistAngle);
    fields.Add("_palms", _palms);
}

Routine ArmControllerWithAnimator::OnStartRoutine() {
    for (int index = 0; index < kArmCount; ++index) {
        if (_palms[index]) {
            // Taken before the base routine is awaited, while the palms are still unturned;
            // RestRotation builds on these values.
            _defaultPalmRot[index] = _palms[index]->localRotation();
        }
    }
    co_await ArmController::OnStartRoutine();
    _humanInput = input().As<InputHumanAi>();
}

void ArmControllerWithAnimator::ApplyWaist() const {
    constexpr int kWaistLink = 1;
    // The input's lean is added to the twist at half strength: with _waistAngle at 60, a spineRot
    // component of 1 enters as 30.
    _spine->SetTargetRotAdd(_waistRot * Quaternion::Euler(_humanInput->spineRot() * (_waistAngle / 2)), kWaistLink);
}

Quaternion ArmControllerWithAnimator::RestRotation(int index) const {
    // Built on the parent's present rotation, so the rest pose follows the arm, and turns that
    // start from it do not add up from step to step.
    return _palms[index]->parent()->rotation() * _defaultPalmRot[index];
}

void ArmControllerWithAnimatorHuman::OnStep() {
    ArmController::OnStep();
    if (hasWaist()) {
        TwistWaist();
    }
    if (_palms[kLeft]) {
        TurnGuardPalm();
    }
    if (_palms[kRight]) {
        armSettings(kRight).isPunching() ? SwingWeaponPalm() : AimWeaponPalm();
    }
}

void ArmControllerWithAnimatorHuman::TwistWaist() {
    constexpr float kGuardTwist = -0.5f;
    const auto progress = [this](int index) {
        return armSettings(index).isPunching() ? armSettings(index).punchingRatio : 0;
    };
    const bool isGuarding = input()->IsShoulderTrigger(kLeft);
    if (IsAnyArmPunching() || isGuarding) {
        // A right punch twists more the further right it was aimed: half out with x at 0.2 it
        // gives 0.5 * 0.7 = 0.35, and with x at -0.5 or below it gives nothing. A left punch
        // counts in full the other way. The guard twist applies only when the share is 0.
        const float share = progress(kRight) * Clamp01(_prevArmDirection.x + 0.5f) - progress(kLeft);
        _waistRot = Twist(share == 0 && isGuarding ? kGuardTwist : share);
    } else {
        // Each step covers only a fraction of the remaining twist equal to the step time, so the
        // waist straightens gradually.
        _waistRot = Slerp(_waistRot, Quaternion::identity, Time::kStepSeconds);
    }
    ApplyWaist();
}

void ArmControllerWithAnimatorHuman::TurnGuardPalm() const {
    constexpr float kGuardTurn = 0.7f;
    const Quaternion rest = RestRotation(kLeft);
    const Quaternion facing = Quaternion::FromTo(rest * Vector3::up, transform().forward()) * rest;
    _palms[kLeft]->SetRotation(input() && input()->IsShoulderTrigger(kLeft) ? Slerp(rest, facing, kGuardTurn) : rest);
}

/// The hand points ahead while the arm is centred, and outward and upward as the arm nears the edges of its box.
void ArmControllerWithAnimatorHuman::AimWeaponPalm() {
    constexpr float kLowestAim = -0.5f;
    // Maps the box ratio from 0..1 to -1..1, so the centre of the box becomes zero.
    _prevArmDirection = GetArmRatio(kRight) * 2 - Vector3::one;
    const float x = _prevArmDirection.x;
    const float y = std::max(_prevArmDirection.y, kLowestAim);
    // A centred arm gives (0, 0, 1), straight ahead. The last term holds the aim forward for low
    // or inward arms: x = -1, y = 0 gives z = 1 - 2 + 1 = 0, purely sideways, while x = 1 gives
    // -1.
    prevAimDirection = {x, y, 1 - 2 * std::hypot(x, y) + std::max({0.0f, -2 * y, -x})};

    const Vector3 aim = AimClearOfGround(transform().DirectionToWorld(prevAimDirection));
    const Quaternion rest = RestRotation(kRight);
    const Quaternion aimed = Quaternion::FromTo(rest * Vector3::back, aim) * rest;
    // Both directions are flattened onto the plane across the aim, so this correction rolls the
    // hand around the aim.
    const Quaternion roll =
        Quaternion::FromTo(ProjectOnPlane(aimed * Vector3::left, aim), ProjectOnPlane(transform().forward(), aim));
    _palms[kRight]->SetRotation(roll * aimed);
    // Kept relative to the parent, so a swing can start from this pose even after the arm has
    // moved.
    _prevPalmRot = _palms[kRight]->localRotation();
}

Vector3 ArmControllerWithAnimatorHuman::AimClearOfGround(Vector3 aim) const {
    constexpr float kLookAheadInRanges = 1.5f;
    const Ref<Gadget> gadget = GetGadget(kRight);
    if (!gadget) {
        return aim;
    }
    const float length = gadget->Range() * kLookAheadInRanges;
    const RayHit ground = Physics::Raycast(gadget->transform().position(), aim, length, Layer::MaskOf(Layer::kStage));
    if (!ground) {
        return aim;
    }
    // The nearer the ground, the larger the turn towards the body's forward: a hit at the full
    // length gives 0 degrees, at half of it 60, and at distance zero 90.
    const float degrees = std::acos(InverseLerp(0, length, ground.distance)) * kRadToDeg;
    return Quaternion::AngleAxis(degrees, Cross(aim, transform().forward())) * aim;
}

/// The hand sweeps from its aimed side across to the mirrored one as the punch extends.
void ArmControllerWithAnimatorHuman::SwingWeaponPalm() const {
    // Both ends are rebuilt from the stored aim, which this method leaves unchanged; the punch
    // ratio alone sets how far the hand has swept.
    const Quaternion from = _palms[kRight]->parent()->rotation() * _prevPalmRot;
    // An aim with x = 0.4 and y = 0.2 ends at (-0.4, -0.2, 1); the fixed z brings the sweep out in
    // front.
    const Vector3 across = transform().DirectionToWorld({-prevAimDirection.x, -prevAimDirection.y, 1});
    const Quaternion to = Quaternion::FromTo(from * Vector3::back, across) * from;
    _palms[kRight]->SetRotation(Slerp(from, to, armSettings(kRight).punchingRatio));
}

void ArmControllerWithAnimatorKarate::ListFields(FieldList& fields) {
    ArmControllerWithAnimator::ListFields(fields);
    fields.Add("kamateArm", kamateArm);
}

void ArmControllerWithAnimatorKarate::UpdateGuardState(int index) {
    // Replaces the base rule: the arm guards whenever it is not punching, whatever the trigger
    // does.
    GetArmPhysics(index)->SetGuarding(!armSettings(index).isPunching());
}

void ArmControllerWithAnimatorKarate::OnStep() {
    constexpr float kReturnPerSecond = 10;
    ArmController::OnStep();
    if (!hasWaist()) {
        return;
    }
    const bool leadsLeft = kamateArm == kLeft;
    // Only a punch of the arm that does not lead twists the waist fully, and at once. A punch of
    // the leading arm leaves the half-turned stance as it is.
    if (armSettings(leadsLeft ? kRight : kLeft).isPunching()) {
        _waistRot = Twist(1);
    } else {
        // Eases back by a share of the rest of the way: a step of 0.02 seconds would cover 10 *
        // 0.02 = 0.2 of it.
        _waistRot = Slerp(_waistRot, Twist(leadsLeft ? -0.5f : 0.5f), kReturnPerSecond * Time::kStepSeconds);
    }
    ApplyWaist();
}

}  // namespace zentrox
