#pragma once

#include "creatures/arms/arm_settings.h"
#include "gadgets/gadget_type.h"
#include "net/network_platform_behaviour.h"

namespace zentrox {

class GadgetMountPoints;
class ParticleEmitter;
class VoskAi;
struct UnitVector;

/// Turns a creature's input into the movement of its two arms: reaching, punching, guarding, biting, and taking,
/// dropping and throwing gadgets. Index 0 is the left arm and 1 the right.
class ArmController : public NetworkPlatformBehaviour {
public:
    using ArmSettings = zentrox::ArmSettings;
    MEMBER_ENUM(eArmState, int, Default, PREACTION, PUNCHING, AFTERPUNCH, GUARD, Down);

    static constexpr int kArmCount = 2;
    static constexpr Color trailEnemyColor{1, 0.4f, 0.2f, 1};

    ArmSettings& armSettings(int index) { return _armSettings.at(index); }
    const ArmSettings& armSettings(int index) const { return _armSettings.at(index); }
    Ref<InputBase> input() const { return _input; }
    Ref<CreatureBody> creatureBody() const { return _sensor; }
    Ref<ParameterHolder> param() const { return _param; }
    Ref<Transform> armParent() const { return _armParent ? _armParent : transform(); }
    eTEAM_ID teamId() const;
    float dexterity() const;
    float ArmSpeed(int /*index*/) const { return dexterity() * armSpeedMultiplier; }

    eArmState GetArmState(int index) const { return _armState.at(index); }
    Ref<PhysicsRotationSyncerArm> GetArmPhysics(int index) const { return armSettings(index).armPhys(); }
    Ref<AttackSensorScissor> GetAttackSensorScissor(int index) const { return armSettings(index).scissors; }
    bool GetCrawClose(int index) const { return armSettings(index).crawClose; }

    Vector3 GetArmRatio(int index) const { return armSettings(index).currentPosRatio(); }
    void SetArmRatio(int index, Vector3 ratio) { armSettings(index).SetCurrentPosRatio(ratio); }
    void SetArmRatio(int index, const UnitVector& ratio);
    void GetArmBodyPos(int index, Vector3& position, Quaternion& rotation) const;
    void SetArmBodyPos(int index, Vector3 position, Quaternion rotation) const;
    Vector3 GetCurrentBodyPosRatio(int index) { return armSettings(index).GetCurrentBodyPosRatio(transform()); }
    Vector3 GetArmBodyPosWorld(int index) { return armSettings(index).GetCurrentBodyPosWorld(); }
    Vector3 GetArmCenterPosWorld(int index) const;
    /// Midway between the arms.
    Vector3 GetArmCenterPosWorld() const;
    Vector3 GetRelativeVelocity(Vector3 velocity) const;
    /// Places the arm's target again, after what it holds has changed its stance.
    void ApplyNextPos(int index);

    float GetArmStamina(int index) const { return GetArmPhysics(index)->stamina(); }
    float GetMinimumStamina() const { return std::min(GetArmStamina(0), GetArmStamina(1)); }
    void SetArmStamina(int index, float stamina) const { GetArmPhysics(index)->SetStamina(stamina); }

    bool IsPunchingState(int index) const { return GetArmState(index) == eArmState::PUNCHING; }
    /// The punch is still on its way out, and can be steered.
    bool IsPunchingHoming(int index) const;
    bool IsGuarding(int index) const { return GetArmState(index) == eArmState::GUARD; }
    bool IsAnyArmPunching() const { return std::ranges::any_of(_armSettings, &ArmSettings::isPunching); }
    bool IsAnyArmGuarding() const { return std::ranges::any_of(_armSettings, &ArmSettings::isGuarding); }
    bool IsAnyArmPunchingOrPreparing() const;
    float PunchigRatioGt() const { return std::max(_armSettings[0].punchingRatio, _armSettings[1].punchingRatio); }
    /// How hard the arms push against the edges of their boxes, which leans the body.
    Vector3 armOutput() const { return (_armSettings[0].cutoutRatio + _armSettings[1].cutoutRatio) / 2; }
    /// The roll that comes of one arm pushing up and the other down.
    Vector3 armTorqueOutput() const;

