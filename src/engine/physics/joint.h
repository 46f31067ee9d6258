#pragma once

#include <memory>

#include "engine/physics/joint_axes.h"
#include "engine/scene/component.h"

namespace zentrox {

class RigidBody;
struct SimJoint;

NAMED_ENUM(AxisMotion, uint8_t, Locked, Limited, Free);

/// What a joint that the solver has let come apart, or turn past its limits, puts right at the end of the step.
NAMED_ENUM(JointProjection, uint8_t, None, Position, PositionAndRotation);

/// Which drives turn a joint: one about x and one about y and z, or a single one about all three.
NAMED_ENUM(AngularDriveMode, uint8_t, XAndYZ, Slerp);

/// All that can be said about a joint but what it connects. A plain value, so it can be saved and put back.
///
/// Targets and the x limits give the *connected* body as seen from the joint's own. To turn the joint's body by `q`
/// from its rest pose, the target rotation is the inverse of `q`; limits of -10 and 40 let it turn from -40 to 10.
struct JointSettings {
    Vector3 anchor;           ///< in the joint's object
    Vector3 connectedAnchor;  ///< in the connected body's object, or in the world
    /// Puts `connectedAnchor` where `anchor` is, whenever that or the connected body changes.
    bool autoConnectedAnchor = true;
    Vector3 axis{1, 0, 0};           ///< the joint's x, in its object
    Vector3 secondaryAxis{0, 1, 0};  ///< the joint's y
    bool collideWithConnected = false;
    float breakForce = kUnlimitedForce;
    float breakTorque = kUnlimitedForce;
    /// With `Position`, a pinned joint never ends a step more than `projectionDistance` apart; with
    /// `PositionAndRotation`, it also never ends one turned more than `projectionAngle` degrees past its angular
    /// limits. Moving the body does not change its velocity, so a hard yank still shows as a quick stretch.
    JointProjection projectionMode = JointProjection::None;
    float projectionDistance = 0.1f;
    float projectionAngle = 10;
    /// The joint holds the tip of a projected chain to something else, which closes a loop: the chain's projection
    /// leaves this joint closed and shares what it was open by among the chain's joints, as a taut chain stretches.
    bool closesChain = false;

    AxisMotion xMotion = AxisMotion::Free;
    AxisMotion yMotion = AxisMotion::Free;
    AxisMotion zMotion = AxisMotion::Free;
    AxisMotion angularXMotion = AxisMotion::Free;
    AxisMotion angularYMotion = AxisMotion::Free;
    AxisMotion angularZMotion = AxisMotion::Free;

    float linearLimit = 0;       ///< a radius over the limited axes
    float lowAngularXLimit = 0;  ///< degrees; crossed limits hold the joint midway between them
    float highAngularXLimit = 0;
    float angularYLimit = 0;  ///< degrees to either side
    float angularZLimit = 0;
    LimitSpring linearLimitSpring;
    LimitSpring angularXLimitSpring;
    LimitSpring angularYZLimitSpring;

    Vector3 targetPosition;
    Vector3 targetVelocity;
    JointDrive xDrive;
    JointDrive yDrive;
    JointDrive zDrive;

    Quaternion targetRotation;
    Vector3 targetAngularVelocity;  ///< radians per second
    AngularDriveMode angularDriveMode = AngularDriveMode::XAndYZ;
    JointDrive angularXDrive;
    JointDrive angularYZDrive;
    JointDrive slerpDrive;

    void SetLinearMotion(AxisMotion motion) { xMotion = yMotion = zMotion = motion; }
    void SetAngularMotion(AxisMotion motion) { angularXMotion = angularYMotion = angularZMotion = motion; }
    bool operator==(const JointSettings&) const = default;
};

/// Ties the body on its object, which it adds if there is none, to another body or to the world.
///
/// The rest pose is the one that the two have when the joint is created or given a connected body. While the
/// connected body is inactive, or once it is destroyed, the joint holds nothing.
class Joint : public Component {
public:
    static constexpr int kPriority = -1001;

    Joint();
    ~Joint() override;

    Ref<RigidBody> body() const;
    /// None for the world.
    Ref<RigidBody> connectedBody() const { return _connectedBody; }
    void SetConnectedBody(Ref<RigidBody> body);

    const JointSettings& settings() const { return _settings; }
    /// For changes, which may be made in every step: `joint.Edit().targetRotation = q`. Do not keep the reference:
    /// the joint looks for changes only in the steps after it was asked for one.
    JointSettings& Edit() {
        _edited = true;
        return _settings;
    }

    /// What the joint put on its body in the last step, in world space.
    Vector3 currentForce() const;
    Vector3 currentTorque() const;

protected:
    /// Lists the fields that every joint has.
    void ListFields(FieldList& fields) override;
    void OnFieldsChanged() override { _edited = true; }
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    JointSettings _settings;

private:
    friend class PhysicsWorld;

    void TakeRestPose();
    void FollowAnchor();
    void PrepareStep();
    void Apply(Vector3 scale, Vector3 connectedScale);
    void Leave();
    bool isOverloaded() const;

    Ref<RigidBody> _connectedBody;

    std::unique_ptr<SimJoint> _sim;
    Ref<RigidBody> _body;  ///< while the joint holds
    JointSettings _applied;
    Vector3 _appliedScale;
    Vector3 _appliedConnectedScale;
    uint32_t _scaleChangesSeen = 0;  ///< `Transform::scaleChanges` when the scales were last looked at
    Quaternion _restRotation;        ///< of the body, in the connected body's space
    Vector3 _followedAnchor;
    bool _holdsWorld = true;
    bool _edited = false;  ///< the settings may differ from those applied
};

/// Each of the six axes locked, limited or free, with springs on the limits and drives toward a target.
class SixAxisJoint : public Joint {
protected:
    void ListFields(FieldList& fields) override;
};

/// Welds two bodies together.
class FixedJoint : public Joint {
public:
    FixedJoint();

protected:
    /// A weld may be projected too.
    void ListFields(FieldList& fields) override;
};

}  // namespace zentrox
