#pragma once

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "battle/team.h"
#include "engine/scene/component.h"
#include "framework/caches/frame_cache.h"
#include "framework/caches/time_cache.h"
#include "framework/physics/raycast_manager.h"
#include "gadgets/gadget_type.h"
#include "gadgets/skills/skill_type.h"
#include "input/ai/ai_arm_state.h"
#include "input/ai/ai_flags.h"

namespace zentrox {

class ArmController;
class ArmSettings;
class AttackSensorScissor;
class BodyController;
class CollisionSensorCluster;
class CreatureBody;
class Gadget;
class IBattleCamera;
class InputBase;
class ISkill;
class NavigationAgent;
class ParameterHolder;
class RigidBody;

/// `FIRST_GROUND`: the creature has stood on the ground or been hit. Until then it does not turn.
FLAGS_ENUM(AI_STATE_FLAGS, int, None = 0, FIRST_GROUND = 1);

/// The mind of a creature. Every creature has one; for a player it only chooses the target.
///
/// The target is chosen in each physics step and the arms' states in each frame. Everything else is worked out when it
/// is asked for, and then holds for the frame. Arm 0 is the left and arm 1 the right. Held gadgets and the active skill
/// may take over most answers through their hooks.
class VoskAi : public Component {
public:
    /// After the body has cached its pose, and before the parts that ask for answers.
    static constexpr int kPriority = -25;

    static constexpr float PUNCHING_INTERVAL = 3;  ///< seconds, at level 1

    MEMBER_ENUM(eSTATE, int, NORMAL, DAMAGED, LIFT_UP, LARIAT, PICKUP, RESCUE);
    using eARMSTATE = zentrox::eARMSTATE;
    using Skills = std::map<eSkills, Ref<ISkill>>;

    /// The target as seen from the body.
    struct TargetInfo {
        /// Without a target the figures keep their last values.
        void SetBody(Ref<CreatureBody> target, const CreatureBody& own);

        Ref<CreatureBody> targetBody;
        Vector3 targetLocal;       ///< between the ground points, in the body's frame
        float targetDistance = 0;  ///< to the edge of its body
        float targetAngle = 0;     ///< radians, positive to the right
    };

    int aiLevel() const { return _aiLevel; }
    void SetAiLevel(int level) { _aiLevel = level; }
    /// The number of downs through which it keeps struggling; 0 leaves that to the flags.
    int struggleCount() const { return _struggleCount; }
    void SetStruggleCount(int count) { _struggleCount = count; }
    AI_FLAGS flags() const { return _flags; }
    void SetFlags(AI_FLAGS flags) { _flags = flags; }
    bool HasAiFlag(AI_FLAGS flags) const { return (_flags & flags) == flags; }
    bool HasStateFlag(AI_STATE_FLAGS flags) const { return (_stateFlags & flags) == flags; }
    eSTATE State() const { return _state; }

    Ref<CreatureBody> myBody() const { return _myBody; }
    Ref<ParameterHolder> Params() const { return _params; }
    eTEAM_ID teamId() const;
    bool isPlayer() const;
    bool isHyper() const;
    /// Walks sideways, which a rider never does.
    bool sideWalker() const;
    bool hasAnyGadget() const;
    Vector3 centerPosition() const;

    /// Also chooses the skill that the computer uses.
    void SetSkills(const Skills& skills);
    bool skillSetuped() const { return _skillSetuped; }
    Ref<ISkill> GetSkill(eSkills kind) const;
    Ref<ISkill> activeSkill() const;

    Ref<CreatureBody> targetBody() const { return _targetBody; }
    /// These two force a target, dead or alive, until they are given none.
    void SetTargetBody(Ref<CreatureBody> body);
    void SetCalcTargetBody(Ref<CreatureBody> body) { _targetBodyOverride = body; }
    bool targetBodyExist() const { return _targetBodyExist; }
    /// Searches in the next step, and lets the player's camera lock on from any angle.
    void SetFirstSeek(bool seek);
    const TargetInfo& currentTarget() const { return _currentTarget; }
    float targetDistance() const { return _currentTarget.targetDistance; }
    Vector3 targetCenterPosition();
    /// Outside the closing zone this is the middle of the stage.
    Vector3 targetGroundPosition();
    /// Holds for this frame.
    void SetTargetGroundPosition(Vector3 position);

    /// The distance to keep while no arm can punch.
    float fightingRange() const { return _modifiedRange > 0 ? _modifiedRange : _aiRangeCache; }
    /// 0 returns to the creature's own.
    void SetFightingRange(float range) { _modifiedRange = range; }
    /// An arm's reach, with `gadofs` added to that of its gadget.
    float GetAttackRange(int index, float gadofs = 0) const;
    float attackRange() const;
    float punchingInterval() const;

