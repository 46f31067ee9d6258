#pragma once

#include "creatures/legs/leg_state.h"
#include "engine/core/math/quaternion.h"

namespace zentrox {

/// The arithmetic of posture: from a snapshot of a creature to the forces that hold it up, move it and topple it.
/// Forces and torques are accelerations. It touches nothing in the scene.
class BodyControllerJob {
public:
    /// A creature's weight shifts with its tired ratio up to this; more tired, it shifts no further.
    static constexpr float kMostTired = 5;

    /// Taken once, when the creature starts.
    struct ParamCache {
        float _scaleSizeCache = 1;
        float _tiredMultiplyCache = 1;
        float _tiredScalePowerCache = 1;
        float _struggleMultiplyCache = 1;
        float _struggleTorqueOverride = 0;
        float _bodyRadisCache = 2;
        float _resistanceCache = 1;
        float jumpRatio = 0;
        float dashRatio = 1;
        Vector3 _centerOfMass;
        Vector3 _bodyTorque;
        Vector3 _bodyAccel;
        Vector3 _jumpMul = Vector3::one;
    };

    /// Taken as each physics step begins.
    struct UpdateCache {
        Quaternion _transform_rotation;
        Vector3 _rigidbody_velocity;
        Vector3 rigidBody_angularVelocity;
        bool isRotationFrozen = false;
        float rapidity = 1;
        float dexterity = 1;
        float controlRatio = 1;

        bool body_isHyper = false;
        bool body_isLoserCounting = false;
        bool body_isCollided = false;
        bool _isStayGround = false;  ///< on its shell or its feet
        bool armController_IsAnyArmPunching = false;
        bool flattensStruggle = false;
        float body_damageRatio = 0;
        float bodyStamina = 1;
        float struggleStamina = 1;
        float struggleDownCount = 0;
        Vector3 _Sway;                 ///< how the arms pull the centre of mass: x across, y along
        Vector3 _tiredVectorOverride;  ///< in the body's frame; zero leaves tiredness its own way

        LegState _legControllerState = LegState::WALK;
        bool canWalkOnGround = false;
        bool _onWall = false;
        bool _legController_isJump = false;
        Vector3 dashDirection;
        Vector3 bodyNormal = Vector3::up;
        Vector3 groundNormal = Vector3::up;
        Quaternion groundRotation;
        Quaternion cameraRot;

        Vector3 forceRatio;
        Vector3 _input_torqueRatio;
        bool _input_powerTorque = false;
        bool _input_isJumping = false;
        float input_armRotX = 0;
        Vector3 _input_struggleCenterOfMass;
        Vector3 _input_StruggleTorque;

        // `DeriveRatios` fills in the rest.

        float verticalRatio = 1;         ///< 1 upright, 0 on its side or beyond
        float damageRatioForStable = 0;  ///< the damage against what the creature can bear; past 1 it grows fast
        float tiredRatio = 0;
        float controlTorqueDamageRatio = 0;  ///< the share of the righting torque that is lost
        bool isControlTorqueActive = false;
        float accelFactor = 0;  ///< the extra push from a standstill
    };

    struct Outputs {
        Vector3 CenterOfMass;
        Vector3 ControlTorque;  ///< in the body's frame
        Vector3 WForce;
        Vector3 DashForce;
        Vector3 WTorque;
        Vector3 StruggleTorque;  ///< a smoothed direction, carried from step to step
        float DesiredRotY = 0;   ///< the heading that a blocked turn strains for, likewise
    };

    void DeriveRatios();
    void Execute();

    ParamCache param;
    UpdateCache update;
    Outputs outputs;

private:
    float CalcAccelFactor() const;
    Vector3 CalcCenterOfMass() const;
    Vector3 CalcTiredVector() const;
    Vector3 CalcStruggleShift() const;
    Vector3 CalcControlTorque() const;
    Vector3 CalcWalkingForce() const;
    Vector3 CalcDashForce() const;
    Vector3 CalcTorque();
    Vector3 CalcTurningTorque();
    Vector3 CalcStruggleTorque();
    /// 1 until the damage passes what the creature's resistance allows, then falling to 0.
    float struggleResistance() const;
};

}  // namespace zentrox
