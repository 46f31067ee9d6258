/*
 * Decides when claws close, when a held gadget is dropped and which gadget an arm goes to fetch.
 * An empty claw largely follows crawValue, which SampleClaw renews from the sensor at most once a
 * second, so that a bite lasts. OnEquip remembers a gadget for each arm, and with
 * PickingUpMyWeapon that one comes first in IsPickingUp and PuickupTarget.
 */
#include "battle/stage/center_of_stage.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/creature_body.h"
#include "creatures/bounds/dead_altitude.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/gadget.h"
#include "gadgets/skills/skill_interface.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

namespace {

using eScissorHit = AttackSensorScissor::eScissorHit;

constexpr float kClawSampleSeconds = 1;
constexpr float kSnapShareOfReach = 0.7f;

bool IsOnStage(Vector3 position, Ref<VoskAi> ai, float marginRatio) {
    return !CenterOfStage::isExists() || CenterOfStage::Instance()->OnStage(position, ai, marginRatio);
}

}  // namespace

bool VoskAi::ClawRatio(int index) {
    const Ref<AttackSensorScissor> claw = m_scissorSensors.at(index);
    if (isRooted() || (claw && claw->isCatchingGadgets())) {
        return false;
    }
    SampleClaw(index);

    Arm& arm = _arms[index];
    const bool grabs = HasAiFlag(AI_FLAGS::ScissorEnable);
    if (arm.armState == eARMSTATE::Guard || (grabs && arm.crawValue)) {
        return !SeesGadget(index) || HasAiFlag(AI_FLAGS::Parry);
    }

    // Only a creature that holds on may bite between two samples.
    if (grabs && KeepsStretching(index)) {
        // Moving the clock along with the value makes this bite last; otherwise the next
        // SampleClaw could undo it at once.
        arm.crawValue = true;
        arm.crawTime = Time::now();
        return true;
    }
    return false;
}

void VoskAi::SampleClaw(int index) {
    Arm& arm = _arms[index];
    if (!m_scissorSensors[index] || Time::now() <= arm.crawTime + kClawSampleSeconds) {
        return;
    }
    switch (m_scissorSensors[index]->castHit) {
        case eScissorHit::Gadget:
            arm.crawValue = HasAiFlag(AI_FLAGS::Parry);
            break;
        case eScissorHit::Body:
            // Without ScissorContinuation a body makes the claw alternate: sampled at 10, 11.1 and
            // 12.2 seconds, an open claw bites, lets go and bites again. With the flag it stays
            // shut.
            arm.crawValue = HasAiFlag(AI_FLAGS::ScissorContinuation) || !arm.crawValue;
            break;
        case eScissorHit::None:
            arm.crawValue = false;
            break;
    }
    arm.crawTime = Time::now();
}

bool VoskAi::SeesGadget(int index) const {
    return m_scissorSensors[index] && m_scissorSensors[index]->castHit == eScissorHit::Gadget;
}

bool VoskAi::ClawRatioPlayer(int index) const {
    return m_scissorSensors.at(index) && m_scissorSensors[index]->castHit != eScissorHit::None;
}

bool VoskAi::KeepsStretching(int index) const {
    return HasAiFlag(AI_FLAGS::ScissorContinuation) && ClawRatioPlayer(index);
}

bool VoskAi::GadgetRatio(int index) const {
    const Ref<Gadget> gadget = GetGadget(index);
    const Ref<Gadget> other = GetGadget(1 - index);
    const bool isIdle = !gadget || !gadget->isMotionReady() || (other && other->isAttacking());
    // The sine changes sign about every 3.14 seconds, so an idle claw is shut and open for that
    // long by turns, on one clock for both arms.
    return isIdle && std::sin(Time::now()) > 0;
}

// A skill can only force a drop, as its false passes the question on, while a gadget whose hook
// returns true decides either way. The altitude counts only when both leave it open.
bool VoskAi::Purge(int index) {
    if (const Ref<ISkill> skill = hyperSkill(); skill && skill->Purge(index)) {
        return true;
    }
    bool drop = false;
    if (const Ref<Gadget> gadget = GetGadget(index); gadget && gadget->ModifyAiPurge(drop, *this)) {
        return drop;
    }
    return centerPosition().y < DeadAltitude::itemDropAltitude();
}

void VoskAi::OnEquip(Ref<Gadget> gadget, int index) {
    if (!gadget || _arms.at(index).firstGadget) {
        return;
    }
    _arms[index].firstGadget = gadget;
    // A two-handed gadget is noted for both arms, replacing what the other arm had noted before.
    if (gadget->isTwoHand()) {
        _arms[1 - index].firstGadget = gadget;
    }
}

/// The gadget that the arm goes back for, as long as that still exists.
Ref<Gadget> VoskAi::ownWeapon(int index) const {
    return HasAiFlag(AI_FLAGS::PickingUpMyWeapon) ? _arms.at(index).firstGadget : nullptr;
}

bool VoskAi::IsPickingUp(int index, eGadgetType gadType) const {
    if (const Ref<Gadget> own = ownWeapon(index)) {
        // Types are compared, so another gadget of the same type counts too.
        return gadType == own->gadgetType();
    }
    return HasAiFlag(AI_FLAGS::PickingUp) ||
           (gadType == eGadgetType::StageObj && HasAiFlag(AI_FLAGS::PickingUpStageObj));
}

Ref<Gadget> VoskAi::PuickupTarget(int index, float range, bool force) const {
    const Ref<VoskAi> self = _myBody->voskAi();
    const auto canFetch = [&](Ref<Gadget> gadget) { return gadget && IsOnStage(gadget->centerPosition(), self, 0); };
    if (const Ref<Gadget> own = ownWeapon(index); canFetch(own)) {
        return own;
    }

    const Vector3 claw = _armController->GetArmBodyPosWorld(index);
    if ((!HasAiFlag(AI_FLAGS::PickingUp) && !force) || !IsOnStage(claw, self, 1) || !BattleGadgetManager::isExists()) {
        return nullptr;
    }
    const BattleGadgetManager& gadgets = *BattleGadgetManager::Instance();
    // Only the single nearest gadget is tried. If it lies off the stage, the search doesn't go on
    // to the next one, but falls through to the props or to nothing.
    if (const Ref<Gadget> nearest = gadgets.GetNearest(claw, range); canFetch(nearest)) {
        return nearest;
    }
    const Ref<Gadget> prop = force ? gadgets.GetNearestStage(claw, transform().forward(), range) : nullptr;
    return canFetch(prop) ? prop : nullptr;
}

REGISTER_COMPONENT(VoskAiMantis);

bool VoskAiMantis::ClawRatio(int index) {
    // With a reach of 10 it snaps at distances below 7. A snap skips the base method, so neither
    // its rooted test nor SampleClaw runs.
    const bool snaps =
        !GetGadget(0) && IsPunching(index) && targetDistance() < kSnapShareOfReach * GetAttackRange(index);
    return snaps || VoskAi::ClawRatio(index);
}

}  // namespace zentrox