    Ref<Gadget> GetGadget(int index) const { return armSettings(index).gadget; }
    /// These two also count a two-hand gadget that the other arm holds.
    eGadgetType GetGadgetType(int index) const;
    float GetGadgetMass(int index) const;
    bool IsTwoHand() const { return std::ranges::any_of(_armSettings, &ArmSettings::isTwoHand); }
    Ref<Transform> GetHandNode(int right, eGadgetCategory cate) const;

    bool CanPickup(Ref<Gadget> gadget, int index) const;
    /// Returns the node that holds the gadget; empty when the arm is taken.
    Ref<Transform> Equip(Ref<Gadget> gadget, int right, bool lerp);
    /// For a gadget that already hangs below one of the arms.
    void Equip(Ref<Gadget> gadget);
    /// Only the local copy lets go; with `send` it tells its replicas.
    void Purge(int index, bool throwing, bool send);
    /// These two return the arm that held the gadget, or -1.
    int Purge(Ref<Gadget> gadget, bool throwing, bool send);
    int PurgeByCatch(Ref<Gadget> gadget, Vector3 pos);
    void OnDead();

    /// With the gadget and the arm. After a purge that found nothing to let go of, the gadget is empty.
    Event<Ref<Gadget>, int> onEquip;
    Event<Ref<Gadget>, int> onPurge;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    Routine OnStartRoutine() override;
    void OnStep() override;

    /// In pose mode the input source may rewrite `craw`, the wish to close the claw.
    virtual void UpdateArmState(int index, bool& craw);
    virtual void UpdateGuardState(int index);
    virtual bool IsPunchingExtension(int right);
    virtual bool DoesResetToTargetBodyAfterPuch(int /*index*/) const { return true; }

private:
    static constexpr uint8_t MSG_PURGE = 1;
    static constexpr uint8_t MSG_PUNCH = 2;

    /// How a wanted target is held to the reach box.
    struct Reach {
        bool defaultstance = false;  ///< a held gadget may push it forward
        bool clamp = true;
        Vector3 clampMinRatio;  ///< moves the box's rear face by these shares of its sizes
    };

    void PreparePunchParticle();
    void DrainForGadgets(int index) const;
    Vector3 GetDeltaLength(int index) const;
    void FollowPunchingRatio(int index);
    void MoveTarget(int index, Vector3 velocityRatio, bool& craw, const Reach& reach);
    void HoldGuard(int index, Vector3 velocityRatio, bool& craw);
    void ApplyNextPos(int index, Vector3 next, bool& craw, const Reach& reach);
    void ApplyPoseFromInput(int index, bool& craw);
    Vector3 SwingBackAllowance(int index) const;

    void WindUp(int index, Vector3 velocityRatio, bool& craw);
    void BeginPunch(int right, float ratio);
    void UpdatePunch(int index, Vector3 velocityRatio, bool isHeld, bool& craw);
    bool IsPunchExtended(int index, bool isHeld);
    void EndPunch(int index);
    void BeginAttack(int index);
    void PlaySwingSound(const ArmSettings& arm) const;
    void DrivePunch(int index);
    void SendPunch(int right, float ratio);
    void RecvPunch(MessageReader& reader);

    void UpdateTrigger(int index);
    bool PassTriggerToGadget(int index);
    void UpdateGrip(int index, bool craw);
    void UpdateGripOnGadget(int index);
    void ThrowOrLose(int index);
    void PurgeReal(int index, bool throwing);
    void OnZeroCount();
    void SendPurge(int index, bool throwing, Vector3 direction, std::optional<Vector3> effectPosition);
    void RecvPurge(MessageReader& reader);

    std::array<ArmSettings, kArmCount> _armSettings;
    Ref<Transform> _armParent;
    float _defaultClose = 0;  ///< of an empty claw at rest
    Ref<ParticleEmitter> _punchParticle;
    Vector3 _swingBackRatio = Vector3::one;
    float _swingBackSide = 0;  ///< how far outward an arm swings as it goes behind its box

    Ref<InputBase> _input;
    Ref<CreatureBody> _sensor;
    Ref<VoskAi> _ai;
    Ref<ParameterHolder> _param;
    Ref<GadgetMountPoints> _gadgetMountPoints;
    std::array<eArmState, kArmCount> _armState{};
    float armSpeedMultiplier = 0;
    uint32_t _fixedUpdateCount = 0;
};

}  // namespace zentrox
