#pragma once

#include "engine/core/math/quaternion.h"
#include "engine/scene/component_base.h"

namespace zentrox {

/// An object's place in the tree and in space. Scales multiply axis by axis down the tree; nothing is ever sheared.
class Transform : public Component {
public:
    Vector3 localPosition() const { return _local.position; }
    Quaternion localRotation() const { return _local.rotation; }
    Vector3 localEulerAngles() const { return _local.rotation.eulerAngles(); }
    Vector3 localScale() const { return _local.scale; }
    void SetLocalPosition(Vector3 position) { SetLocalPose(position, _local.rotation); }
    void SetLocalRotation(Quaternion rotation) { SetLocalPose(_local.position, rotation); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalPose(Vector3 position, Quaternion rotation);
    void SetLocalScale(Vector3 scale);

    Vector3 position() const { return world().position; }
    Quaternion rotation() const { return world().rotation; }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 worldScale() const { return world().scale; }
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPose(Vector3 position, Quaternion rotation);
    /// As `SetPose`, but no `OnTransformChanged` hears of it: for a simulation that writes back the poses it made.
    void SetPoseQuietly(Vector3 position, Quaternion rotation);
    void LookAt(Vector3 target, Vector3 up = Vector3::up) { SetRotation(Quaternion::Look(target - position(), up)); }

    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    Vector3 forward() const { return rotation() * Vector3::forward; }

    /// A point is scaled, turned and moved; a vector is scaled and turned; a direction is only turned.
    Vector3 PointToWorld(Vector3 point) const { return position() + VectorToWorld(point); }
    Vector3 VectorToWorld(Vector3 vector) const { return rotation() * Scale(vector, worldScale()); }
    Vector3 DirectionToWorld(Vector3 direction) const { return rotation() * direction; }
    Vector3 PointToLocal(Vector3 point) const { return VectorToLocal(point - position()); }
    Vector3 VectorToLocal(Vector3 vector) const;
    Vector3 DirectionToLocal(Vector3 direction) const { return rotation().inverse() * direction; }

    /// Changes whenever the world pose or scale may have.
    uint32_t version() const {
        world();
        return _version;
    }
    /// Changes whenever the world pose or scale may have, as `version` does, but works out only the parent's pose: for
    /// one who writes this pose and needs to know only whether it still stands, without marking all below it again.
    uint64_t placementVersion() const { return uint64_t{space().version()} << 32 | _placements; }

    /// Counts the changes anywhere that may have changed a world scale: one who keeps a scale need not look at it again
    /// while this stands.
    static uint32_t scaleChanges() { return _scaleChanges; }

    /// Empty at the top of a scene.
    Ref<Transform> parent() const;
    Transform& root();
    void SetParent(Ref<Transform> parent, bool keepWorldPose = true);
    /// True for `ancestor` itself too.
    bool IsUnder(const Transform& ancestor) const;

    int childCount() const;
    Transform& child(int index) const;
    /// A copy, so the tree may change while it is walked.
    std::vector<Ref<Transform>> children() const;
    /// Follows a path of child names, "Color/close", whether they are active or not.
    Ref<Transform> Find(std::string_view path) const;

    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

protected:
    void ListFields(FieldList& fields) override;

private:
    friend class SceneObject;

    struct Placement {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::one;
    };

    const Placement& world() const {
        if (_isWorldStale) {
            ComputeWorld();
        }
        return _world;
    }

    /// The parent, or the scene's own root.
    const Transform& space() const;
    void ComputeWorld() const;
    void Place(Vector3 localPosition, Quaternion localRotation, bool tell);
    /// Makes the world poses of this object and of those below it stale. The walk stops at those already stale, as all
    /// below them are too; a move that the watchers hear of goes on past them until it meets those already told. A
    /// watcher only notes that it must look again, so once between two workings-out is enough.
    void MarkMoved(bool tell = true);

    Placement _local;
    mutable Placement _world;
    mutable bool _isWorldStale = true;
    /// Stale, and every watcher here and below has heard of it since the pose was last worked out.
    mutable bool _isToldStale = false;
    /// Every child is stale, or stale and told, since it was last marked from here: a walk need not visit them again,
    /// which spares reading each of them. Working a child out clears both.
    mutable bool _isEveryChildStale = false;
    mutable bool _isEveryChildTold = false;
    mutable uint32_t _version = 0;  ///< counts the times that the world pose was worked out
    uint32_t _placements = 0;       ///< counts the changes to the local pose and scale, and to the parent
    inline static uint32_t _scaleChanges = 0;
};

}  // namespace zentrox
