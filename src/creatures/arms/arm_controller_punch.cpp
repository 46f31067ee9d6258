/*
 * Takes one arm's punch from wind-up to end. WindUp draws the target back until the arm may punch,
 * then BeginPunch charges the stamina and fixes the strength. UpdatePunch, which counts on one
 * call a step, moves the target, advances punchingRatio and hands over to BeginAttack, DrivePunch
 * or EndPunch as the ratio and the hand's speed decide. These stages share the arm's ArmSettings
 * and _armState. An online local punch is also sent, and RecvPunch starts it through the same
 * BeginPunch.
 */
#include "battle/effects/effects_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/custom_sounds.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/physics/rigid_body.h"
#include "gadgets/gadget.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

using ChainState = PhysicsRotationSyncerArm::eState;

/// A wind-up may draw the target a whole box's depth behind the box.
constexpr Vector3 preactionArmInput{0, 0, -1};
/// Units a second of the hand against its creature, above which a punch counts as moving.
constexpr float punchSpeedThresound = 2;
// Squared once, so that speeds can be compared by sqrMagnitude without a root: 2 units a second
// become 4.
constexpr float punchSpeedThresoundSq = Square(punchSpeedThresound);
// This range bounds both the strength worked out from the wind-up and the one read from a message.
constexpr float kWeakestPunch = 1;
constexpr float kStrongestPunch = 3;

/// The deeper the wind-up, the stronger the punch: from a sixth into the box to half a box behind it.
float MultiplierForDepth(float depthRatio) { return Clamp(1.5f - 3 * depthRatio, kWeakestPunch, kStrongestPunch); }

/// How much faster than usual a punch moves its target. A gadget that is heavy for its holder slows it.
float PunchBoost(float gadgetMass, float strength) {
    constexpr float kLeastBoost = 4;
    // A gadget of mass 2 costs a holder of strength 3 a boost of 6 * 2 / 3 = 4. Strengths below 1
    // count as 1, which also keeps the divisor from zero.
    constexpr float kBoostLostPerMass = 6;
    return std::max(kLeastBoost,
                    BattleParam::punchingDeltaMultiply - kBoostLostPerMass * gadgetMass / std::max(1.0f, strength));
}

}  // namespace

// The caller's depth input is replaced by a steady pull back, while sideways and upward steering
// still work.
void ArmController::WindUp(int index, Vector3 velocityRatio, bool& craw) {
    MoveTarget(index, {velocityRatio.x, velocityRatio.y, -1}, craw, {.clampMinRatio = preactionArmInput});

    ArmSettings& arm = _armSettings[index];
    if (arm.canPunch()) {
        // The depth is read after the move above, so this step's draw counts. At a depth ratio of
        // -0.2 the strength is 1.5 + 0.6 = 2.1.
        BeginPunch(index, MultiplierForDepth(arm.currentPosRatio().z));
        // Sent after BeginPunch, because actionMultiply holds this punch's strength only from then
        // on.
        if (isOnlineAndLocal()) {
            SendPunch(index, arm.actionMultiply());
        }
    }
}

void ArmController::BeginPunch(int right, float ratio) {
    ArmSettings& arm = _armSettings[right];
    arm.armPhys()->StaminaDamage(arm.punchStaminaWaste(), {.nonzero = true, .ignoreendurence = true});
    arm.armPhys()->SetState(ChainState::Punching);
    arm.armPhys()->actionMultiply = ratio;
    // Marks the swing as pending. UpdatePunch waits on this flag to start the attack, and
    // BeginAttack clears it.
    arm.punchingSe = true;
    // The gadget later judges by the travel from here whether a held swing may go on.
    arm.attackBeginRatio = arm.currentPosRatio();
    _armState[right] = eArmState::PUNCHING;
}

void ArmController::UpdatePunch(int index, Vector3 velocityRatio, bool isHeld, bool& craw) {
    constexpr float kLeastProgressPerSecond = 2;
    constexpr float kAttackDepth = 0.5f;
    ArmSettings& arm = _armSettings[index];

    // Until it hits something, a young punch can be steered hard.
    const float boost = PunchBoost(GetGadgetMass(index), _param->strength());
    // With a boost of 5, steering falls from 6 at ratio 0 to 3.5 at 0.5 and 1 at full reach. A hit
    // drops it to 1 at once. Depth keeps its full speed throughout.
    const float steering = arm.armPhys()->hitAny() ? 1 : boost * Clamp01(1 - arm.punchingRatio) + 1;
    MoveTarget(index, Scale(velocityRatio, {steering, steering, arm.actionMultiply() * (boost + 1)}), craw,
               {.clamp = false});

    // Stronger punches last longer: strength 1 is spent at ratio 1, strength 3 at ratio 2.
    const bool isSpent = arm.punchingRatio >= 1 + (arm.actionMultiply() - 1) / 2;
    if (isSpent && !IsPunchExtended(index, isHeld)) {
        EndPunch(index);
        return;
    }

    // The ratio cannot fall, and gains at least 2 a second even if the hand is blocked, so a punch
    // of strength 3 is spent within a second. The zero lifts a hand that is still behind the box.
    arm.punchingRatio = std::max({arm.punchingRatio + kLeastProgressPerSecond * Time::kStepSeconds,
                                  arm.GetCurrentBodyPosRatio(*_armParent).z, 0.0f});
    const bool isMoving = arm.currentRelativeVelocity().sqrMagnitude() > punchSpeedThresoundSq;
    // Half the depth is enough without speed, so a slow or hindered hand still gets its attack.
    if (arm.punchingSe && (isMoving || arm.punchingRatio > kAttackDepth)) {
        BeginAttack(index);
    }
    // The push stops at full reach or on a guard, though a strong punch runs on beyond ratio 1.
    if (!isSpent && !arm.armPhys()->Guarded && arm.punchingRatio < 1) {
        DrivePunch(index);
    }
}

