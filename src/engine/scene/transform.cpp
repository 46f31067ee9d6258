/*
 * Holds an object's local pose and derives its world pose from the holder's on demand. Setters
 * convert to local values, store them and call MarkMoved, which marks this transform and those
 * below as stale and may tell watching components. ComputeWorld later clears the marks, and the
 * marks let repeated moves stop early. Changes of parent or order are handed to SceneObject, which
 * owns the children.
 */
#include "engine/scene/transform.h"

#include "engine/core/text.h"
#include "engine/scene/component.h"

namespace zentrox {
namespace {

/// Nothing can be recovered along an axis that is scaled to nothing.
Vector3 Unscale(Vector3 vector, Vector3 scale) {
    // Dividing (6, 4, 5) by (2, 0, 1) gives (3, 0, 5), where a plain division would bring in an
    // infinite value.
    const auto divide = [](float value, float divisor) { return divisor == 0 ? 0 : value / divisor; };
    return {divide(vector.x, scale.x), divide(vector.y, scale.y), divide(vector.z, scale.z)};
}

}  // namespace

void Transform::ListFields(FieldList& fields) {
    fields.Add("position", _local.position);
    fields.Add("rotation", _local.rotation);
    fields.Add("scale", _local.scale);
}

void Transform::SetLocalPose(Vector3 position, Quaternion rotation) { Place(position, rotation, true); }

// An unchanged scale raises no counter and tells no one. _scaleChanges is static, so it counts for
// all transforms together.
void Transform::SetLocalScale(Vector3 scale) {
    if (!IsFinite(scale)) {
        Log::Error("{0}: refused a scale that is not finite", object().path());
    } else if (scale != _local.scale) {
        _local.scale = scale;
        ++_placements;
        ++_scaleChanges;
        MarkMoved();
    }
}

void Transform::SetPosition(Vector3 position) { SetLocalPosition(space().PointToLocal(position)); }

// ComputeWorld multiplies outer by local, so the inverse must stand on the left. With the holder
// turned 90 degrees about an axis, a wanted 120 about the same axis is stored as 30.
void Transform::SetRotation(Quaternion rotation) { SetLocalRotation(space().rotation().inverse() * rotation); }

void Transform::SetPose(Vector3 position, Quaternion rotation) {
    Place(space().PointToLocal(position), space().rotation().inverse() * rotation, true);
}

// Marks the pose as stale without calling OnTransformChanged.
void Transform::SetPoseQuietly(Vector3 position, Quaternion rotation) {
    Place(space().PointToLocal(position), space().rotation().inverse() * rotation, false);
}

Vector3 Transform::VectorToLocal(Vector3 vector) const { return Unscale(DirectionToLocal(vector), worldScale()); }

// For an object at the top of a scene this is the hidden root's transform. A root itself has none,
// so ComputeWorld tests _parent first.
const Transform& Transform::space() const { return object()._parent->transform(); }

void Transform::ComputeWorld() const {
    if (object()._parent) {
        const Transform& outer = space();
        _world = {outer.PointToWorld(_local.position), outer.rotation() * _local.rotation,
                  Scale(outer.worldScale(), _local.scale)};
        // This child is now up to date. If the holder's marks stayed set, its next move would skip
        // the children and leave this one with an old pose.
        outer._isEveryChildStale = false;
        outer._isEveryChildTold = false;
    }
    _isWorldStale = false;
    _isToldStale = false;
    ++_version;
}

// Either part being not finite refuses the whole pose. Unlike SetLocalScale, it marks the
// transform as moved even when the values are the same.
void Transform::Place(Vector3 localPosition, Quaternion localRotation, bool tell) {
    if (!IsFinite(localPosition) || !IsFinite(localRotation)) {
        Log::Error("{0}: refused a pose that is not finite", object().path());
        return;
    }
    _local.position = localPosition;
    // An equal rotation is not normalized again, so setting the same value repeatedly cannot make
    // it drift.
    if (localRotation != _local.rotation) {
        _local.rotation = localRotation.normalized();
    }
    ++_placements;
    MarkMoved(tell);
}

// After a quiet move the pose is stale but untold, so a later telling move still reaches the
// watchers. A second telling move returns at once until the pose has been worked out again.
void Transform::MarkMoved(bool tell) {
    // What is stale here is stale below, and what was told here was told below.
    if (tell ? _isToldStale : _isWorldStale) {
        return;
    }
    // Both marks are set before the watchers run, so one that has the pose worked out leaves them
    // cleared.
    _isWorldStale = true;
    if (tell) {
        _isToldStale = true;
        for (Component* watcher : object()._moveWatchers) {
            if (watcher->isCreated()) {
                watcher->OnTransformChanged();
            }
        }
    }
    // A child that is worked out while the walk goes on clears these again.
    if (tell ? _isEveryChildTold : _isEveryChildStale) {
        // Reached when this transform was worked out after a move but its children were not: they
        // are still marked, and a new move need not walk them.
        return;
    }
    _isEveryChildStale = true;
    _isEveryChildTold = tell;
    for (const auto& child : object()._children) {
        child->transform().MarkMoved(tell);
    }
}

Ref<Transform> Transform::parent() const {
    const SceneObject* parent = object().parent();
    return parent ? &parent->transform() : nullptr;
}

Transform& Transform::root() {
    const Ref<Transform> above = parent();
    return above ? above->root() : *this;
}

void Transform::SetParent(Ref<Transform> parent, bool keepWorldPose) {
    if (parent == this->parent()) {
        return;
    }
    // IsUnder counts the transform itself, so this refuses both a cycle and an object as its own
    // parent.
    if (parent && parent->IsUnder(*this)) {
        Log::Error("{0} cannot become a child of {1}", object().path(), parent->object().path());
        return;
    }
    // Without a parent, the object goes to the top of the scene it is already in.
    SceneObject& holder = parent ? parent->object() : object().sceneRoot();
    if (keepWorldPose) {
        const Transform& outer = holder.transform();
        // Worked out before MoveUnder, while the world values still come from the old holder. A
        // world scale of 6 under a holder scaled by 2 is stored as 3. Adopt raises the counters
        // and marks the move.
        _local = {outer.PointToLocal(position()), (outer.rotation().inverse() * rotation()).normalized(),
                  Unscale(worldScale(), outer.worldScale())};
    }
    object().MoveUnder(holder);
}

bool Transform::IsUnder(const Transform& ancestor) const {
    const SceneObject* above = &object();
    while (above && above != &ancestor.object()) {
        above = above->parent();
    }
    return above != nullptr;
}

int Transform::childCount() const { return static_cast<int>(object()._children.size()); }

// An index out of range, negative ones included, throws std::out_of_range.
Transform& Transform::child(int index) const { return object()._children.at(index)->transform(); }

std::vector<Ref<Transform>> Transform::children() const {
    std::vector<Ref<Transform>> children;
    for (const auto& child : object()._children) {
        children.emplace_back(child->transform());
    }
    return children;
}

// Each name is looked up among direct children, inactive ones too, and the first match is taken.
// "../Door" finds a sibling, but ".." from the top of a scene gives null.
Ref<Transform> Transform::Find(std::string_view path) const {
    const SceneObject* found = &object();
    for (const std::string_view name : Split(path, '/')) {
        if (name == "..") {
            found = found->parent();
        } else if (name != ".") {
            const auto child = std::ranges::find(found->_children, name, &SceneObject::name);
            found = child == found->_children.end() ? nullptr : child->get();
        }
        if (!found) {
            return nullptr;
        }
    }
    return found->transform();
}

int Transform::siblingIndex() const {
    const auto& siblings = object()._parent->_children;
    return static_cast<int>(std::ranges::find(siblings, &object(), &std::unique_ptr<SceneObject>::get) -
                            siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& holder = *object()._parent;
    // With four children, 9 becomes 3 and -1 becomes 0.
    index = std::clamp(index, 0, holder.transform().childCount() - 1);
    if (index != siblingIndex()) {
        std::unique_ptr<SceneObject> self = object().LeaveParent();
        // The index counts without the moved object, which makes it the final place: moving A to 2
        // in A, B, C, D gives B, C, A, D. Holder and pose stay the same, so Adopt is not needed.
        holder._children.insert(holder._children.begin() + index, std::move(self));
        holder.NotifyChildrenChanged();
    }
}

}  // namespace zentrox
