/*
 * Drives powered gadgets: one module turns the arm's aim into acceleration and torque on the
 * equipped body, the other meets running costs from a charge and then from the arm's stamina. Both
 * learn their holder through a subscription made in Setup. Consume marks the charge as in use, and
 * Step counts that mark down before any recovery starts.
 */
#include "gadgets/modules/power_modules.h"

#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/tuning/battle_param.h"
#include "framework/math/vector_extensions.h"

namespace zentrox {

void GadgetModuleThrust::Setup(Ref<Gadget> gadget) {
    GadgetModule::Setup(gadget);
    TrackHolder(_parentCreature);
}

bool GadgetModuleThrust::FixedUpdateThrust(float ratio) {
    constexpr float kLoneJetBoost = 2.5f;
    const Ref<RigidBody> body = _gadget->equipRigidbody();
    if (!_parentCreature || !body) {
        return false;
    }

    const ArmController& arms = *_parentCreature->armController();
    const Vector3 aim = arms.GetArmRatio(_gadget->Right());
    // An aim of 0.5 on both axes is the centre and gives (0, 0, 1) in the ground's frame.
    const Vector3 direction =
        _parentCreature->legController()->groundRotation() * Clamp1_1({aim.x - 0.5f, aim.y - 0.5f, 1});
    // `1 - Right()` is the other hand. At a force of 500, a lone jet pushes with 1250, and a pair
    // with 500 each.
    const float boost = arms.GetGadgetType(1 - _gadget->Right()) == eGadgetType::Jet ? 1 : kLoneJetBoost;
    body->AddForce(direction * (boost * _thrusterForce * ratio), Push::Acceleration);

    const Vector3 turn = NormalizedAngles(Quaternion::FromTo(_gadget->aimDirection(), direction).eulerAngles());
    // Subtracting the present spin weakens the torque as the body reaches the wanted turn rate,
    // which damps overshoot.
    body->AddTorque((turn - body->angularVelocity()) * BattleParam::syncForceTorque, Push::Acceleration);
    return true;
}

void GadgetEnegyConsume::ListFields(FieldList& fields) {
    fields.Add("_energy", _energy);
    fields.Add("_staminaWastePerSec", _staminaWastePerSec);
    fields.Add("_staminaWasteArmPerSec", _staminaWasteArmPerSec);
    fields.Add("_recoverPerSec", _recoverPerSec);
    fields.Add("_noConsumeOnHyper", _noConsumeOnHyper);
    fields.Add("canUseStamine", canUseStamine);
    fields.Add("recoverOnlyGround", recoverOnlyGround);
}

void GadgetEnegyConsume::Setup(Ref<Gadget> gadget) {
    GadgetModule::Setup(gadget);
    TrackHolder(_parentCreature);
}

void GadgetEnegyConsume::Setup(Ref<Gadget> gadget, float energyPerSec, bool useStamina) {
    _staminaWastePerSec = energyPerSec;
    canUseStamine = useStamina;
    Setup(gadget);
}

bool GadgetEnegyConsume::Consume(float ratio) {
    _consumeRatio = ratio;
    // A refused payment clears the in-use count at once instead of letting it run out.
    SetConsumed(Pay(_staminaWastePerSec * Time::kStepSeconds * ratio));
    return isConsumed();
}

bool GadgetEnegyConsume::Pay(float amount) {
    // Hyper mode waives the last resort: the arm's stamina where that may be used, and otherwise the energy.
    const bool isWaived = _noConsumeOnHyper && _parentCreature && _parentCreature->isHyper();
    if (isWaived && !canUseStamine) {
        return true;
    }
    if (_energy > amount) {
        _energy -= amount;
        return true;
    }
    if (isWaived) {
        return true;
    }

    const bool armPays = canUseStamine && _gadget->parentArm() && _gadget->parentArm()->stamina() > 0;
    if (armPays) {
        // The remainder is dropped because staminaWastePerSec charges the arm nothing while any
        // energy is left.
        _energy = 0;
    }
    return armPays;
}

float GadgetEnegyConsume::staminaWastePerSec() const {
    if (!isConsumed() || !canUseStamine || _energy > 0) {
        return 0;
    }
    const float waste = _staminaWasteArmPerSec * _consumeRatio;
    if (const Ref<PhysicsRotationSyncerArm> arm = _gadget->parentArm(); arm && arm->stamina() < waste) {
        // This query has a side effect: asking for the cost also holds back the recovery of an arm
        // that cannot meet it.
        arm->StopRecovFrame();
    }
    return waste;
}

void GadgetEnegyConsume::Step() {
    // A paid step sets the count to 2, so after the last payment two calls count down and the
    // third is the first that can recharge.
    if (comsumed > 0) {
        --comsumed;
    } else if (_recoverPerSec > 0 && !(recoverOnlyGround && _parentCreature && !_parentCreature->isOnGround())) {
        _energy = std::min(1.0f, _energy + _recoverPerSec * Time::kStepSeconds);
    }
}

}  // namespace zentrox
