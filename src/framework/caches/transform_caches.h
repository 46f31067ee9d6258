#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class MessageReader;
class MessageWriter;

/// A snapshot of a world pose and scale. Unlike a transform, it scales a point after turning it.
struct WorldTransformCache {
    void Set(const Transform& transform) { Set(transform, transform.worldScale()); }
    void Set(const Transform& transform, Vector3 scale);
    void SetPosRot(const Transform& transform) { Set(transform, _scale); }

    Vector3 TransformPoint(Vector3 point) const { return position + Scale(_scale, rotation * point); }
    Vector3 InverseTransformPoint(Vector3 point) const;

    Vector3 position;
    Quaternion rotation;
    Vector3 _scale = Vector3::one;
};

/// A snapshot of a pose, without scale.
struct LocalTransformCache {
    void Set(const Transform& transform) { *this = {transform.localPosition(), transform.localRotation()}; }
    void SetWorld(const Transform& transform) { *this = {transform.position(), transform.rotation()}; }
    /// Writes the pose back as a transform's local one.
    void Get(Transform& transform) const { transform.SetLocalPose(localPos, localRot); }

    Vector3 TransformPoint(Vector3 point) const { return localPos + localRot * point; }
    /// Compares the positions only.
    bool IsSame(const LocalTransformCache& other) const {
        return Distance(localPos, other.localPos) < kShortestDirection;
    }

    void Write(MessageWriter& writer) const;
    static void Read(MessageReader& reader, Vector3& position, Quaternion& rotation);
    std::string ToString() const;
    void ListFields(FieldList& fields);

    Vector3 localPos;
    Quaternion localRot;
};

/// A world pose that holds until the scaled clock moves.
class TimeTransformCache {
public:
    /// Also notes the time, with which the next `Set` is stamped.
    bool isUpToDate();
    void Set(const Transform& transform);

    Vector3 TransformPoint(Vector3 point) const { return position + rotation * point; }

    Vector3 position;
    Quaternion rotation;

private:
    float _time = -1;
    float _nextTime = -1;
};

/// Keeps the pose that its object had at the last frame hook.
class TransformCacher : public Component {
public:
    Vector3 position() const { return _pose.localPos; }
    Quaternion rotation() const { return _pose.localRot; }

protected:
    void OnCreate() override { _pose.SetWorld(transform()); }
    void OnFrame() override { _pose.SetWorld(transform()); }

private:
    LocalTransformCache _pose;
};

}  // namespace zentrox
