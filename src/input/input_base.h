#pragma once

#include "engine/scene/component.h"
#include "framework/caches/time_cache.h"
#include "gadgets/gadget_type.h"
#include "input/vibration_event.h"

namespace zentrox {

class AttackSensorScissor;
class CreatureBody;
class IBattleCamera;
struct Collision;

/// The parts of a creature that follow taught or replicated motion instead of computed targets.
FLAGS_ENUM(ePoseMode, int, None = 0, Arm = 1, Leg = 2, All = 3);

/// What a creature wants to do. Its parts pull these answers in every physics step; the neutral ones given here leave
/// it standing still with relaxed arms. `right` is 0 for the left arm and 1 for the right.
///
/// The queries are not const, because the sources answer from caches that they fill on demand.
class InputBase : public Component {
public:
    Ref<CreatureBody> creatureBody() const { return _myBody; }

    Ref<IBattleCamera> battleCamera() const { return _battleCamera; }
    void SetBattleCamera(Ref<IBattleCamera> camera) { _battleCamera = camera; }
    bool isCameraActive() const;
    /// Where the camera looks, or a point straight ahead.
    Vector3 targetPosition() const;
    bool lockOn() const { return _lockOn; }
    void SetLockOn(bool lockOn) { _lockOn = lockOn; }
    void LockOn() { _lockOn = true; }
    virtual float inputCamRotY() { return 0; }
    /// True when the source has a camera pitch to give.
    virtual bool GetCamRotX(float& /*input*/) { return false; }
    virtual Vector3 lookDirection() { return transform().forward(); }
    virtual Vector3 upVector();

    /// The walking direction in the body's frame, -1 to 1 on each axis.
    virtual Vector3 forceRatio() { return {}; }
    virtual Vector3 desiredLocalDirection() { return {}; }
    /// Its y turns the creature.
    virtual Vector3 torqueRatio() { return {}; }
    /// Turn harder for as long as something blocks the turn.
    virtual bool powerTorque() { return false; }
    virtual float legRotY() { return torqueRatio().y; }
    /// Raises or lowers the body on its legs.
    virtual float BodyUpRatio() { return 0; }

    virtual bool isDash() { return false; }
    virtual bool isJumping() { return false; }
    virtual void GetDashDirection(Vector3& /*direction*/) {}
    virtual void ClearDashDirection() {}
    virtual bool wallChange() { return false; }
    virtual bool wallQuit() { return false; }

    /// Where a creature on its back throws its weight, in the body's frame.
    virtual Vector3 struggleCenterOfMass() { return {}; }
    virtual void GetStruggleTorque(Vector3& /*torque*/) {}
    virtual bool doResurrect() { return false; }

    /// The arms' pitch, which also tips the body.
    float armRotX() const { return _armRotX; }
    void SetArmRotX(float pitch) { _armRotX = pitch; }
    virtual float armRotY() { return 0; }
    /// From the arms' centre to what they aim at, in the body's frame.
    virtual Vector3 targetArmDiff() { return _targetArmDiff.value(); }
    /// How fast an arm's target should move along each axis of its reach box.
    virtual Vector3 ArmVelocityRatio(int /*right*/, Vector3& /*currentPosRatio*/, eGadgetType /*gadget*/,
                                     Vector3& /*centerOffset*/, bool /*center*/) {
        return {};
    }

    virtual ePoseMode isMotionMode() { return ePoseMode::None; }
    /// True when every bit of `pose` is set.
    bool HasPoseMode(ePoseMode pose) { return (isMotionMode() & pose) == pose; }
    /// Poses an arm outright, in arm pose mode.
    virtual void ArmMotionRatio(int /*right*/, Vector3& /*arm*/, bool& /*craw*/, Vector3& /*cutoutRatio*/) {}

    virtual bool IsPunching(int /*right*/) { return false; }
    virtual bool ArmStreaching(int right) { return IsPunching(right); }
    virtual bool IsShoulderTrigger(int /*right*/) { return false; }
    virtual bool IsGuard(int right) { return IsShoulderTrigger(right); }
    virtual bool IsCrawClose(int /*right*/) { return false; }
    virtual bool IsPickingUp(int /*right*/, eGadgetType /*gadType*/, Ref<AttackSensorScissor> /*scissor*/) {
        return false;
    }
    virtual bool Purge(int /*right*/) { return false; }
    virtual bool PurgeOnPunch(int /*right*/) { return false; }

    virtual bool hyperMode() { return false; }
    virtual bool stayHyper() { return false; }
    /// The side on which a skill is charged: -1, 0 or 1.
    virtual int sideKamehame() { return 0; }
    virtual int SideSpin(int /*current*/) { return sideKamehame(); }
    virtual bool skilDownArm() { return false; }

    /// An arm touched something, or was caught, in which case there is no collision. `right` may be 2 for both arms.
    virtual void OnCollideArm(int /*right*/, const Collision* /*collision*/, eVibEvent /*vibEvent*/) {}
    /// The creature was hit along `damage`.
    virtual void OnDamage(const Vector3& damage, eVibEvent vibEvent);

protected:
    void OnStart() override;

    TimeCache<Vector3> _targetArmDiff;
    Ref<CreatureBody> _myBody;

private:
    Ref<IBattleCamera> _battleCamera;
    float _armRotX = 0;
    bool _lockOn = false;
};

}  // namespace zentrox
