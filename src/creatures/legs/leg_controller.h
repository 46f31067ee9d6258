#pragma once

#include <array>
#include <vector>

#include "creatures/legs/leg_controller_job.h"
#include "creatures/legs/leg_state.h"
#include "framework/caches/time_cache.h"
#include "net/network_platform_behaviour.h"

namespace zentrox {

class ArmController;
class BodyController;
class CreatureBody;
class GroundSensor;
class IkChain;
class InputBase;
class ParameterHolder;
class ParticleController;
class PhysicsRotationSyncer;

/// Makes a creature walk. It moves the foot targets through the gait, lets each foot grip or slide, decides on dashes
/// and jumps, and reports the ground that the posture controller steers by. Side 0 is the left.
class LegController : public NetworkPlatformBehaviour {
public:
    /// After the creature has cached its pose.
    static constexpr int kPriority = -20;
    /// Pitched up further than walking ever lifts the front.
    static constexpr float kRearedDegrees = 20;
    /// Pitched up so far, a creature whose claws press on a face leans on them.
    static constexpr float kLeaningDegrees = 10;

    using STATE = LegState;
    /// A foot's own friction, none, or whichever the gait calls for.
    MEMBER_ENUM(eLegMaterialMode, int, ORIGINAL, ZEROFRICTION, NONE);

    /// The walking vector in the body's frame and the turn, for the next step.
    void SetMoving(const Vector3& moving, float rotY);
    const Vector3& moving() const { return _moving; }
    bool isWalkingFB() const { return _isWalkingFB; }
    /// In radians.
    float GetLegCycle(int right) const { return _cycle.at(right); }
    void SetLegCycle(int right, float cycle) { _cycle.at(right) = cycle; }
    /// Positive while the foot swings through the air.
    float GetLegSin(int right, int index) const { return _legs.at(right).at(index).sine; }
    /// How far a side stretches its legs, or when negative draws them in.
    float GetUpRatio(int right) const { return _upRatio.at(right); }
    float RadiusRatio(int index) const { return index < std::ssize(_radiusRatio) ? _radiusRatio[index] : 1; }

    /// On each side.
    int legCount() const { return _legCount; }
    bool isPhysicsEnable() const { return _isPhysicsEnable; }
    Ref<Transform> GetTarget(int right, int index) const { return _legs.at(right).at(index).target; }
    Ref<PhysicsRotationSyncer> GetLeg(int right, int index) const { return _legs.at(right).at(index).chain; }
    Ref<GroundSensor> GetGroundSensor(int right, int index) const { return _legs.at(right).at(index).sensor; }
    /// Puts every leg on its targets at once.
    void SyncLegs();
    void SetLegMaterialModeOverride(eLegMaterialMode mode) { _legMaterialModeOverride = mode; }
    /// Whether a tilted creature reaches for the ground with its feet.
    void SetGroundCast(bool groundCast);

    STATE State() const { return _state.value(); }
    /// Only the local copy obeys, and tells the others.
    void SetState(STATE state);
    Event<STATE>& stateChanged() { return _state.changed(); }
    bool isDash() const { return State() == STATE::DASH; }
    bool isJump() const { return _isJump && isDash(); }
    /// A dash lasts for as long as its button is held.
    bool boostDash() const;
    bool isMechaMode() const;
    const Vector3& dashDirection() const { return _dashDirection; }
    bool dashSe() const { return _dashSe; }
    bool dashToWall() const { return _dashToWall; }
    /// With `wallChange`, onto the wall that lies that way.
    void Dash(const Vector3& direction, bool wallChange);
    /// Whether the dash is aimed at a wall of the stage.
    bool DashWallCast(RayHit& hit) const;