bool ArmController::IsPunchingExtension(int right) { return _input->IsPunching(right); }

/// A punch outlasts its reach for as long as it is held and the hand, or the gadget in it, still flies onward.
bool ArmController::IsPunchExtended(int index, bool isHeld) {
    // Bounds a held gadget swing, since the ratio keeps climbing while the punch is extended.
    constexpr float kLongestSwing = 3;
    // Slightly below zero, so the hand may veer to about 96 degrees from its first direction.
    constexpr float kLeastAlignment = -0.1f;
    const ArmSettings& arm = _armSettings[index];
    if (isHeld && arm.gadget && arm.punchingRatio < kLongestSwing &&
        arm.gadget->IsExtendPunch(arm.currentPosRatio() - arm.attackBeginRatio, _sensor->cachedInvRot())) {
        return true;
    }
    const Vector3 velocity = arm.currentRelativeVelocity();
    // The attack flag is tested because punchingVector is set when that flag rises; before that it
    // would belong to an earlier punch.
    return arm.PunchingAttack() && IsPunchingExtension(index) &&
           Dot(velocity.normalized(), arm.punchingVector) >= kLeastAlignment &&
           velocity.sqrMagnitude() >= punchSpeedThresoundSq;
}

void ArmController::EndPunch(int index) {
    ArmSettings& arm = _armSettings[index];
    _armState[index] = eArmState::AFTERPUNCH;
    if (DoesResetToTargetBodyAfterPuch(index)) {
        // The punch moved the target without clamping, so it is brought back to where the claw
        // really is.
        arm.ResetTargetToBody(*_armParent);
    }
    arm.SetTrail(false);
    arm.armPhys()->SetState(ChainState::Default);
}

void ArmController::BeginAttack(int index) {
    ArmSettings& arm = _armSettings[index];
    arm.punchingSe = false;
    arm.SetTrail(true);
    // This also fixes punchingVector from the hand's velocity at this moment.
    arm.SetPunchingAttack(true);
    PlaySwingSound(arm);
}

void ArmController::PlaySwingSound(const ArmSettings& arm) const {
    const Vector3 position = arm.effectorParentBody()->position();
    const CustomSounds* sounds = _param->customSound();
    // The arm's own gadget comes first, then the creature's custom sound, then the gadget shared
    // with the other arm, and last a common sound.
    if (arm.gadget && arm.gadget->swingSound()) {
        EffectsManager::SoundEffect(arm.gadget->swingSound(), position);
    } else if (sounds && sounds->_punchEffect.isValid()) {
        EffectsManager::SoundEffect(sounds->_punchEffect, position);
    } else if (arm.twoHandGadget && arm.twoHandGadget->soundSwingOtherHand()) {
        EffectsManager::SoundEffect(*arm.twoHandGadget->soundSwingOtherHand(), position);
    } else {
        EffectsManager::CommonSoundEffect(arm.isTwoHand() ? CommonSound::SwingHeavy : CommonSound::Swing, position,
                                          teamId());
    }
}

void ArmController::DrivePunch(int index) {
    constexpr float kSlowestParticleSteps = 4.1f;
    constexpr float kParticleLean = 0.2f;
    ArmSettings& arm = _armSettings[index];

    // Strength 1 gives a particle every 4 steps, strength 3 every 2. The floor of 1 keeps the
    // modulo below from dividing by zero.
    const int particleSteps = std::max(1, CeilToInt(kSlowestParticleSteps - arm.actionMultiply()));
    if (!arm.punchingSe && arm.PunchingAttack() && _fixedUpdateCount % particleSteps == 0) {
        const Vector3 facing = Slerp(transform().forward(), arm.currentVelocity().normalized(), kParticleLean);
        EffectsManager::CommonEffect(CommonEffets::PunchParticle, arm.GetCurrentBodyPosWorld(), facing, eTEAM_ID::P0);
    }

    // A gadget swings by its own weight, unless its holder is flailing on its back.
    if (GetGadgetMass(index) > 0 && !_sensor->isLoserCounting()) {
        return;
    }
    const BodyController& posture = *_sensor->bodyController();
    // The push fades as the punch extends: strength 2 at ratio 0.25 gives 1.5, and full reach
    // gives nothing.
    const float effort = Clamp01(1 - arm.punchingRatio) * arm.actionMultiply();
    const float force =
        BattleParam::punchForce * Clamp01(_param->applyMass() * posture.massRatio()) * posture.verticalRatio();
    RigidBody& claw = *arm.armPhys()->lastBody();
    // The direction is normalized, so the distance to the target does not change the force.
    claw.AddForce((arm.targetPosWorld() - claw.position()).normalized() * (effort * force));
}

void ArmController::SendPunch(int right, float ratio) {
    MessageWriter writer = SendMessageStart(MSG_PUNCH);
    writer.WriteByte(right);
    writer.WriteFloat(ratio);
    SendMessageEnd(writer, eNetworkChannels::PreferReliable);
}

void ArmController::RecvPunch(MessageReader& reader) {
    const int right = reader.ReadIndex(kArmCount);
    const float ratio = Clamp(reader.ReadFloat(), kWeakestPunch, kStrongestPunch);
    // An arm that is already punching ignores the message, so it is not charged stamina twice.
    if (!IsPunchingState(right)) {
        BeginPunch(right, ratio);
    }
}

}  // namespace zentrox
