#pragma once

#include "battle/effects/common_effects.h"
#include "engine/assets/asset.h"
#include "gadgets/gadget_type.h"
#include "input/ai/ai_arm_state.h"
#include "net/network_platform_behaviour.h"

namespace zentrox {

class ArmController;
class AttackSensorScissor;
class AudioClip;
class Collider;
class RigidBody;
class VoskAi;
struct SoundEffectInfo;

/// The base of everything that a creature can hold or ride.
/// TODO(gadgets): so far this is only what arms and claws ask of one.
class Gadget : public NetworkPlatformBehaviour {
public:
    MEMBER_ENUM(eSTATE, int, Idle, Equiped, Purged, Catched);

    eSTATE State() const { return _state; }
    void SetState(eSTATE state) { _state = state; }
    void SetFlag(eGadgetFlags /*flags*/) {}
    eGadgetType gadgetType() const { return eGadgetType::None; }
    Ref<ArmController> armController() const { return nullptr; }
    Ref<RigidBody> purgedRigidBody() const { return nullptr; }
    Vector3 throwDirection() const { return {}; }
    Vector3 aimDirection() const { return transform().forward(); }
    float Range() const { return 0; }
    float attackMass() const { return 0; }
    float staminaWasteMulForPunch() const { return 1; }
    float staminaWastePerSec() const { return 0; }
    bool purgeOnDown() const { return false; }
    bool canPurge() const { return _state == eSTATE::Equiped; }
    bool canParry() const { return false; }
    bool Parry() { return false; }
    AssetRef<AudioClip> swingSound() const { return nullptr; }
    const SoundEffectInfo* soundSwingOtherHand() const { return nullptr; }

    virtual Ref<RigidBody> mainRigidbody() const { return nullptr; }
    virtual void SetKinematic(bool /*kinematic*/) {}
    virtual void SetMassRatio(float /*ratio*/) {}

    virtual bool isTwoHand() const { return false; }
    virtual bool isRider() const { return false; }
    eGadgetCategory gadgetCategory() const { return eGadgetCategory::Sword; }
    Vector3 viewerPosition() const { return centerPosition(); }
    float ViewerRange() const { return Range(); }
    Vector3 centerPosition() const { return transform().position(); }
    bool isAttacking() const { return false; }
    virtual bool isMotionReady() { return false; }
    virtual bool canAiPunch() { return false; }
    virtual bool GetAiPunching(bool& /*punching*/) { return false; }
    virtual bool GetAiTrigger(bool& /*trigger*/, Ref<VoskAi> /*ai*/) { return false; }
    virtual bool GetAiTriggerOtherSide(bool& /*trigger*/, Ref<VoskAi> /*ai*/) { return false; }
    virtual bool ModifyAiPurge(bool& /*purge*/, Ref<VoskAi> /*ai*/) { return false; }
    virtual bool ModifyAiArmVelocity(Vector3& /*velocity*/, int /*right*/, Vector3 /*posRatio*/, eARMSTATE /*state*/) {
        return false;
    }
    virtual bool ModifyAiArmRotYRatio(float& /*ratio*/) { return false; }
    virtual bool ModifyAiForceRatio(Vector3& /*direction*/) { return false; }
    virtual void ModifyLookPosition(Vector3& /*pos*/, float& /*additiveZ*/, bool /*mine*/) {}
    virtual bool CanEquip(Ref<AttackSensorScissor> /*claw*/) { return false; }
    virtual bool OnPurge(bool /*throwing*/) { return true; }
    virtual bool SetAttackTrail(bool /*active*/, int /*index*/) { return false; }
    virtual CommonEffets GetAttackEffect(bool /*stay*/, Ref<Collider> /*collider*/) { return CommonEffets::Impact; }
    /// A two-hand gadget halves the recovery of both its arms for the next step.
    virtual void HalfRecovFrame() {}

    virtual void TriggerAction() {}
    virtual bool TriggerStayAction() { return false; }
    virtual void TriggerReleaseAction() {}
    virtual void TriggerActionOtherSide() {}
    virtual bool TriggerStayActionOtherSide() { return false; }

    void RequestEquip(Ref<ArmController> /*arms*/, int /*right*/) {}
    void ReservePickup(Ref<AttackSensorScissor> /*claw*/) {}
    void SetPurgedVelocityDirection(Vector3 /*direction*/) {}
    void GetDefaultZStance(Vector3& /*point*/, Vector3 /*min*/, Vector3 /*size*/) const {}
    bool IsExtendPunch(Vector3 /*punchingVector*/, Quaternion /*inverseRotation*/) { return false; }

private:
    eSTATE _state = eSTATE::Idle;
};

}  // namespace zentrox