    bool anyOnGround() const { return _anyOnGround; }
    /// Every foot that is down is on a wall.
    bool onWall() const { return _onWall; }
    bool onSlope() const { return _onSlope; }
    bool onWallWalk() const { return _onWallWalk; }
    /// Level and away from the steep faces of the stage that the feet or claws press on but may not climb; zero when
    /// they press on none. A creature still reared up keeps the last one.
    const Vector3& blockingNormal() const { return _blockingNormal; }
    /// Its front well above its ground, soon after such a face stopped it, and not on a wall that it may climb.
    bool isRearedUp() const;
    /// The mean of what the feet touch in this step, and the same smoothed.
    const Vector3& groundNormal() const { return _groundNormal; }
    const Vector3& groundNormalLerped() const { return _groundNormalLerped; }
    const Vector3& bodyNormalBase() const { return _bodyNormalBase; }
    /// Where the body's up axis should point.
    virtual Vector3 bodyNormal() const;
    /// The body's rotation, laid level on the ground.
    Quaternion groundRotation() const;
    float groundFitRatio() const;
    /// The lowest ground under a foot; the largest float in the air.
    float GetLegAltitude() const;

protected:
    struct Leg {
        Ref<Transform> target;
        Ref<PhysicsRotationSyncer> chain;
        Ref<GroundSensor> sensor;
        Ref<IkChain> solver;
        float sine = 0;
        Quaternion balancingRot;
        eLegMaterialMode materialMode = eLegMaterialMode::ORIGINAL;
    };

    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnStep() override;
    void OnFrame() override;
    void OnLateFrame() override;

    /// All that lifts a side, in units of `_yRange`.
    virtual float GetUpRatioCombined(int side) const;
    /// The lift that comes of feet being held above their targets.
    virtual float GetEffectorUpratio(int side) const { return MeanFootLift(side, _legCount); }
    float MeanFootLift(int side, int legCount) const;
    /// How fast turning drives the gait, on the spot and while walking.
    virtual float rotYMulStay() const { return 0.9f; }
    virtual float rotYMul() const { return 0; }
    virtual bool canMoveCycle() const { return State() != STATE::PREPARE_DASH; }
    virtual Vector3 cycleMoving() const { return _moving; }
    virtual Vector3 StepVector(bool movingIsZero) const { return movingIsZero ? Vector3{} : _prevNonZeroMoving; }
    virtual void UpdateCycle(float deltaTime, Vector3 moving);
    /// Whether the two sides should drift back into step.
    virtual bool IsLegToDefaultCycle(const Vector3& moving) const;
    virtual void UpdateLegPosition(float deltaTime);
    virtual void JobCache(float widthRatio, const Vector3& stanceOffset);

    std::array<std::vector<Leg>, 2> _legs;
    LegControllerJob _job;
    Ref<BodyController> _bodyController;
    Ref<ArmController> _armController;
    Vector3 _cachedUp = Vector3::up;

private:
    static constexpr uint8_t MSG_STATE = 1;

    /// How the feet are drawn in and shifted.
    struct Stance {
        float width = 1;
        Vector3 offset;
    };

    void FindLegs();
    void FitSensor(Leg& leg, int side) const;
    void InitializeJob();
    void JobComplete();

    float walkingSycleSpeed() const;
    std::array<float, 2> WalkingCycleRates(const Vector3& moving, float speed, float turn);
    void WrapCycles();
    void UpdateHeightOffset(float deltaTime);
    void LeanWithArm(int side);
    Stance UpdateStance();
    void UpdateModeLegUpRot();
    void BalancingUpdate();
    void ApplyAdditiveRotations();
    void UpdateLegFriction();

    bool isHoldingBoost() const;
    void ReadDashInput();
    void UpdateState(float deltaTime);
    void UpdatePrepareDash();
    void UpdateDash(float deltaTime);
    void DecideJump();
    void DrainBoost(float deltaTime);
    void AimAtWall();
    void PlayDashEffect() const;
    void UpdateJumpEffect();
    void OnChangeState(STATE state);
    void RecvState(MessageReader& reader);

