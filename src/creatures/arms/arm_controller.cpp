/*
 * Moves a creature's two arms, 0 on the left and 1 on the right, from its input on each physics
 * step. OnStep runs a small state machine for each arm, and most states end in MoveTarget and
 * ApplyNextPos, which keep the target inside the arm's box before handing it to ArmSettings. The
 * target position and punchingRatio live in _armSettings and the state in _armState, and all of
 * them carry over from step to step. The physical chain can force an arm Down, and it receives the
 * new ratio last.
 */
#include "creatures/arms/arm_controller.h"

#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/effects/particle_emitter.h"
#include "framework/scenes/scene_manager.h"
#include "gadgets/gadget.h"
#include "gadgets/gadget_mount_points.h"
#include "input/ai/vosk_ai.h"
#include "input/input_base.h"
#include "net/records/compact_vectors.h"

namespace zentrox {
namespace {

using ChainState = PhysicsRotationSyncerArm::eState;

/// A guard stays this share of the box's depth forward.
constexpr Vector3 guardArmInput{0, 0, 0.4f};

// Null when the side has no chain, or when its first one is not an arm.
Ref<PhysicsRotationSyncerArm> ArmAmong(const ParameterHolder::Chains& chains) {
    return chains.empty() ? nullptr : chains.front().As<PhysicsRotationSyncerArm>();
}

}  // namespace

REGISTER_COMPONENT(ArmController);

void ArmController::ListFields(FieldList& fields) {
    fields.Add("_armSettings", _armSettings);
    fields.Add("_armParent", _armParent);
    fields.Add("_defaultClose", _defaultClose);
    fields.Add("_punchParticle", _punchParticle);
    fields.Add("_swingBackRatio", _swingBackRatio);
    fields.Add("_swingBackSide", _swingBackSide);
}

void ArmController::OnCreate() {
    _gadgetMountPoints = GetComponent<GadgetMountPoints>();
    _param = GetComponent<ParameterHolder>();
    _sensor = GetComponent<CreatureBody>();
    _ai = GetComponent<VoskAi>();
    _armSettings[0].SetArmPhys(this, ArmAmong(_param->legRootLeft()));
    _armSettings[1].SetArmPhys(this, ArmAmong(_param->legRootRight()));
    armSpeedMultiplier = BattleParam::armSpeedMultiplier;

    RegisterMessageHandler(&ArmController::RecvPurge, MSG_PURGE, eSender::Owner);
    RegisterMessageHandler(&ArmController::RecvPunch, MSG_PUNCH, eSender::Owner);
    if (_sensor) {
        _sensor->onZeroCount.Subscribe(this, &ArmController::OnZeroCount);
    }
}

Routine ArmController::OnStartRoutine() {
    // Until the input is found, OnStep keeps both chains in their default state.
    _input = GetComponent<InputBase>();
    _armParent = armParent();
    PreparePunchParticle();
    for (int index = 0; index < kArmCount; ++index) {
        _armSettings[index].Setup(index, *_armParent);
    }

    // The team is settled by then.
    co_await NextFrame{};
    for (const ArmSettings& arm : _armSettings) {
        arm.SetTrailColor(teamId() == eTEAM_ID::P0 ? Color::white : trailEnemyColor);
    }
}

void ArmController::PreparePunchParticle() {
    // An inactive emitter is taken as a template and copied under this object, while an active one
    // is used directly.
    if (_punchParticle && !_punchParticle->object().activeInHierarchy()) {
        _punchParticle = Instantiate(_punchParticle, transform());
    }
    if (_punchParticle) {
        _punchParticle->SetSimulationSpace(transform());
    }
}

void ArmController::OnStep() {
    ++_fixedUpdateCount;
    if (!_sensor) {
        return;
    }
    if (_sensor->isDead() || !_input || SceneManager::isWaitingFade()) {
        for (const ArmSettings& arm : _armSettings) {
            arm.armPhys()->SetState(ChainState::Default);
        }
        return;
    }
    for (int index = 0; index < kArmCount; ++index) {
        UpdateTrigger(index);
        // Not constant, because a posed input may overwrite the claw state inside UpdateArmState,
        // and UpdateGrip must see the result.
        bool craw = _input->IsCrawClose(index);
        UpdateArmState(index, craw);
        DrainForGadgets(index);
        UpdateGrip(index, craw);
        // Copied after the state update, so that the chain works with this step's ratio.
        GetArmPhysics(index)->punchingRatio = _armSettings[index].punchingRatio;
    }
}

void ArmController::DrainForGadgets(int index) const {
    const ArmSettings& arm = _armSettings[index];
    for (const Ref<Gadget>& gadget : {arm.gadget, arm.twoHandGadget}) {
        if (gadget && gadget->staminaWastePerSec() > 0) {
            // A rate per second becomes a share per step: 10 a second costs 0.2 in a step of 0.02
            // seconds.
            arm.armPhys()->StaminaDamage(gadget->staminaWastePerSec() * Time::kStepSeconds, {.nonzero = true});
        }
    }
}

void ArmController::UpdateArmState(int index, bool& craw) {
    ArmSettings& arm = _armSettings[index];
    eArmState& state = _armState[index];
    const bool wantsPunch = _input->IsPunching(index);
    // A chain that is down overrules whatever the arm was doing, so this comes before the state is
    // used.
    if (arm.armState() == ChainState::Down) {
        state = eArmState::Down;
    }

    Vector3 ratio = arm.currentPosRatio();
    const Vector3 velocityRatio =
        _input->ArmVelocityRatio(index, ratio, GetGadgetType(index), arm.centerOffset, state != eArmState::GUARD);
    FollowPunchingRatio(index);
    // Chosen before the switch, so a punch accepted at the end of this method gets the spherical
    // path from the next step on.
    arm.armLerpMode = state == eArmState::PREACTION ? ArmLerpMode::Sphere : ArmLerpMode::Rectangular;
    UpdateGuardState(index);
    arm.armPhys()->armPosRatio = ratio;

    switch (state) {
        case eArmState::Default:
            arm.SetTrail(false);
            MoveTarget(index, velocityRatio, craw, {.defaultstance = true, .clampMinRatio = SwingBackAllowance(index)});
            break;
        case eArmState::PREACTION:
            WindUp(index, velocityRatio, craw);
            break;
        case eArmState::PUNCHING:
            UpdatePunch(index, velocityRatio, wantsPunch, craw);
            break;
        case eArmState::AFTERPUNCH:
            MoveTarget(index, velocityRatio, craw, {});
            // The arm waits here until the punch input is released, so holding it down does not
            // start another punch.
            if (!wantsPunch) {
                state = eArmState::Default;
                arm.armPhys()->SetState(ChainState::Default);
            }
            break;
        case eArmState::GUARD:
            HoldGuard(index, velocityRatio, craw);
            break;
        case eArmState::Down:
            // The arm gets up only when the chain has left Down, and may then wind up in the same
            // step.
            state = arm.armState() == ChainState::Down ? eArmState::Down : eArmState::Default;
            break;
    }

    // Checked after the switch: the arm finishes this step's move, and the wind-up begins with the
    // next one. Without stamina the request is ignored.
    if ((state == eArmState::Default || state == eArmState::GUARD) && wantsPunch && arm.hasStamina()) {
        state = eArmState::PREACTION;
    }
}

/// Between punches the ratio tells how far out the arm still is, which holds the next punch back.
void ArmController::FollowPunchingRatio(int index) {
    if (IsPunchingState(index)) {
        return;
    }
    ArmSettings& arm = _armSettings[index];
    if (arm.isTwoHand()) {
        arm.punchingRatio = Clamp01(arm.currentPosRatio().z);
        return;
    }
    // The farther of the target and the real body counts, so an arm that lags behind its target
    // still reads as extended.
    const float reach = std::max(arm.currentPosRatio().z, arm.GetCurrentBodyPosRatio(*_armParent).z);
    if (_armState[index] != eArmState::Default) {
        arm.punchingRatio = reach;
    } else if (arm.punchingRatio > 0) {
        // At rest the ratio can only fall: from 0.8 a reach of 0.5 lowers it to 0.5, and a later
        // reach of 0.7 leaves it there. Moving the arm forward thus does not hold back the next
        // punch.
        arm.punchingRatio = std::min(arm.punchingRatio, reach);
    }
}

void ArmController::HoldGuard(int index, Vector3 velocityRatio, bool& craw) {
    if (!_input->HasPoseMode(ePoseMode::Arm)) {
        // Input still steers the guard sideways and up or down, but its forward part is dropped.
        // In a box 5 deep, the arm is kept at least 2 in front of the near face.
        MoveTarget(index, {velocityRatio.x, velocityRatio.y, 0}, craw, {.clampMinRatio = guardArmInput});
        return;
    }
    ApplyPoseFromInput(index, craw);
    _armSettings[index].ApplyCurrentPos(*_armParent, Vector3::zero);
    GetArmPhysics(index)->SetGuarding(true);
}

Vector3 ArmController::GetDeltaLength(int index) const {
    constexpr float kRestingSidewaysBonus = 1.2f;
    // The distance covered in one step at a velocity ratio of 1. ApplyNextPos also uses it as the
    // unit for cutoutRatio.
    Vector3 delta = _armSettings[index].moveVelocity() * (ArmSpeed(index) * Time::kStepSeconds);
    if (_armState[index] == eArmState::Default) {
        delta.x *= kRestingSidewaysBonus;
    }
    return delta;
}

void ArmController::MoveTarget(int index, Vector3 velocityRatio, bool& craw, const Reach& reach) {
    ApplyNextPos(index, _armSettings[index].currentPos + Scale(velocityRatio, GetDeltaLength(index)), craw, reach);
}

void ArmController::ApplyNextPos(int index) {
    constexpr float kFarBehind = 10;
    const ArmSettings& arm = armSettings(index);
    Vector3 next = arm.currentPos;
    if (next.z <= arm.area().min.z) {
        // The arm rests against the back of its box. Aiming far behind lets the clamp set it on
        // the back limit, which moves with the swing-back allowance.
        next.z -= kFarBehind;
    }
    bool craw = false;
    ApplyNextPos(index, next, craw, {.defaultstance = true, .clampMinRatio = SwingBackAllowance(index)});
}

void ArmController::ApplyNextPos(int index, Vector3 next, bool& craw, const Reach& reach) {
    constexpr float kMostCutOff = 2;
    ArmSettings& arm = _armSettings[index];
    Box bounds = arm.localArea;
    // All three parts of the ratio shift only the back limit. In a box 4 wide, an x of -0.1 lets
    // the arm go 0.4 farther back, and a positive z brings the limit forward.
    bounds.min.z += Dot(reach.clampMinRatio, arm.localArea.size());

    if (reach.defaultstance && arm.gadget) {
        arm.gadget->GetDefaultZStance(next, bounds.min, bounds.size());
    }
    if (reach.clamp && next.z > bounds.max.z && IsPunchingState(index)) {
        // A punch that overshoots is shortened along its line from the near centre, which keeps
        // its aim. From {0, 0, 0} towards {2, 0, 10} with the front at 5 it ends at {1, 0, 5},
        // where a plain clamp would give {2, 0, 5}.
        const Vector3 near = arm.localArea.centerNear();
        next = Lerp(near, next, InverseLerp(near.z, next.z, bounds.max.z));
    }
    arm.currentPos = next;
    if (reach.clamp) {
        bounds.Clamp(arm.currentPos);
    }

    if (_input && _input->HasPoseMode(ePoseMode::Arm)) {
        ApplyPoseFromInput(index, craw);
    } else {
        Vector3 inside = arm.currentPos;
        arm.localArea.Clamp(inside);
        const Vector3 delta = GetDeltaLength(index);
        for (int axis = 0; axis < 3; ++axis) {
            // Counts how many steps the wanted position lies outside the box: 0.3 beyond it with a
            // step of 0.2 gives 1.5. It is zero inside, and an axis that cannot move also gives
            // zero instead of dividing by it.
            const float steps = delta[axis] == 0 ? 0 : (next[axis] - inside[axis]) / delta[axis];
            arm.cutoutRatio[axis] = Clamp(steps, -kMostCutOff, kMostCutOff);
        }
    }

    const float swingOut = std::min(0.0f, reach.clampMinRatio.x * arm.localArea.size().x) * _swingBackSide;
    // The offset is mirrored so that both arms swing outward: with -0.4, arm 0 moves by -0.4 and
    // arm 1 by 0.4.
    arm.ApplyCurrentPos(*armParent(), {index == 0 ? swingOut : -swingOut, 0, 0});
}

void ArmController::ApplyPoseFromInput(int index, bool& craw) {
    ArmSettings& arm = _armSettings[index];
    // Starts from the present ratio, which the input then replaces, along with the claw state.
    Vector3 ratio = arm.currentPosRatio();
    _input->ArmMotionRatio(index, ratio, craw, arm.cutoutRatio);
    arm.SetCurrentPosRatio(ratio);
}

/// An arm held at its outer edge or overhead may swing behind its box. The steep power keeps that to the very edge.
Vector3 ArmController::SwingBackAllowance(int index) const {
    constexpr float kSteepness = 16;
    // Turns a ratio of 0 to 1 into -1 to 1, with 0 at the centre of the box.
    const Vector3 offCenter = GetArmRatio(index) * 2 - Vector3::one;
    const float outward = index == 0 ? -offCenter.x : offCenter.x;
    // An arm reaching across the body loses that much of its upward share: 0.9 up and 0.4 inward
    // leave 0.5.
    const float upward = MoveTowards(offCenter.y, 0, std::max(0.0f, -outward));
    // At 0.9 of the way out the result is about -0.19, and at 0.5 almost nothing. It is negative
    // because it moves the back limit backwards.
    const auto edge = [](float amount) { return -std::pow(Clamp(amount, 0, 2), kSteepness); };
    return Scale(ClampMagnitude(Vector3{edge(outward), edge(upward), 0}, 1), _swingBackRatio / 2);
}

eTEAM_ID ArmController::teamId() const { return _param->teamId(); }
float ArmController::dexterity() const { return _param->dexterity(); }

void ArmController::SetArmRatio(int index, const UnitVector& ratio) { SetArmRatio(index, ratio.vector3()); }

void ArmController::GetArmBodyPos(int index, Vector3& position, Quaternion& rotation) const {
    armSettings(index).GetCurrentParentBodyPos(*armParent(), position, rotation);
}

void ArmController::SetArmBodyPos(int index, Vector3 position, Quaternion rotation) const {
    armSettings(index).SetCurrentBodyPos(*armParent(), position, rotation);
}

Vector3 ArmController::GetArmCenterPosWorld(int index) const {
    const ArmSettings& arm = armSettings(index);
    // The box is given in the space of the target's parent, hence the conversion through that.
    return arm.target()->parent()->PointToWorld(arm.area().center());
}

Vector3 ArmController::GetArmCenterPosWorld() const {
    const ArmSettings& arm = armSettings(0);
    // A point midway between the arms, at the height and depth of arm 0's box, which stands for
    // both.
    return arm.target()->parent()->PointToWorld({0, arm.area().center().y, arm.area().center().z});
}

Vector3 ArmController::GetRelativeVelocity(Vector3 velocity) const {
    // Takes out the creature's own motion, so that walking does not count as arm speed. This needs
    // a CreatureBody on the object.
    return velocity - _sensor->mainRigidbody()->velocity();
}

bool ArmController::IsPunchingHoming(int index) const {
    const ArmSettings& arm = armSettings(index);
    return IsPunchingState(index) && (arm.punchingSe || arm.PunchingAttack()) && arm.punchingRatio < 1;
}

bool ArmController::IsAnyArmPunchingOrPreparing() const {
    const auto isInPunch = [](eArmState state) {
        return state == eArmState::PREACTION || state == eArmState::PUNCHING;
    };
    // Wider than IsAnyArmPunching, as the wind-up counts too.
    return IsAnyArmPunching() || std::ranges::any_of(_armState, isInPunch) ||
           std::ranges::any_of(_armSettings, &ArmSettings::PunchingAttack);
}

Vector3 ArmController::armTorqueOutput() const {
    const float rightLift = _armSettings[1].cutoutRatio.y;
    // Positive only when one arm pushes past the top of its box and the other past the bottom.
    // With 1.5 on the right and -1 on the left the torque is 1.5 about z. Swapping the signs turns
    // it round, and pushing the same way gives none.
    const float opposition = -rightLift * _armSettings[0].cutoutRatio.y;
    return {0, 0, opposition > 0 ? opposition * Sign(rightLift) : 0};
}

}  // namespace zentrox
