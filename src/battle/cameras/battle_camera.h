#pragma once

#include "engine/core/math/quaternion.h"
#include "engine/core/ref.h"

namespace zentrox {

class Camera;
class CreatureBody;
class Transform;

/// One creature's view of a battle. A creature that nobody watches keeps it, switched off, for its AI to aim by.
class IBattleCamera {
public:
    /// The creature that it is locked on to, if any.
    virtual Ref<CreatureBody> targetBody() = 0;
    virtual Ref<CreatureBody> myBody() const = 0;

    virtual Ref<Camera> realCamera() const = 0;
    virtual void SetRealCamera(Ref<Camera> camera) = 0;
    /// Without the shake.
    virtual Quaternion realCameraRotation() const = 0;
    /// Its place on a split screen; -1 for none.
    virtual int screenIndex() const = 0;
    virtual void SetScreenIndex(int index) = 0;
    virtual bool isActive() const = 0;
    virtual void SetActive(bool active) = 0;
    /// That of the whole rig.
    virtual Transform& transform() const = 0;

    /// The point that it looks at.
    virtual Vector3 targetPosition() = 0;
    /// Turns stick directions into directions along ground that has this normal.
    virtual Quaternion GetMoveRotation(Vector3 normal) = 0;
    /// The pose of the pivot that the camera swings round.
    virtual Quaternion armRotation() const = 0;
    virtual Vector3 armPosition() const = 0;
    /// The heading, in degrees.
    virtual float baseYRot() const = 0;

    /// Shakes the view along a hit.
    virtual void OnDamage(const Vector3& direction) = 0;
    /// Its z is the distance along the view, negative behind the camera.
    virtual Vector3 WorldToViewportPoint(Vector3 point) const = 0;
    /// From the pivot to the camera.
    virtual float armLength() = 0;

protected:
    ~IBattleCamera() = default;
};

}  // namespace zentrox
