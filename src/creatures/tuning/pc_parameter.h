#pragma once

#include <string>
#include <vector>

#include "creatures/joints/torque_mode.h"
#include "engine/assets/asset.h"
#include "gadgets/hand_type.h"

namespace zentrox {

/// The stance in which the computer holds its arms.
NAMED_ENUM(eKamae, int, OverHand, Stay);

/// The tuning of one kind of creature. The battle regulation overwrites records by field name, so the names are fixed.
class PCParameter : public DataAsset {
public:
    /// A colour variant.
    struct AltColor {
        void ListFields(FieldList& fields);

        Vector3 _hueShift{0, 1, 1};  ///< degrees of hue, then factors of saturation and value
        Vector3 _tintColor;
    };

    /// Replaces the torque table of one leg.
    struct LegTorqueMod {
        void ListFields(FieldList& fields);

        int _index = 0;  ///< of the chain; the legs start at 1
        std::vector<float> _legTorque;
    };

    /// Figures for the creature's detail screen.
    struct ViewOnlyParam {
        void ListFields(FieldList& fields);

        float _area = 0;
        float _armReach = 0;
        float _bodyWidth = 0;
        float _stepLength = 0;
        Vector3 _velocity;
        Vector3 _accel;
        float _angSpeed = 0;  ///< degrees per second
        float _jumpHeight = 0;
    };

    /// In the current language.
    std::string Name() const;

    float jumpRatio() const { return _jumpRatio; }
    float dashRatio() const { return _dashRatio; }
    float aiRange() const { return _aiRange; }
    float bodyRadius() const { return _bodyRadiuss; }
    float rideHeight() const { return _rideHeight == 0 ? _groundHeight : _rideHeight; }

    /// These include the battle's own factors.
    float massMultiplyBody() const;
    float massMultiplyLeg() const;
    float massMultiplyArms() const;
    /// Of the whole creature.
    float massSum() const;
    /// The same without the battle's factor, for display.
    float sumMass() const;
    float bodyMassRatio() const { return _bodyMass * massMultiplyBody() / massSum(); }

    TorqueMode GetTorqueMode(int link) const;
    TorqueMode GetArmTorqueMode(int link) const;
    float GetArmTorque(int link) const;
    const std::vector<float>& GetLegTorques(int leg) const;
    float GetLegTorque(int link, int leg) const;
    /// False when the creature prefers no hand.
    bool GetHandType(eHandType& hand, int mount) const;

    void ListFields(FieldList& fields) override;

    float _defaultScale = 1;
    std::vector<std::string> _name;  ///< by language; used when there is no key
    std::string _nameKey;
    std::vector<AltColor> altColors;
    ViewOnlyParam _viewOnlyParam;

    float _bodyMass = 10;
    std::vector<float> m_LegMass;  ///< of one link: first the arms', then each pair of legs'
    float _massMultiplyBody = 1;
    float _massMultiplyLeg = 1;
    float _massMultiplyArms = 1;
    float _massMultiplyAll = 1;

    float _bodyRadiuss = 2;
    float _groundHeight = 0;  ///< of the body above the ground
    float _rideHeight = 0;
    float _legHeight = 0;  ///< pushes the foot targets down
    float _hookNormalY = 0.5f;

    Vector3 _bodyAccel;   ///< zero leaves it to the posture controller
    Vector3 _bodyTorque;  ///< pitch, turn and roll; zero leaves it to the posture controller
    float _bodyDragRatio = 1;
    float _bodyAnglarDragRatio = 1;
    float _jumpRatio = 0;
    float _dashRatio = 1;
    float _maxAngulerSpeed = 0;  ///< in the spin skill; 0 for its default
    bool _stopOnDown = false;    ///< no walking force while turned over

    float _tiredMultiply = 1;  ///< how far tiredness moves the centre of mass
    float _tiredScalePower = 1;
    float _struggleMultiply = 1;
    float _struggleTorqueOverride = 0;
    float _hyperMult = 1;

    float _customSyncJointSpring = 0;  ///< replaces the battle's spring when above 0
    float _customSyncJointSpringArm = 0;
    std::vector<float> _legTorque;  ///< this and the other tables go by link
    std::vector<LegTorqueMod> _legTorqueMod;
    std::vector<float> _armTorque;
    std::vector<float> _legDamper;
    std::vector<float> _armDamper;
    std::vector<TorqueMode> _legTorqueMode;
    std::vector<TorqueMode> _armTorqueMode;
    float _torqueMultiplyLegs = 1;
    float _dumperMultiplyLegs = 1;
    bool _ignoreJointMass = false;  ///< do without the shared fallback torques

    float _armIterationsMultiplier = 1;
    float _legIterationsMultiplier = 1;
    int _equipSolver = 0;
    int _bodyVeloSolver = 0;

    float _aiRange = 6;
    float _armAttackLengthRatio = 1;
    bool _sideWalker = false;
    eKamae _kamae = eKamae::OverHand;
    std::vector<eHandType> _handTypes;  ///< by gadget mount
    float _twoHandExpand = 0;
    bool _armWaveEffect = false;

    // A regulation may name these, but no rule depends on them.
    float _torqueVerticalLegs = 0.5f;
    float _swimControl = 0;
    Vector3 _avatarPosition{0, 0.8f, 0};
    float _jetUpThrustMinusRatio = 0;
    float _jetUpThrustThresAdd = 0;
};

}  // namespace zentrox
