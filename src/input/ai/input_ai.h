#pragma once

#include "input/input_base.h"

namespace zentrox {

class ArmController;
class Gadget;
class ParameterHolder;
class RigidBody;
class VoskAi;

/// The input of a computer fighter, which answers from the creature's `VoskAi`. The players' inputs derive from it,
/// and keep the answers that a player does not give.
class InputAi : public InputBase {
public:
    /// What computer opponents do in a practice battle: fight, stand still, or stand still and guard.
    MEMBER_ENUM(PracticeAiMode, int, NORMAL, STOP, GUARD, NUM);

    static inline PracticeAiMode practiceAiMode = PracticeAiMode::NORMAL;
    static bool stopAi();

    Ref<VoskAi> ai() const { return m_VoskAi; }
    Ref<Gadget> GetGadget(int right) const;
    /// The kind walks sideways.
    bool sideWalker() const;
    virtual Ref<CreatureBody> currentTarget();

    float inputCamRotY() override;
    Vector3 lookDirection() override;

    Vector3 forceRatio() override;
    Vector3 desiredLocalDirection() override;
    Vector3 torqueRatio() override;
    bool powerTorque() override;
    bool isDash() override;
    bool isJumping() override;
    void GetDashDirection(Vector3& direction) override { direction = forceRatio(); }

    Vector3 struggleCenterOfMass() override;
    void GetStruggleTorque(Vector3& torque) override;
    bool doResurrect() override { return true; }

    float armRotY() override;
    Vector3 targetArmDiff() override;
    Vector3 ArmVelocityRatio(int right, Vector3& currentPosRatio, eGadgetType gadget, Vector3& centerOffset,
                             bool center) override;
    bool IsPunching(int right) override;
    bool IsShoulderTrigger(int right) override;
    bool IsCrawClose(int right) override;
    bool IsPickingUp(int right, eGadgetType gadType, Ref<AttackSensorScissor> scissor) override;
    bool Purge(int right) override;
    bool PurgeOnPunch(int right) override { return InputAi::Purge(right); }

    bool hyperMode() override;
    int sideKamehame() override;
    bool skilDownArm() override;

protected:
    void OnStart() override;
    void OnStep() override;

    Ref<ArmController> _armController;
    Ref<VoskAi> m_VoskAi;
    Ref<ParameterHolder> _params;
    Ref<RigidBody> _rigid;

private:
    bool _hyperReady = false;  ///< the gauge is full, and the creature has touched down since
};

}  // namespace zentrox