    /// Whether it dashes onto a wall or walks on one, which it may climb.
    bool takesWall() const { return _onWallWalk || _dashToWall; }
    /// Its front more than so many degrees above its ground, and not on a wall that it may climb.
    bool isPitchedUp(float degrees) const;
    /// Sets `blockingNormal` from the level normals of the faces under the feet that they may not climb, summed, and
    /// those that the claws press on once the front is up.
    void ReadBlockingFaces(Vector3 underFeet);
    void ReadGround();
    void UpdateWallWalk(float deltaTime);
    void UpdateBodyNormalBase();
    void UpdateSensors();

    std::vector<Ref<Transform>> _legTargetsLeft;
    std::vector<Ref<Transform>> _legTargetsRight;
    std::vector<Ref<GroundSensor>> _additiveGroundSensor;  ///< other parts that count as standing
    float _legTargetMoveRaidus = 0.8f;                     ///< half a stride
    float _radiusHeightRatio = 0.9f;
    float _radiusWidthRatio = 1;
    Vector3 _radiusScale = Vector3::one;
    std::vector<float> _radiusRatio;  ///< by leg
    std::vector<Vector3> _legOffset;
    Vector3 _allOffset;                  ///< its x is mirrored
    Vector3 _walkingDirection{1, 0, 0};  ///< the larger of x and z is the gait's speed
    float _verticalPlusCycleSpeed = 0;   ///< added while upright
    float _walkingForwardBias = 0;
    float _sideWalkAdditiveWidth = 0;
    float _yRange = 1.8f;
    float _balancingLimitAnlge = 15;  ///< degrees
    bool _downToUpRatio = false;      ///< stretch the legs out when turned over
    float _downToUpThresound = 0;
    bool _groundCast = false;
    bool _hookGoround = true;
    eLegMaterialMode _legMaterialModeOverride = eLegMaterialMode::NONE;
    float _stateLengthPrepare = 0.3f;  ///< seconds
    float _stateLengthDash = 1;
    float _jumpPrepepareUpratio = 1;
    Vector3 _dashRadiusRatio = Vector3::one;
    bool _boostDash = false;

    Ref<InputBase> _inputBase;
    Ref<CreatureBody> _body;
    Ref<ParameterHolder> _param;
    int _legCount = 0;
    bool _isPhysicsEnable = false;
    float _legWidth = 5;
    float _scaledCache = 1;
    bool _scheduled = false;  ///< the job has results that are not applied yet
    Quaternion _cachedRot;

    Vector3 _moving;
    float _moveRotY = 0;
    Vector3 _prevNonZeroMoving;
    bool _isWalkingFB = true;
    Vector3 _walkingSign = Vector3::one;
    std::array<float, 2> _cycle{};
    std::array<float, 2> _upRatio{};
    std::array<float, 2> _legAdditiveRotation{};  ///< degrees by which a side's lifted legs roll toward a wall
    float _heightOffset = 0;
    Quaternion _bodyUp2GroundNormalRot;

    Observable<STATE> _state;
    float _stateTimer = 0;  ///< a held boost dash keeps this one at 0
    float _stateTimeReal = 0;
    Vector3 _dashDirection;
    float _timeDashChanged = 0;
    float _boostDamageTime = 0;  ///< seconds of boosting with no stamina
    bool _isJump = false;
    bool _dashToWall = false;
    bool _dashSe = false;  ///< the dash's dust and sound are still due
    Ref<ParticleController> _jumpEffect;

    bool _anyOnGround = false;
    bool _onWall = false;
    bool _onSlope = false;
    bool _onWallWalk = false;
    Vector3 _blockingNormal;
    float _blockedTime = -1000;  ///< when the feet or claws last pressed on a face that they may not climb
    Vector3 _groundNormal = Vector3::up;
    Vector3 _groundNormalLerped = Vector3::up;
    Vector3 _bodyNormalBase = Vector3::up;

    mutable std::array<TimeCache<float>, 2> _upratioCombined;
    mutable TimeCache<Vector3> _bodyNormalCache;
    mutable TimeCache<Quaternion> _groundRotationCache;
};

}  // namespace zentrox
