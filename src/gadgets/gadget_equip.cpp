/*
 * Takes a gadget from lying loose to being held. Claws claim it through triggers or a reservation,
 * CanEquip says whether a claw may have it, and Equip parents it and moves it into place. The
 * joint code then ties it to the hand, and FollowArmWithLimits bends the wrist limits to the arm's
 * guard and punch. OnGetParent sets and clears _parentArm and _input. The claim itself is the
 * claw's hitGadget, which a gadget withdraws after a wait only if it still names that gadget.
 */
#include "battle/battle_manager.h"
#include "battle/effects/effects_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "framework/math/math.h"
#include "framework/physics/layer_util.h"
#include "framework/util/object_extensions.h"
#include "gadgets/breakables/kinematic_till_collide.h"
#include "gadgets/gadget.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

constexpr float removeWaitTime = 0.5f;  ///< seconds for which a claw keeps its claim on a gadget

/// The limits of a wrist, in degrees outwards from its middle.
struct WristLimits {
    float back = 0;  ///< the side that a punch closes, which flings the gadget forward
    float front = 0;
};

/// A guard locks the wrist leaning back, and a punch pins it forward. At rest the gadget may droop the more, the
/// further the arm is held to one side.
WristLimits FollowArm(const PhysicsRotationSyncerArm& arm, WristLimits full, float front) {
    constexpr float kGuardLean = 40;  ///< degrees
    constexpr float kStepsToDroop = 30;
    // Capped below 1 so that the limits never quite meet. With a full back of 60 and no droop, a
    // full guard gives 40.2 back and -39.6 front, which leaves 0.6 degrees of play.
    const float guard = std::min(0.99f, arm.guardingRatio);
    const float lean = std::min(full.back, kGuardLean);
    const float back = Lerp(full.back, lean, guard);
    if (arm.isPunching()) {
        // A negative back limit lies on the front side. With a full front of 30, a complete punch
        // moves it to 1 - 15 = -14, so the wrist stays between 14 and 30 degrees forward. A front
        // of 2 or less gives 0.
        return {Lerp(back, std::min(1 - full.front / 2, 0.0f), arm.punchingRatio), full.front};
    }

    // An arm in the middle, at 0.5, allows no droop. At 0.75 it is half of the full front, and at
    // 0 or 1 all of it.
    const float droop = 2 * std::abs(arm.armPosRatio.x - 0.5f) * full.front;
    return {back, Lerp(Math::Smooth(front, droop, std::max(0.1f, full.front / kStepsToDroop)), -lean, guard)};
}

}  // namespace

Ref<ArmController> Gadget::armController() const {
    const Ref<CreatureBody> holder = _parentArm ? _parentArm->crearureBody() : nullptr;
    return holder ? holder->armController() : nullptr;
}

bool Gadget::isGuardig() const { return _parentArm && _parentArm->isGuarding(); }

bool Gadget::isPunching() const { return _parentArm && _parentArm->PunchingAttack; }

void Gadget::OnTriggerBegin(Collider& other) {
    if (HasFlag(eGadgetFlags::CantPickup) || isEquiped()) {
        return;
    }
    const Ref<AttackSensorScissor> claw = other.GetComponentInParent<AttackSensorScissor>();
    // While the gadget flies, claws of the team that threw it cannot claim it.
    const bool isThrower = isThrowing() && LayerUtil::GetTeam(other.object().layer()) == teamId();
    // The qualified name is needed because the member HasFlag hides the free function. The claw's
    // flags come from the gadget it was given in OnGetParent, so a claw with a fixed gadget claims
    // no other.
    if (claw && !zentrox::HasFlag(claw->gadgetFlags, eGadgetFlags::CantPickup) && !isThrower) {
        claw->hitGadget = this;
    }
}

void Gadget::OnTriggerEnd(Collider& other) {
    const Ref<AttackSensorScissor> claw = other.GetComponentInParent<AttackSensorScissor>();
    if (!HasFlag(eGadgetFlags::CantPickup) && claw && claw->hitGadget == this && object().activeInHierarchy()) {
        StartRoutine(RemoveHitGadget(claw));
    }
}

Routine Gadget::RemoveHitGadget(Ref<AttackSensorScissor> claw) {
    co_await Seconds(removeWaitTime);
    // Checked again after the wait, because by then the claw may be gone or have claimed another
    // gadget.
    if (claw && claw->hitGadget == this) {
        claw->hitGadget = nullptr;
    }
}

void Gadget::ReservePickup(Ref<AttackSensorScissor> claw) { StartRoutine(ReserveWait(claw)); }

Routine Gadget::ReserveWait(Ref<AttackSensorScissor> claw) {
    _reserveScissor = claw;
    claw->hitGadget = this;
    // The reservation lasts as long as this wait. If another claw reserves meanwhile, the test
    // below keeps the older routine from clearing the newer claim.
    co_await RemoveHitGadget(claw);
    if (_reserveScissor == claw) {
        _reserveScissor = nullptr;
    }
}

