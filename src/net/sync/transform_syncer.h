#pragma once

#include <functional>
#include <optional>

#include "engine/core/math/quaternion.h"
#include "net/sync/sync_modules.h"
#include "net/sync/sync_types.h"

namespace zentrox {

class MessageReader;
class MessageWriter;
class RigidBody;

/// Replicates the pose of one rigid body. The owner's copy writes samples; a replica extrapolates from the last two
/// and pulls its body there, or jumps when the body has strayed too far.
///
/// In centre-of-mass mode, a body whose centre of mass is exactly its origin counts as not yet weighed, and is
/// neither sent nor corrected.
class TransformSyncer {
public:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };

    /// Carries out a warp in the place of the plain move of the body.
    using WarpHandler = std::function<void(Vector3 position, Quaternion rotation)>;
    /// Carries out a jump in rotation in the place of the plain turn of the body.
    using TurnHandler = std::function<void(Quaternion rotation)>;

    TransformSyncer() = default;
    TransformSyncer(eAxisFlag positionAxes, eAxisFlag rotationAxes, bool centerofMassSync);

    /// A syncer that is made with gains keeps its samples when the centre-of-mass mode changes.
    TransformSyncer(Vector3 positionGains, eAxisFlag positionAxes, eAxisFlag rotationAxes, bool centerofMassSync);

    /// A resting body is reported once and then stays quiet.
    bool IsNeedSerialize(const RigidBody& body) const;

    /// A sample takes 29 bytes, whatever it says.
    void WriteOnSerialize(MessageWriter& writer, const RigidBody& body);
    void OnDeserialize(MessageReader& reader);

    /// Takes a sample straight from a body on this machine.
    void Observe(const RigidBody& body);

    /// Takes a sample that came in a record of the caller's own.
    void RecordPosition(const Pose& pose);

    /// Remembers the pose to hold until the first sample comes.
    void SetInitialPos(const RigidBody& body);

    /// Forgets the samples, for instance when the body changes hands.
    void Clear();

    /// Two samples have come, at different times.
    bool isReady() const;

    /// More time has passed since the newest sample than between the last two.
    bool isDeprecated() const;
    bool isSleeped() const { return _isSleeped; }
    bool isKinematic() const { return _isKinematic; }
    bool isDeserialized() const { return _isDeserialized; }

    /// The estimated spin, in degrees per second about the Euler axes.
    Vector3 angularVelocity() const { return velocityRotation.velocity(); }

    /// Where the owner's body is thought to be now.
    Pose CalcPos() const;

    /// Corrects a replica; call it in every physics step.
    void Sync(RigidBody& body);

    /// Corrects a replica that its caller also drives: the larger the error, the more of the caller's force and
    /// torque is replaced with the correction. `onWarp` and `onTurn`, when given, jump the body in its place.
    void BlendSync(RigidBody& body, Vector3& blendvelo, Vector3& blendtorque, const WarpHandler& onWarp = nullptr,
                   const TurnHandler& onTurn = nullptr);

    bool centerofMassSync() const { return _centerofMassSync; }
    void SetCenterofMassSync(bool on);

    /// Makes BlendSync compare this point of the body's own frame rather than its origin.
    void SetSyncLocalPosition(Vector3 point) { _syncLocalPosition = point; }
    void SetProportional(float gain) { positionPDI.x = gain; }
    void SetDifferential(float gain) { positionPDI.y = gain; }
    void SetIntegral(float gain) { positionPDI.z = gain; }

    Vector3 positionPDI{50, 10, 0.1f};
    Vector3 rotationPDI{10, 0.5f, 0.1f};
    eAxisFlag positionSyncAxis = eAxisFlag::All;
    eAxisFlag rotationAxis = eAxisFlag::All;
    eSpinMode spinMode = eSpinMode::None;
    bool syncOnKinematic = true;  ///< a kinematic replica is made dynamic so that it can be corrected
    bool warpRequest = false;     ///< the next BlendSync jumps, whatever the error

private:
    struct Sample {
        Pose pose;
        float recvTime = 0;  ///< scaled seconds; 0 while there is none
    };

    /// Whether the body came to this position faster than its speed, now or at the last sample sent, can take it.
    bool IsWarp(Vector3 position, float speed) const;
    bool IsUnweighed(const RigidBody& body) const;
    Pose PoseOf(const RigidBody& body) const;
    Vector3 BodyPositionFor(const RigidBody& body, Vector3 sampledPosition) const;

    void HoldInitialPose(RigidBody& body) const;
    bool CheckSleep(RigidBody& body, const Pose& target) const;
    bool CheckKinematic(RigidBody& body);
    void SyncRotation(RigidBody& body, Quaternion target);
    Vector3 BlendError(const RigidBody& body, const Pose& target) const;
    Vector3 PullForce(Vector3 error, bool weakenWithSpin);
    Vector3 TurnTorque(const RigidBody& body, Quaternion target);
    bool WarpRotationIfFar(RigidBody& body, Quaternion target, const TurnHandler& onTurn = nullptr);
    void MovePosition(RigidBody& body, const Pose& target, const WarpHandler& onWarp);
    Vector3 ModByFlags(Vector3 vector, eAxisFlag axes) const;

    bool _centerofMassSync = false;
    bool _modeChangeClears = true;
    std::optional<Vector3> _syncLocalPosition;
    Pose _initial;

    /// When the owner's copy sent its last sample, and how fast its body went then.
    struct SentMotion {
        float time = 0;   ///< scaled seconds
        float speed = 0;  ///< units a second
    };
    std::optional<SentMotion> _sent;

    Sample _newest;
    float _olderRecvTime = 0;
    bool _isDeserialized = false;
    bool _isSleeped = true;  ///< as the newest sample, sent or received, says
    bool _isKinematic = false;

    VelocityModule velocityPosition;
    VelocityModule velocityRotation;
    PDIModule pdiModulePosition;
    PDIModule pdiModuleRotation;
};

}  // namespace zentrox
