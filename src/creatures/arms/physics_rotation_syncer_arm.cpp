/*
 * Gives the jointed chain of an arm its stamina, guard and strength. Step raises the guard, lets
 * stamina recover and counts down a limp spell before it drives the chain towards its target.
 * Stamina ties these together: when StaminaDamage brings it to 0, SleepNext puts the arm in the
 * Down state, fewer links are driven and the joints go slack, until WakeUpGradually firms them
 * again.
 */
#include "creatures/arms/physics_rotation_syncer_arm.h"

#include "battle/battle_manager.h"
#include "creatures/body/collision_action.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/physics/rigid_body.h"
#include "framework/util/object_extensions.h"

namespace zentrox {
namespace {

constexpr float kGuardRaisedPerSecond = 2;
constexpr int kLimpSteps = 2;
constexpr int kLimpLinkCount = 4;
/// The share of their strength that the joints keep while the arm is limp, or its creature dead.
constexpr float kSlack = 0.1f;

void CountDown(int& count) { count = std::max(0, count - 1); }

}  // namespace

REGISTER_COMPONENT(PhysicsRotationSyncerArm);

void PhysicsRotationSyncerArm::ListFields(FieldList& fields) {
    PhysicsRotationSyncer::ListFields(fields);
    fields.Add("_allwaysBreakGround", _allwaysBreakGround);
}

void PhysicsRotationSyncerArm::OnCreate() {
    PhysicsRotationSyncer::OnCreate();
    // Any change of state ends the hurtful part of a punch. A new punch also forgets earlier hits,
    // so that it can strike the same target again.
    _state.Subscribe(this, [this](eState state) {
        PunchingAttack = false;
        if (state == eState::Punching) {
            hitBodies.clear();
            Guarded = false;
        }
    });
    for (const Ref<RigidBody>& body : _bodies) {
        body->SetUseGravity(false);
    }
    _jointDumper = BattleParam::jointDumperArm;
}

void PhysicsRotationSyncerArm::OnChainStart() {
    PhysicsRotationSyncer::OnChainStart();
    for (const Ref<RigidBody>& body : {GetLastBody(1), GetLastBody(0)}) {
        const Ref<CollisionAction> relay = AddComponentIfNot<CollisionAction>(body->object());
        relay->onCollisionEnter.Subscribe(this, &PhysicsRotationSyncerArm::OnHandContact);
        relay->onCollisionStay.Subscribe(this, [this](const Collision& touch) { OnCollision(touch, true, nullptr); });
    }
}

eTEAM_ID PhysicsRotationSyncerArm::teamId() const { return _param ? _param->teamId() : eTEAM_ID::P0; }

float PhysicsRotationSyncerArm::strength() const { return _param && _param->unitParam() ? _param->strength() : 1; }

TorqueMode PhysicsRotationSyncerArm::GetTorqueMode(int link) const {
    return _param ? _param->parametor().GetArmTorqueMode(link) : PhysicsRotationSyncer::GetTorqueMode(link);
}

float PhysicsRotationSyncerArm::GetTorqueMultiply(int link) const {
    const float dexterity = _param ? _param->dexterity() : 1;
    // Below 1 the root favours light links: at a dexterity of 1, a mass of 0.25 counts as 0.5,
    // while a mass of 4 stays 4. Dexterity under 1 counts as 1.
    const float weight = _massChache[link] * std::sqrt(std::max(1.0f, dexterity));
    return (weight < 1 ? std::sqrt(weight) : weight) * _JointTorqueMultiplyCache[link];
}

float PhysicsRotationSyncerArm::syncJointSpring() const {
    const float custom = _param ? _param->parametor()._customSyncJointSpringArm : 0;
    return custom > 0 ? custom : BattleParam::syncJointSpringArm;
}

int PhysicsRotationSyncerArm::GetSolverIterations(int link) const {
    constexpr int kOutsideBattle = 30;
    if (!BattleManager::isExists() || !_param) {
        return kOutsideBattle;
    }
    // In a chain of five links the loads are 1, 1, 2, 3 and 1. At a size of 1.5 and a multiplier
    // of 2, the link with load 3 gets 9 iterations.
    const auto load = static_cast<float>(link == linkCount() - 1 ? 1 : std::max(link, 1));
    return std::max(1, CeilToInt(load * _param->scaleSize() * _param->parametor()._armIterationsMultiplier));
}

void PhysicsRotationSyncerArm::DragUpdate() { ApplyDrag(BattleParam::armDrag, BattleParam::armAnglarDrag); }

void PhysicsRotationSyncerArm::SetMass(float mass, float ratio) {
    bool changed = false;
    for (int link = 0; link < linkCount(); ++link) {
        _bodies[link]->SetMass(mass * ratio);
        // The exchange must run for every link, changed or not, because GetTorqueMultiply reads
        // this cache. The joints are updated once, after all masses are in.
        changed |= std::exchange(_massChache[link], mass * ratio) != mass * ratio;
    }
    if (changed) {
        UpdateJoints(1);
    }
}

float PhysicsRotationSyncerArm::syncTorque() const {
    return BattleParam::syncAccelTorque * (_body && _body->isDead() ? kSlack : 1);
}

int PhysicsRotationSyncerArm::drivenLinkCount() const {
    return PhysicsRotationSyncer::drivenLinkCount() - (isSleep() ? kLimpLinkCount : 0);
}

void PhysicsRotationSyncerArm::SetGuarding(bool wanted) {
    _guardig = wanted;
    if (!wanted) {
        guardingRatio = 0;
    }
}

void PhysicsRotationSyncerArm::StaminaDamage(float damage, StaminaLoss loss) {
    constexpr int kFramesShownAsDamaged = 2;
    constexpr float kSliver = 0.01f;
    if (loss.fromOther) {
        _staminaDamaged = kFramesShownAsDamaged;
    }
    const float endurance = std::max(_param ? _param->endurance() : 1, kLeastGrowthValue);
    // With a multiplier of 1, a damage of 0.2 costs 0.1 at endurance 4 and 0.4 at endurance 0.25.
    // Ignoring endurance only takes away the benefit of a high one; a weak arm still pays more.
    const float divisor = loss.ignoreendurence && endurance >= 1 ? 1 : std::sqrt(endurance);
    const float multiplier = loss.ignoreMul ? 1 : BattleParam::staminaDamageMul;
    // The clamp returns its bound exactly, so the test for 0 below is reliable, and a `nonzero`
    // loss can never meet it.
    _stamina = Clamp(_stamina - multiplier * damage / divisor, loss.nonzero ? kSliver : 0, 1);
    if (_stamina == 0) {
        // A recovery stop left on would keep the spent arm at 0.
        stopRecov = false;
        SleepNext(kLimpSteps);
    }
}

// The caller's number is ignored: a limp spell has the same length whoever asks for it. Entering
// Down also ends a punch under way.
void PhysicsRotationSyncerArm::SleepNext(int /*steps*/) {
    PhysicsRotationSyncer::SleepNext(kLimpSteps);
    SetState(eState::Down);
}

bool PhysicsRotationSyncerArm::isPurgeRequested() const {
    constexpr float kStaminaToHoldOn = 0.1f;
    return isSleep() && _stamina < kStaminaToHoldOn;
}

void PhysicsRotationSyncerArm::Step() {
    if (_guardig) {
        guardingRatio = Clamp01(guardingRatio + kGuardRaisedPerSecond * Time::kStepSeconds);
    }
    RecoverStamina();
    WakeUpGradually();

    const Vector3 clawPosition = lastBody()->position();
    _punchingVector = clawPosition - std::exchange(_prevPunchPos, clawPosition);
    if (physicsSync()) {
        Sync();
    }
}

void PhysicsRotationSyncerArm::LateFrame() {
    // This one runs in frames, while the recovery counts run in physics steps.
    CountDown(_staminaDamaged);
    PhysicsRotationSyncer::LateFrame();
}

void PhysicsRotationSyncerArm::RecoverStamina() {
    if (!stopRecov && _stopRecovCount == 0 && !isPunching()) {
        SetStamina(_stamina + RecoveryPerSecond() * Time::kStepSeconds);
    }
    // Counted down after use, so a StopRecovFrame call blocks exactly one step's recovery, and
    // whoever wants a longer stop must call it in each step.
    CountDown(_stopRecovCount);
    CountDown(_halfRecovCount);
}

float PhysicsRotationSyncerArm::staminaRecovValue() const { return RecoveryPerSecond() * Time::kStepSeconds; }

float PhysicsRotationSyncerArm::RecoveryPerSecond() const {
    // A heavy enough gadget makes this negative, and drains the arm even at rest.
    float rate = BattleParam::staminaRecoverPerSec -
                 BattleParam::staminaGadgetWeightPenaltyPerSec * std::sqrt(std::max(0.0f, gadgetAttackMass));
    if (isGuarding()) {
        rate *= BattleParam::guardStaminaRecoverRatio;
    }
    if (_halfRecovCount > 0) {
        rate /= 2;
    }
    // The cuts add up: a rate of 0.2 halved to 0.1 above becomes 0.05 here on the ground. Off the
    // ground it is 0, which also halts the drain of a heavy gadget.
    if (_body && _body->HasBodyFlag(CreatureBody::BodyFlags::AreaOver)) {
        rate = _body->isOnGround() ? rate / 2 : 0;
    }
    if (_body && _body->isDash()) {
        rate *= BattleParam::guardStaminaRecoverRatio;
    }
    return rate;
}

void PhysicsRotationSyncerArm::WakeUpGradually() {
    if (!isSleep()) {
        return;
    }
    // With `_sleep` at 2, the first step leaves the joints slack; the second slackens them again,
    // reaches 0 and restores full strength, so the order matters.
    UpdateJoints(kSlack);
    // The joints firm up whatever the state: a punch from a peer may have begun in the meantime.
    if (--_sleep == 0) {
        UpdateJoints(1);
        if (State() == eState::Down) {
            SetState(eState::Default);
        }
    }
}

}  // namespace zentrox
