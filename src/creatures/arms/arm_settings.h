#pragma once

#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "framework/caches/time_cache.h"
#include "framework/math/axis.h"
#include "gadgets/box.h"

namespace zentrox {

class ArmController;
class WeaponTrail;

/// How the target's path is laid through the reach box: straight, or bent round the body.
NAMED_ENUM(ArmLerpMode, int, Rectangular, Sphere);

/// One arm's half of the arm controller: its reach box and target, its claw, and what it holds.
///
/// Positions are in the frame of `parent`, which is the controller's arm parent. A ratio runs from 0 to 1 across the
/// reach box on each axis: x to the right, y up, z forward.
class ArmSettings {
public:
    void ListFields(FieldList& fields);

    /// At the controller's creation.
    void SetArmPhys(Ref<ArmController> controller, Ref<PhysicsRotationSyncerArm> arm);
    /// At its start.
    void Setup(int index, const Transform& parent);

    const Box& area() const { return _area; }
    Vector3 moveVelocity() const { return _moveVelocity; }
    Vector3 currentPosRatio() const { return _area.GetRatio(currentPos); }
    void SetCurrentPosRatio(Vector3 ratio) { currentPos = _area.RatioToPos(ratio); }
    Vector3 CalcPosRatio(Vector3 localPos) const { return localArea.GetRatio(localPos); }

    Ref<Transform> target() const { return _target; }
    Vector3 targetPosWorld() const { return _target->position(); }
    void CalcCurrentPos(const Transform& parent);
    void ApplyCurrentPos(const Transform& parent, Vector3 offset) const;
    void ResetTargetToBody(const Transform& parent);

    /// Where the claw really is, which trails the target. These hold for the frame.
    Vector3 GetCurrentBodyPosWorld();
    Vector3 GetCurrentBodyPos(const Transform& parent);
    Vector3 GetCurrentBodyPosRatio(const Transform& parent) { return CalcPosRatio(GetCurrentBodyPos(parent)); }

    /// The hand.
    Ref<RigidBody> effectorParentBody() const { return _effectorParentBody; }
    void GetCurrentParentBodyPos(const Transform& parent, Vector3& pos, Quaternion& rot) const;
    void SetCurrentBodyPos(const Transform& parent, Vector3 pos, Quaternion rot) const;
    Vector3 parentDiffVec() const;
    float parentDiff() const { return parentDiffVec().magnitude() / _area.size().x; }
    Vector3 currentVelocity() const;
    Vector3 currentRelativeVelocity() const;
    /// How far ahead of the creature's centre the arm can reach.
    float armLength();

    Ref<PhysicsRotationSyncerArm> armPhys() const { return _armPhys; }
    PhysicsRotationSyncerArm::eState armState() const { return _armPhys->State(); }
    bool isPunching() const { return _armPhys->isPunching(); }
    bool isGuarding() const { return _armPhys->isGuarding(); }
    float actionMultiply() const { return _armPhys->actionMultiply; }
    bool PunchingAttack() const { return _armPhys->PunchingAttack; }
    void SetPunchingAttack(bool attack);

    Ref<Gadget> handledGadget() const { return gadget ? gadget : twoHandGadget; }
    bool isTwoHand() const;
    bool canPurge() const;
    bool canPickup() const;
    float punchStaminaWaste() const;
    bool hasStamina() const;
    /// Holds for the frame.
    bool canPunch();
    bool canAiGadPunch() const;
    bool canAiPunch() { return canAiGadPunch() || canPunch() || isGuarding(); }
    /// Lets go of the own or the shared gadget, if it agrees, and returns it.
    Ref<Gadget> Purge(ArmSettings& otherArm, bool isThrow);

    bool hasClaw() const { return static_cast<bool>(_claw); }
    /// Poses the claw, from 0 open to 1 closed, and tells its sensor whether to bite.
    void SetCraw(float craw, bool attack);
    void SetCrawRatio(float ratio) const;

    void SetTrail(bool on) const;
    void SetTrailColor(Color color) const;
    void DisableTrails() const;

    Box localArea;  ///< the bounds of the target's movement; at the start, the reach box
    Vector3 currentPos;
    ArmLerpMode armLerpMode = ArmLerpMode::Rectangular;
    Vector3 centerOffset;
    Vector3 cutoutRatio;  ///< how far the last move was cut off by the box, in steps

    Vector3 attackBeginRatio;
    float punchingRatio = 0;  ///< the punch's progress in depth
    Vector3 punchingVector;   ///< its direction when it began to attack
    bool punchingSe = false;  ///< a punch has begun and is not attacking yet

    Ref<AttackSensorScissor> scissors;
    bool crawClose = false;
    Ref<Gadget> gadget;
    Ref<Gadget> twoHandGadget;  ///< held by the other arm, and gripped by this one too
    bool shoulderTrigger = false;
    bool throwing = false;  ///< the present punch will end in a throw

private:
    Box _area;
    Ref<Transform> _target;
    Vector3 _moveVelocity{3, 3, 2};
    Ref<Transform> _claw;
    eAXIS _clawAxis = eAXIS::Z;
    float _claw_open = -70;  ///< degrees about the axis
    float _claw_close = 5;
    std::array<Quaternion, 2> _clawRotations;  ///< open and closed, for a claw without an axis
    std::array<Vector3, 2> _clawAngles;        ///< the same as Euler angles, where not zero
    std::vector<Ref<WeaponTrail>> _trailObjects;

    Ref<ArmController> _armController;
    int _index = 0;
    Ref<PhysicsRotationSyncerArm> _armPhys;
    Ref<RigidBody> _effectorParentBody;
    Ref<RigidBody> _effectorEndBody;
    Vector3 _clawDefaultRot;
    float _armLength = 0;
    TimeCache<Vector3> _bodyPosWorld;
    TimeCache<Vector3> _currentBodyPosCache;
    TimeCache<bool> _canPunch;
};

}  // namespace zentrox
