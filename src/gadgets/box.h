#pragma once

#include "engine/core/math/vector.h"

namespace zentrox {

class FieldList;
class Transform;

/// An axis-aligned box by its two corners, which are never reordered: crossed corners contain nothing.
struct Box {
    void ListFields(FieldList& fields);

    Vector3 size() const { return max - min; }
    Vector3 center() const { return (min + max) / 2; }
    /// The centre of the face at the least z.
    Vector3 centerNear() const { return {center().x, center().y, min.z}; }
    bool isZero() const { return min == Vector3::zero && max == min; }
    bool isZeroVolume() const { return min.x == max.x || min.y == max.y || min.z == max.z; }

    /// A ratio runs from 0 at `min` to 1 at `max` on each axis.
    Vector3 RatioToPos(Vector3 ratio) const;
    Vector3 GetRatio(Vector3 position) const;

    /// Writes this box, mirrored in x, into `target`.
    void Mirror(Box& target) const;
    void Expand(Vector3 point);
    void Clamp(Vector3& position) const;

    /// The faces count as inside. A margin shrinks the box on both sides in x and z.
    bool Contain(Vector3 point) const { return ContainNomarginY(point, 0); }
    bool ContainNomarginY(Vector3 point, float margin) const;
    bool ContainZX(Vector3 point, float margin = 0) const;

    /// With the box placed at `root`, writes on each axis where `position` lies outside it how far that is from being
    /// `margin` inside. Returns whether it wrote any.
    bool ProjectVector(Vector3& correction, Vector3 position, const Transform& root, float margin, bool ignoreY) const;

    Vector3 min;
    Vector3 max;
};

}  // namespace zentrox
