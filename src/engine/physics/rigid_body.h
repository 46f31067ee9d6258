#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace zentrox {

class Collider;
class SimBody;

/// What a vector given to `AddForce` or `AddTorque` means.
enum class Push {
    Force,           ///< acts through the next step
    Acceleration,    ///< the same, whatever the mass
    Impulse,         ///< acts at once, as the next step begins
    VelocityChange,  ///< the same, whatever the mass
};

/// Positions freeze along the world's axes, rotations about the body's own.
FLAGS_ENUM(FrozenAxes, uint8_t, None = 0, PositionX = 2, PositionY = 4, PositionZ = 8, Position = 14, RotationX = 16,
           RotationY = 32, RotationZ = 64, Rotation = 112, All = 126);

/// Every body is kept from passing through things; the mode only tells game rules how a body was meant.
NAMED_ENUM(DetectionMode, uint8_t, Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative);

/// Gives its object to the simulation, with every collider on it or below it that has no nearer body.
///
/// Writing the transform teleports the body and those below it. A value that is not finite is refused with an error.
class RigidBody : public Component {
public:
    /// Bodies, colliders and joints are created in that order, ahead of the game's components.
    static constexpr int kPriority = -1003;
    static constexpr float kDefaultMaxAngularSpeed = 7;  ///< radians per second
    static constexpr int kDefaultSolverIterations = 6;
    static constexpr int kDefaultSolverVelocityIterations = 1;

    RigidBody();
    ~RigidBody() override;

    /// The pose in the simulation, which an interpolated transform trails during the frame.
    Vector3 position() const;
    Quaternion rotation() const;
    /// A point in the object's own frame, scaled, where the simulation has it in the world. The transform shows the
    /// same point elsewhere while it trails the simulation during the frame; a body that the game moves, kinematic or
    /// frozen, is where its transform says.
    Vector3 SimulatedPoint(Vector3 localPoint) const;
    /// The inverse: a world point as the simulation has it, in the object's own frame.
    Vector3 SimulatedPointToLocal(Vector3 worldPoint) const;
    /// Moves this body alone. A kinematic one travels there in the next step and pushes what it meets; a dynamic one
    /// is there at once. The transform follows with the step.
    void MoveTo(Vector3 position);
    void RotateTo(Quaternion rotation);
    /// Turns a dynamic body to this rotation within the next step, as a spin that the solver sees, so that its joints
    /// carry what they hold along rather than stand open by the turn; what is left of the spin comes off after the
    /// step, and what the joints passed on stays with what they hold. What holds the body back may leave it short of
    /// the rotation. Any other body turns as `RotateTo` turns it.
    void SteerTo(Quaternion rotation);
    /// Where `SteerTo` has the body end the next step, or its rotation when nothing steers it.
    Quaternion steeredRotation() const;

    /// Of the centre of mass.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    /// Radians per second, in world space.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);
    Vector3 VelocityAt(Vector3 worldPoint) const;

    void AddForce(Vector3 force, Push push = Push::Force);
    void AddLocalForce(Vector3 force, Push push = Push::Force);
    void AddForceAt(Vector3 force, Vector3 worldPoint, Push push = Push::Force);
    void AddTorque(Vector3 torque, Push push = Push::Force);
    void AddLocalTorque(Vector3 torque, Push push = Push::Force);

    float mass() const { return _mass; }
    void SetMass(float mass);
    /// From the object's origin along its axes, in world units. That of the colliders until it is set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 center);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    /// About the body's own axes, computed from its solid colliders and its mass.
    Vector3 inertia() const;

    /// The share of the speed lost each second, while that is small; stable at any size.
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    /// Caps the spin once a step: after the step's torques, before joints and contacts act.
    float maxAngularSpeed() const { return _maxAngularSpeed; }
    void SetMaxAngularSpeed(float radiansPerSecond);

    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// A kinematic body follows its transform and is moved by nothing else.
    bool isKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);
    /// Frozen on every axis, a body follows its transform as a kinematic one does.
    FrozenAxes frozenAxes() const { return _frozenAxes; }
    void SetFrozenAxes(FrozenAxes axes);

    /// Whether the transform shows a pose between the last two steps while the frame runs.
    bool interpolates() const { return _interpolate; }
    void SetInterpolate(bool interpolate) { _interpolate = interpolate; }
    DetectionMode detectionMode() const { return _detectionMode; }
    void SetDetectionMode(DetectionMode mode) { _detectionMode = mode; }

    /// Hints. The solver gives every body more passes than the game asks for.
    int solverIterations() const { return _solverIterations; }
    void SetSolverIterations(int count) { _solverIterations = count; }
    int solverVelocityIterations() const { return _solverVelocityIterations; }
    void SetSolverVelocityIterations(int count) { _solverVelocityIterations = count; }

    bool isSleeping() const;
    void Sleep();
    void Wake();

protected:
    void ListFields(FieldList& fields) override;
    void OnFieldsChanged() override { ApplySettings(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;
    void OnParentChanged() override;

private:
    friend class Collider;
    friend class Joint;
    friend class PhysicsWorld;

    struct Pose {
        Vector3 position;
        Quaternion rotation;

        bool operator==(const Pose&) const = default;
    };

    /// The game, not the simulation, places the body: its transform is where the next step takes it.
    bool followsTransform() const;
    /// The simulated body, brought up to date with the scene.
    SimBody& Synced() const;
    bool Accepts(bool isFinite, const char* what) const;
    void ApplySettings();
    void MarkCollidersChanged();
    void WeighColliders();
    void ReadTransform();
    void JumpToTransform();
    void Teleport(const Pose& pose);
    void PrepareStep();
    void FinishStep();
    /// Writes the pose that lies `share` of the way through the last step to the transform.
    void Show(float share);

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    float _maxAngularSpeed = kDefaultMaxAngularSpeed;
    bool _useGravity = true;
    bool _kinematic = false;
    bool _interpolate = false;
    FrozenAxes _frozenAxes = FrozenAxes::None;
    DetectionMode _detectionMode = DetectionMode::Discrete;
    int _solverIterations = kDefaultSolverIterations;
    int _solverVelocityIterations = kDefaultSolverVelocityIterations;
    std::optional<Vector3> _centerOfMass;

    std::unique_ptr<SimBody> _sim;
    std::vector<Ref<Collider>> _colliders;
    Pose _shown;                     ///< as the transform was last seen
    uint64_t _shownVersion = 0;      ///< the transform's placement version after the pose was written
    std::optional<Pose> _afterStep;  ///< where the last step left a kinematic or frozen body
    bool _inWorld = false;
    bool _transformChanged = false;
    bool _collidersChanged = false;
    bool _leadsTransform = false;  ///< a kinematic body was moved by `MoveTo` or `RotateTo` in the last step
};

}  // namespace zentrox