    bool isCameraActive() const;
    Quaternion cameraRotation() const;
    Vector3 cameraPosition() const;
    bool isLockOn() const;
    /// Whether the target is near enough to the middle of that view to lock on to.
    bool CheckLockon(const Transform& camera);
    /// False when the target lies more than `thresould` radians aside and the turn leads further from it.
    bool CheckLockon(float rotY, float thresould) const;
    /// How hard the camera should turn to face along `direction`, from -1 to 1.
    float CameraTurnToward(Vector3 direction) const;
    /// Lets dashes, gadgets and skills move what a camera looks at. `mine` when it is this creature's camera.
    void ModifyLookPosition(Vector3& pos, float& additiveZ, bool mine) const;

    eARMSTATE GetArmState(int index) const { return _arms.at(index).armState; }
    void SetArmState(int index, eARMSTATE state);
    bool ReadyToPunch(int index) const;
    bool isAnyReadyToPunch() const { return ReadyToPunch(0) || ReadyToPunch(1); }
    bool CanPunch(int index) const;
    bool IsEnemyInAttackRange(int index) const { return _arms.at(index).inAttackRange; }
    bool IsPunching(int index);
    bool IsShoulderTrigger(int index);

    /// Whether an empty claw closes.
    virtual bool ClawRatio(int index);
    /// Something lies between the jaws.
    bool ClawRatioPlayer(int index) const;
    /// Whether the claw of an arm with a gadget closes.
    bool GadgetRatio(int index) const;
    bool Purge(int index);
    void OnEquip(Ref<Gadget> gadget, int index);
    bool IsPickingUp(int index, eGadgetType gadType) const;
    /// The gadget that an arm would go for. With `force` the flags do not matter, and props count too.
    Ref<Gadget> PuickupTarget(int index, float range, bool force) const;

    /// x and y steer the arm across its reach box; z is 1 to stretch it and -1 to pull it back.
    Vector3 ArmVerocityRatio(int index, Vector3 currentPosRatio, eGadgetType gadget, Vector3 centerOffset);
    Vector3 ArmVerocityRatioByHoming(int index, Vector3 point) const;
    /// Steers to the arm's own point in its box, and chooses another on arrival.
    Vector3 ArmVerocityRatioByTarget(int index, Vector3 currentPosRatio);
    void SetTarGetArmPosRatio(int index, Vector3 ratio) { _arms.at(index).targetArmPosRatio = ratio; }
    /// Steers a held gadget back inside a box-shaped arena.
    void ModifyArmByGadgetArea(Vector3& velocity, int index) const;
    void ModifyAiArmRotYRatio(float& ratio) const;

    bool struggleEnable() const;
    Vector3 struggleCenterOfMass() const;
    /// Where two arm inputs, given as the camera sees them, throw the weight of a creature on its back.
    Vector3 CalcStruggleCenter(Vector3 armL, Vector3 armR) const;

    /// The walking direction in the body's frame. Holds for a physics step.
    Vector3 forceRatio();
    /// Toward a standing point `range` short of the target. `aimove` adds the computer's own errands, dashes and ways
    /// round obstacles. The first call of a frame decides for the rest.
    Vector3 CalcDirection(float range, bool aimove, bool forceCalc);
    /// Straight at the target, keeping less of the sideways part of `prev` the nearer it is.
    Vector3 GetForceRatioForward(Vector3 prev, bool player);
    Vector3 GetForceRatioForward(bool player) { return GetForceRatioForward(CalcDirection(0, false, false), player); }
    /// The diagonal that brings `posw` nearer to `targetPosition`.
    Vector3 SetMoveTargetPosition(Vector3 targetPosition, Vector3 posw);
    Vector3 desiredLocalDirection() const { return _desiredLocalDirection; }
    Ref<NavigationAgent> naviMeshAgent();

    Vector3 torqueRatio();
    bool powerTorque() const { return _outOfAngle && _targetBody; }
    /// Degrees by which the creature faces away from its target.
    float rotAngleDiff() const { return _rotAngleDiff; }
    bool outOfAngle() const { return _outOfAngle; }

    bool dashExecute();
    bool jumpExecute() const { return _jumpUp; }
    bool shouldDashUp() const;
    bool shouldDashStamina() const;
    bool shouldDashFlag() const { return HasAiFlag(AI_FLAGS::JumpMoving); }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnStep() override;
    void OnFrame() override;
    void OnDisable() override;

    Ref<Gadget> GetGadget(int index) const;

private:
    static constexpr int kArmCount = 2;
    static constexpr int kNoArm = -1;

    /// What is known and intended of one arm.
    struct Arm {
        eARMSTATE armState = eARMSTATE::Default;
        bool armStateChanged = false;  ///< it is due a new point to steer to
        bool inAttackRange = false;
        bool armControlledByGadget = false;

        Vector3 myArmBodyPos;  ///< the claw, in the creature's frame
        Vector3 myArmBodyposRatio;
        int armTarget = 0;  ///< the enemy arm that it faces, or `kNoArm`
        float target_distance = 0;
        Vector3 armDefaultDirection;  ///< where it steers while idle or winding up
        Vector3 targetArmPosRatio;

        float crawTime = 0;
        bool crawValue = false;
        Ref<Gadget> firstGadget;

        TimeCache<bool> isPunching;
        TimeCache<bool> shoulderTrigger;
    };

    ArmSettings& settings(int index) const;
    bool isRooted() const;
    /// The active skill, but only in hyper mode.
    Ref<ISkill> hyperSkill() const;

