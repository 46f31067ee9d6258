#pragma once

#include <vector>

#include "creatures/body/body_controller_job.h"
#include "engine/physics/contact.h"
#include "framework/caches/time_cache.h"
#include "net/network_platform_behaviour.h"

namespace zentrox {

class ArmController;
class CreatureBody;
class GroundSensor;
class InputBase;
class LegController;
class ParameterHolder;
class SkillSpin;

/// Keeps a creature upright, pushes it along and turns it. Damage and tiredness weaken the first and drag its centre
/// of mass backward, which is how a fight is lost. Only the local copy applies forces.
class BodyController : public NetworkPlatformBehaviour, public ContactListener {
public:
    /// After the legs, whose ground it steers by.
    static constexpr int kPriority = -10;

    MEMBER_FLAGS_ENUM(Flags, int, None = 0, DisableBodyStamina = 1);

    Vector3 bodyAccel() const;
    Vector3 bodyTorque() const;
    float rapidity() const;
    float dexterity() const;
    float controlRatio() const { return _job.param._resistanceCache * _controlTorqueRatioMod; }
    /// Sets the factor on the creature's resistance.
    void SetControlRatio(float ratio) { _controlTorqueRatioMod = ratio; }
    /// The factor on every mass of the creature and its gadgets.
    float massRatio() const { return _massRatio; }

    /// Has enough feet on the ground.
    bool canWalkOnGround() const { return _job.update.canWalkOnGround; }
    bool canWalkAccel() const;
    bool onWall() const { return _job.update._onWall; }
    /// The shell is touching the stage.
    bool touchOnGround() const { return _touchOnGroundCount > 0; }
    Vector3 groundNormal() const;
    /// Toward the surface that the creature stands on, while it can hold on to it.
    Vector3 bodyGravity() const;
    Vector3 cameraUpVector() const;
    const Quaternion& cameraRot() const { return _job.update.cameraRot; }
    const Vector3& forceRatio() const { return _job.update.forceRatio; }
    /// 1 upright, 0 on its side or beyond.
    float verticalRatio() const;

    bool isWalking() const { return legState() == LegState::WALK; }
    bool isPreparingDash() const { return legState() == LegState::PREPARE_DASH; }
    bool isDash() const { return legState() == LegState::DASH; }
    bool isJumpingOrLanding() const { return isDash() || legState() == LegState::DASH_END; }

    float damageRatio() const;
    virtual float damageRatioForStable() const { return _job.update.damageRatioForStable; }
    float tiredRatio() const { return _job.update.tiredRatio; }
    float controlTorqueDamageRatio() const { return _job.update.controlTorqueDamageRatio; }
    /// For the HUD: how near the creature is to losing its balance, and how much struggle is left in it.
    float postureDamageRatio() const;
    float struggleGauge() const;

    float bodyStamina() const { return _bodyStamina; }
    void SetBodyStamina(float stamina) { _bodyStamina = stamina; }
    float struggleStamina() const { return _struggleStamina; }
    void SetStruggleStamina(float stamina) { _struggleStamina = stamina; }
    void StaminaDamage(float damage) { _bodyStamina = Clamp01(_bodyStamina - damage); }
    /// One step of getting its breath back. Body stamina returns only with `recover`.
    void UpdateBodyStamina(bool recover);
    void OnStandUp();
    /// Where tiredness drags the centre of mass, in the body's frame, in place of the way the body leans; zero gives
    /// it back its own way.
    const Vector3& tiredVectorOverride() const { return _tiredVectorOverride; }
    void SetTiredVectorOverride(const Vector3& direction) { _tiredVectorOverride = direction; }

    /// Looks for the spin skill, once the creature has its skills.
    void AfterSetupSkill();

    /// The resting centre of mass, in the body's own frame and before scaling.
    const Vector3& centerOfMass() const { return _centerOfMass; }

    /// What the last step asked for: in the body's frame for the first, in the world's for the rest.
    const Vector3& controlTorque() const { return _job.outputs.ControlTorque; }
    const Vector3& moveTorque() const { return _job.outputs.WTorque; }
    const Vector3& prevWforce() const { return _job.outputs.WForce; }
    const Vector3& prevDashWForce() const { return _job.outputs.DashForce; }

    /// These are accelerations.
    void AddForceBody(const Vector3& force);
    void AddTorque(const Vector3& torque);
    void AddRelativeTorque(const Vector3& torque);

    void OnContactStay(const Collision& collision) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnStart() override;
    void OnStep() override;
    void OnDisable() override;

    virtual void DragUpdate();

    Ref<CreatureBody> _body;

private:
    LegState legState() const;
    float hyperBoost() const;

    void CacheParameters();
    void CacheBody();
    void CacheLegs();
    void CacheInput();
    bool HasFooting() const;
    void UpdateSway();

    void LateFixedUpdate();
    void UpdateDownDelay();
    void UpdateMass();
    void ControlMove();
    void OnDamage(float damage, float staminaDamage, Ref<Transform> hitBy, const Collision* collision);

    Flags _flags{};
    Vector3 _accel{45, 0, 45};  ///< these two serve where the tuning has none
    Vector3 _torque{3, 30, 0};
    Vector3 _centerOfMass;   ///< before scaling
    Vector3 _forcePosition;  ///< where the walking force acts, from the centre of mass; x is not used
    Vector3 _jumpMul = Vector3::one;
    float _controlTorqueRatioMod = 1;
    Vector3 _tiredVectorOverride;
    std::vector<Ref<GroundSensor>> _groundSensors;

    Ref<RigidBody> _rigidBody;
    Ref<InputBase> _input;
    Ref<LegController> _legController;
    Ref<ArmController> _armController;
    Ref<ParameterHolder> _params;
    Ref<SkillSpin> _skillSpin;

    BodyControllerJob _job;
    bool _scheduled = false;
    float _bodyStamina = 1;
    float _struggleStamina = 1;
    bool _bodyDamaged = false;  ///< hit since the last recovery step
    float _massRatio = 1;
    float _downDelayRatio = 1;  ///< the share of struggling that works so soon after going down
    int _frameFromDown = 0;
    int _touchOnGroundCount = 0;  ///< steps left
    mutable TimeCache<float> _verticalRatioCache;
};

/// The posture of a machine: it keeps the drag that it was built with, and its legs balance well until it tires.
class BodyControllerRobo : public BodyController {
public:
    float damageRatioForStable() const override;

protected:
    void DragUpdate() override {}
};

}  // namespace zentrox
