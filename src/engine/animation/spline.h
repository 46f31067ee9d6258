#pragma once

#include <span>
#include <vector>

#include "engine/scene/component.h"

namespace zentrox {

/// The point at `t`, from 0 to 1, of the uniform Catmull-Rom curve through `points`; each segment takes an equal share
/// of `t`. An open curve clamps `t` and repeats its end points, a closed one wraps.
Vector3 CatmullRom(std::span<const Vector3> points, float t, bool closed = false);

/// A smooth path through transforms, which may move. It is travelled at an even speed as `t` goes from 0 to 1.
class SplinePath : public Component {
public:
    /// With no nodes given, the path runs through the object's children.
    void SetNodes(std::vector<Ref<Transform>> nodes, bool closed);

    Vector3 PositionAt(float t) const;
    /// Looks along the path, and banks as the nearby nodes' up axes do.
    Quaternion RotationAt(float t) const;
    float length() const;

protected:
    void ListFields(FieldList& fields) override;

private:
    /// Measures the path again if a node has moved.
    void Refresh() const;
    /// The curve's own parameter at a share of the length.
    float ParameterAt(float t) const;

    std::vector<Ref<Transform>> _nodes;
    bool _closed = false;

    mutable std::vector<Vector3> _points;
    mutable std::vector<Vector3> _ups;
    mutable std::vector<float> _distances;  ///< along the curve, in even steps of its parameter
};

}  // namespace zentrox