bool Gadget::CanEquip(Ref<AttackSensorScissor> claw) const {
    constexpr float kSecondsAfterDrop = 1;
    if (isEquiped()) {
        return false;
    }
    if (_reserveScissor) {
        // A reservation goes before the tests below, so its claw may take the gadget even if it is
        // not idle or was dropped a moment ago, and other claws are refused.
        return claw == _reserveScissor;
    }
    // The wait must be exceeded: a gadget dropped at second 10 is still refused at 11.
    if (state() != eSTATE::Idle || Time::now() <= _purgedTime + kSecondsAfterDrop) {
        return false;
    }
    if (HasFlag(eGadgetFlags::FixedOwner) && _fixedOwner) {
        // The fixed owner is let through before CantPickup is looked at, so that flag keeps out
        // only the others.
        return claw == _fixedOwner;
    }
    return !HasFlag(eGadgetFlags::CantPickup);
}

bool Gadget::Parry() {
    if (!_parentArm) {
        return false;
    }
    // True means that the arm cannot pay, and nothing is charged then. With a ratio of 0.3,
    // stamina of 0.3 gives true and 0.31 pays. A gadget with CantDrop pays in either case.
    if (_parentArm->stamina() <= parryRatio() && !HasFlag(eGadgetFlags::CantDrop)) {
        return true;
    }
    StaminaDamage(parryRatio());
    return false;
}

void Gadget::SetRight(int right, bool reverse) {
    _right = right;
    const int side = right ^ static_cast<int>(reverse);
    // The model is mirrored only when the side changes, since negating x a second time would put
    // it back. Right 1 with reverse gives side 0.
    if (std::exchange(_handOfs, side) != side && transform().childCount() > 0) {
        Transform& model = transform().child(0);
        model.SetLocalPosition(Scale(model.localPosition(), {-1, 1, 1}));
    }
}

void Gadget::Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) {
    EffectsManager::CommonSoundEffect(CommonSound::Pickup, parent->position(), team);
    // The state is set before the move because LerpPosition gives up as soon as the gadget is not
    // equipped.
    SetState(eSTATE::Equiped);
    Destroy(_kinematicTillCollide);
    transform().SetParent(parent);
    _teamId.Set(team);
    // Must come before MoveToEquipPos, which reads the pose worked out here.
    CalcEquipPos(parent, handType);
    MoveToEquipPos(lerp);

    // The loose body is forgotten as it is released, so HandleCollision no longer finds one to
    // wake.
    if (const Ref<RigidBody> loose = std::exchange(_purgedRigidBody, nullptr)) {
        loose->SetKinematic(false);
    }
}

bool Gadget::IsGripReversed(eHandType handType) const {
    const eHandType preferred = gadgetParam()._preferredHand;
    return handType != eHandType::Any && preferred != eHandType::Any && handType != preferred;
}

void Gadget::CalcEquipPos(Ref<Transform> /*parent*/, eHandType handType) {
    _equipLocalPos = Vector3::zero;
    _equipLocalRot = IsGripReversed(handType) ? Quaternion::Euler(180, 0, 0) : Quaternion::identity;
}

void Gadget::MoveToEquipPos(bool lerp) {
    if (lerp) {
        StartLerpPosition(transform());
        return;
    }
    transform().SetLocalPose(_equipLocalPos, _equipLocalRot);
    OnFinishedLerp();
}

void Gadget::StartLerpPosition(Ref<Transform> node) {
    // An older glide is stopped without success, so that OnFinishedLerp does not run for a move
    // that was replaced.
    StopLerpPosition(false);
    _lerpPosition = StartRoutine(LerpPosition(node));
}

void Gadget::StopLerpPosition(bool success) {
    if (!_lerpPosition) {
        return;
    }
    if (success) {
        // Success only runs the finishing step; this method does not itself bring the node to its
        // final pose.
        OnFinishedLerp();
    }
    _lerpPosition.Stop();
    SetFlash(0);
}

Routine Gadget::LerpPosition(Ref<Transform> node) {
    constexpr float kGlideSeconds = 0.5f;
    const Vector3 startPosition = node->localPosition();
    const Quaternion startRotation = node->localRotation();
    SetFlash(1, Color::white);

    float progress = 0;
    while (progress < 1) {
        co_await NextFrame{};
        if (!isEquiped()) {
            SetFlash(0);
            co_return;
        }
        // The clamp makes the last step land exactly on the equip pose. A frame of 0.1 seconds
        // adds 0.2, so five such frames finish the glide.
        progress = Clamp01(progress + Time::delta() / kGlideSeconds);
        node->SetLocalPose(Lerp(startPosition, _equipLocalPos, progress),
                           Slerp(startRotation, _equipLocalRot, progress));
    }
    SetFlash(0);
    OnFinishedLerp();
}

