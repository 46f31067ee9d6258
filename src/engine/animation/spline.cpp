/*
 * Evaluates a smooth curve through points and lets a path be travelled by distance instead of by
 * the curve's own parameter. Each query on a path goes through `Refresh`, which reads the nodes
 * anew but measures the curve again only when needed. `ParameterAt` then turns a share of the
 * length into a curve parameter, at which positions and up axes are sampled.
 */
#include "engine/animation/spline.h"

namespace zentrox {
namespace {

constexpr int kSamplesPerSegment = 24;
constexpr float kTangentStep = 1e-3f;  // of the curve's parameter

}  // namespace

Vector3 CatmullRom(std::span<const Vector3> points, float t, bool closed) {
    const int count = static_cast<int>(points.size());
    if (count == 0) {
        return {};
    }

    // With four points, t = 0.5 lands at 1.5 on an open curve, halfway along its second segment,
    // but at 2 on a closed one, which has a fourth segment back to the start.
    const float along = closed ? Repeat(t, 1) * static_cast<float>(count) : Clamp01(t) * static_cast<float>(count - 1);
    const int segment = FloorToInt(along);
    const float u = along - static_cast<float>(segment);
    const auto at = [&](int index) {
        return points[closed ? (index + count) % count : std::clamp(index, 0, count - 1)];
    };
    const Vector3 before = at(segment - 1);
    const Vector3 from = at(segment);
    const Vector3 to = at(segment + 1);
    const Vector3 after = at(segment + 2);

    const Vector3 cubic = (from - to) * 3 + after - before;
    const Vector3 quadratic = before * 2 - from * 5 + to * 4 - after;
    return from + (to - before + (quadratic + cubic * u) * u) * (u / 2);
}

REGISTER_COMPONENT(SplinePath);

void SplinePath::ListFields(FieldList& fields) {
    fields.Add("nodes", _nodes);
    fields.Add("closed", _closed);
}

void SplinePath::SetNodes(std::vector<Ref<Transform>> nodes, bool closed) {
    _nodes = std::move(nodes);
    _closed = closed;
    // Forces a new measurement, since the same points have another length once the path is closed.
    _distances.clear();
}

void SplinePath::Refresh() const {
    std::vector<Vector3> points;
    _ups.clear();
    for (const Ref<Transform>& node : _nodes.empty() ? transform().children() : _nodes) {
        points.push_back(node->position());
        // Up axes are read before the early return, as a node can turn without moving.
        _ups.push_back(node->up());
    }
    if (points == _points && !_distances.empty()) {
        return;
    }

    _points = std::move(points);
    _distances = {0};
    const int samples = std::max(static_cast<int>(_points.size()), 1) * kSamplesPerSegment;
    Vector3 previous = CatmullRom(_points, 0, _closed);
    for (int i = 1; i <= samples; ++i) {
        const Vector3 point = CatmullRom(_points, static_cast<float>(i) / static_cast<float>(samples), _closed);
        _distances.push_back(_distances.back() + Distance(previous, point));
        previous = point;
    }
}

float SplinePath::ParameterAt(float t) const {
    Refresh();
    const float distance = (_closed ? Repeat(t, 1) : Clamp01(t)) * _distances.back();
    // The bounds of the search keep both `next[-1]` and `*next` within the table. If it held just
    // 0, 1 and 4, t = 0.5 would give distance 2, sample 1 + 1/3 and parameter 0.67.
    const auto next = std::lower_bound(_distances.begin() + 1, _distances.end() - 1, distance);
    const float sample = static_cast<float>(next - _distances.begin() - 1) + InverseLerp(next[-1], *next, distance);
    return sample / static_cast<float>(_distances.size() - 1);
}

Vector3 SplinePath::PositionAt(float t) const {
    const float parameter = ParameterAt(t);
    return CatmullRom(_points, parameter, _closed);
}

Quaternion SplinePath::RotationAt(float t) const {
    const float parameter = ParameterAt(t);
    // At either end of an open path one of the two samples is clamped, which leaves a one-sided
    // difference.
    const Vector3 tangent =
        CatmullRom(_points, parameter + kTangentStep, _closed) - CatmullRom(_points, parameter - kTangentStep, _closed);
    return Quaternion::Look(tangent, CatmullRom(_ups, parameter, _closed));
}

float SplinePath::length() const {
    Refresh();
    return _distances.back();
}

}  // namespace zentrox