    Ref<CreatureBody> calcTargetBody();
    Ref<CreatureBody> SeekPlayerTarget() const;
    Ref<CreatureBody> touchedTarget() const;
    bool isTargetLost() const;

    void DecideArmStates();
    void DecideStruggle();
    void FaceEnemyArm(int index);
    void NarrowArm(int index);
    void ShareEnemyArms();
    void DecideArm(int index, bool& punched);
    void ContinueWindUp(int index);
    float WindUpHeight(int index) const;
    eARMSTATE ChooseArmState(int index, bool& punched);
    bool ShouldGuard(int index) const;
    bool WantsToPunch(int index) const;

    void SampleClaw(int index);
    bool SeesGadget(int index) const;
    Ref<Gadget> ownWeapon(int index) const;

    Vector3 SteerPunch(int index, Vector3 currentPosRatio, eGadgetType gadget, Vector3 centerOffset) const;
    Vector3 SteerIdleArm(int index, Vector3 currentPosRatio);
    Vector3 CalcHomingArmLocalVector(int index) const;
    float GetArmZ(int index) const;
    float GetTargetArmZ(int index) const;
    bool KeepsStretching(int index) const;
    void RecalcTargetArmPos(int index);
    Vector2 PointOnContact(int index, float normalY);
    Vector2 PointOfStance(int index) const;
    Vector2 LimitArm(Vector2 point, int index) const;
    void ModifyArmVelocity(Vector3& velocity, int index, Vector3 currentPosRatio) const;
    void ModifyArmVelocityByGadget(Vector3& velocity, int index, Vector3 currentPosRatio);

    void EnterState(eSTATE state) { _state = _nextState = state; }
    Vector3 DecideForceRatio();
    Vector3 DecideDirection(float range, bool aimove, bool forceCalc);
    std::optional<Vector3> WalkToFallenAlly();
    /// With `ownOnly` only the first gadget that an arm held in this battle draws it.
    std::optional<Vector3> WalkToGadget(bool ownOnly);
    void EndErrand();
    Vector3 WalkToStandingPoint(float range, bool aimove);
    std::optional<Vector3> WalkRoundObstacle(float range);
    void RequestNaviRay();
    void CollectNaviRay();
    float DecideTurn();
    float SwingAcross(float angle);
    bool DecideDash();
    bool isOverVoid() const;

    std::array<Ref<CollisionSensorCluster>, kArmCount> m_Sensors;
    std::array<Ref<AttackSensorScissor>, kArmCount> m_scissorSensors;
    Ref<NavigationAgent> _navimeshAgent;
    AI_FLAGS _flags{};
    int _aiLevel = 0;
    int _struggleCount = 0;
    float _pendulumTime = 1;  ///< seconds of one swing of a side walker

    Ref<CreatureBody> _myBody;
    Ref<ParameterHolder> _params;
    Ref<ArmController> _armController;
    Ref<BodyController> _bodyCtrl;
    Ref<RigidBody> _rigid;
    Ref<InputBase> _input;
    Ref<IBattleCamera> _camera;
    float _aiRangeCache = 0;
    float _modifiedRange = 0;
    bool _sideWalkerCache = false;

    AI_STATE_FLAGS _stateFlags{};
    eSTATE _state = eSTATE::NORMAL;
    eSTATE _nextState = eSTATE::NORMAL;

    Skills _skills;
    Ref<ISkill> _baseSkill;
    bool _skillSetuped = false;

    TargetInfo _currentTarget;
    Ref<CreatureBody> _targetBody;
    Ref<CreatureBody> _targetBodyOverride;
    bool _targetBodyExist = false;
    float _seekTargetTime = 0;
    bool _firstSeek = true;
    bool _firstLockon = true;
    TimeCache<Vector3> _targetCenterPosition;
    TimeCache<Vector3> _targetGroundPosition;

    std::array<Arm, kArmCount> _arms;
    float prevPunchingTime = 0;

    Vector3 _targetPosition;  ///< where it is walking
    Vector3 _desiredLocalDirection;
    Vector3 _prevForceRatio;
    float prevChangeForceTime = 0;
    FrameCache<Vector3> directionCache;
    Vector3 _forceRatioCache;
    float _prevforceRatioTime = 0;

    int _pickUpArm = 0;
    Ref<Gadget> _pickupTarget;
    Ref<Gadget> _pickupTargetCantPick;
    float _pickUpStateTime = 0;

    RaycastHandle naviRaycast;
    eRaycastState _naviRaycast = eRaycastState::None;
    float _naviRange = 0;

    TimeCache<Vector3> _torqueRatioCache;
    float _rotAngleDiff = 0;
    bool _outOfAngle = false;
    float torqueSign = 0;
    float timeTorqueChanged = 0;

    FrameCache<bool> _dashExecuteCache;
    bool _dashExecute = false;
    bool _jumpUp = false;
};

/// The mind of a kind that snaps its claws shut at the end of each close punch.
class VoskAiMantis : public VoskAi {
public:
    bool ClawRatio(int index) override;
};

}  // namespace zentrox