Ref<Joint> Gadget::CreateJointBase() {
    constexpr float kSideLimit = 10;      // degrees
    constexpr float kLimitOnShow = 0.1f;  // outside a battle the gadget is only looked at
    const bool inBattle = BattleManager::isExists();
    if (_parentArm) {
        // The arm's mass changes with the gadget, so it is marked before the body is set up.
        _parentArm->massDirty = true;
    }

    const Ref<RigidBody> body = AddComponentIfNot<RigidBody>(object());
    _attackRigidBody = body;
    _mainRigidBody = body;
    body->SetKinematic(false);
    body->SetDrag(0);
    body->SetAngularDrag(0);
    body->SetUseGravity(inBattle);
    body->SetInterpolate(true);
    body->SetDetectionMode(_attackCollisionMode);
    _equipRigidbody.Set(body);
    SetMassRatio(1);

    _handJoint = object().AddComponent<SixAxisJoint>();
    JointSettings& wrist = _handJoint->Edit();
    wrist.SetLinearMotion(AxisMotion::Locked);
    wrist.SetAngularMotion(AxisMotion::Locked);
    // Has to follow the call that locks all the angular axes, or the one free axis would be locked
    // again.
    wrist.angularXMotion = AxisMotion::Limited;
    wrist.angularYLimit = kSideLimit;
    wrist.angularZLimit = kSideLimit;
    // Projected like the links of the arm, or a gadget caught fast is left hanging away from the claw.
    wrist.projectionMode = JointProjection::Position;
    SetHighAnglerXlimt(inBattle ? highAngle() : kLimitOnShow);
    SetLowAnglerXlimt(inBattle ? lowAngle() : kLimitOnShow);
    return _handJoint;
}

void Gadget::CreateJoint() {
    constexpr int kLeastIterations = 5;
    // Reads the parent transform, so the gadget must already be attached to one. Without a body
    // above it the joint gets no connected body and the solver settings are left alone.
    const Ref<RigidBody> hand = transform().parent()->GetComponentInParent<RigidBody>();
    CreateJointBase()->SetConnectedBody(hand);
    if (!hand) {
        return;
    }

    const Ref<ParameterHolder> holder = _parentArm ? _parentArm->Param() : nullptr;
    const int creatureIterations = holder ? holder->parametor()._equipSolver : 0;
    equipRigidbody()->SetSolverVelocityIterations(std::max(hand->solverVelocityIterations(), kLeastIterations));
    // The highest demand wins, so the gadget is solved at least as carefully as the hand that
    // holds it.
    equipRigidbody()->SetSolverIterations(
        std::max({hand->solverIterations(), gadgetParam().solverIteration, kLeastIterations, creatureIterations}));
}

void Gadget::OnGetParent(Ref<RigidBody> body) {
    // A null body means that the gadget is let go. The old arm is then used to undo the mass and
    // the ignored colliders, so _parentArm may be replaced only after that.
    const Ref<PhysicsRotationSyncerArm> arm =
        body ? body->GetComponentInParent<PhysicsRotationSyncerArm>() : _parentArm;
    if (arm) {
        arm->gadgetAttackMass = body ? attackMass() : 0;
    }
    if (arm && collideWithArm) {
        arm->IgnoreColliders(_colliders, static_cast<bool>(body));
    }
    if (body && arm && arm->scissor) {
        arm->scissor->gadgetFlags = gadgetFlags;
        arm->scissor->hitGadget = HasFlag(eGadgetFlags::CantPickup) ? this : nullptr;
    }

    _parentArm = body ? arm : nullptr;
    _input = body ? body->GetComponentInParent<InputBase>() : nullptr;
    // Raised last, so that listeners already see the new arm and input.
    onGetParent.Raise(body);
}

// The joint keeps the low limit as a negative angle. Flipping the sign here and in the setter lets
// both sides be handled as degrees outwards: -30 reads as 30.
float Gadget::lowAnglerXlimt() const { return _handJoint ? -_handJoint->settings().lowAngularXLimit : 0; }

float Gadget::highAnglerXlimt() const { return _handJoint ? _handJoint->settings().highAngularXLimit : 0; }

void Gadget::SetLowAnglerXlimt(float degrees) {
    if (_handJoint) {
        _handJoint->Edit().lowAngularXLimit = -degrees;
    }
}

void Gadget::SetHighAnglerXlimt(float degrees) {
    if (_handJoint) {
        _handJoint->Edit().highAngularXLimit = degrees;
    }
}

void Gadget::FollowArmWithLimits() {
    // Needs a parent arm, which is not tested here. The flag swaps the sides, so that FollowArm
    // serves both kinds of gadget, and the current limit of the drooping side goes in as the
    // starting point for smoothing.
    if (gadgetParam()._reversePunchingJointAngle) {
        const WristLimits limits = FollowArm(*_parentArm, {lowAngle(), highAngle()}, highAnglerXlimt());
        SetLowAnglerXlimt(limits.back);
        SetHighAnglerXlimt(limits.front);
    } else {
        const WristLimits limits = FollowArm(*_parentArm, {highAngle(), lowAngle()}, lowAnglerXlimt());
        SetHighAnglerXlimt(limits.back);
        SetLowAnglerXlimt(limits.front);
    }
}

}  // namespace zentrox
