/*
 * Poses a limb from a table made in advance instead of by iterating. `TakeRestPose` flattens the
 * limb into links within one bend plane, and `TabulateReach` notes how far it reaches at each
 * curl, the factor on all its bends. `Solve` looks up the curl for the target's distance, swings
 * the whole limb toward the target and writes world rotations from root to tip. The rest pose must
 * come first, from `SetJoints` or the create hook; without links, `Solve` does nothing.
 */
#include "engine/animation/ik_chain.h"

namespace zentrox {
namespace {

constexpr float kSharpestBend = 165 * kDegToRad;
constexpr int kCurlSteps = 32;
/// A limb that bows out by less than this share of its length counts as straight.
constexpr float kLeastBow = 0.01f;

}  // namespace

REGISTER_COMPONENT(IkChain);

void IkChain::ListFields(FieldList& fields) {
    fields.Add("joints", _joints);
    fields.Add("target", _target);
    fields.Add("pole", _pole);
    fields.Add("bendDirection", _bendDirection);
    fields.Add("tipRotationWeight", _tipRotationWeight);
}

void IkChain::SetJoints(std::vector<Ref<Transform>> joints) {
    _joints = std::move(joints);
    TakeRestPose();
}

void IkChain::SetAdditiveRotation(int joint, Quaternion rotation) {
    _additives.resize(_joints.size());
    _additives.at(joint) = rotation;
}

Vector3 IkChain::ToLimbSpace(Vector3 worldPoint) const {
    const Transform& root = *_joints.front();
    const Ref<Transform> parent = root.parent();
    // Subtracting the root's local position puts the root joint at the origin, so the tip's point
    // is also the way from root to tip.
    return (parent ? parent->PointToLocal(worldPoint) : worldPoint) - root.localPosition();
}

void IkChain::TakeRestPose() {
    _links.clear();
    _additives.resize(_joints.size());
    if (_joints.size() < 2) {
        return;
    }

    std::vector<Vector3> points;
    for (const Ref<Transform>& joint : _joints) {
        points.push_back(ToLimbSpace(joint->position()));
    }
    const bool isBowed = FindBendPlane(points);

    const Transform& root = *_joints.front();
    // This is the inverse of the parent's rotation: as world = parent * local, local *
    // inverse(world) leaves inverse(parent).
    const Quaternion toLimbSpace = root.localRotation() * root.rotation().inverse();
    const auto linkCount = static_cast<float>(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector3 offset = points[i + 1] - points[i];
        const Vector2 inPlane{Dot(offset, _restDirection), Dot(offset, _bowDirection)};
        const float heading = std::atan2(inPlane.y, inPlane.x);
        // A straight limb gets headings that fall evenly about 0: 0.25 and -0.25 radians for two
        // links; 0.33, 0 and -0.33 for three.
        const float evenArch = 0.5f - (static_cast<float>(i) + 0.5f) / linkCount;
        _links.push_back(
            {toLimbSpace * _joints[i]->rotation(), inPlane.magnitude(), heading, isBowed ? heading : evenArch});
    }
    _tipRotation = _joints.back()->localRotation();
    TabulateReach();
}

bool IkChain::FindBendPlane(const std::vector<Vector3>& points) {
    _restDirection = points.back().normalized();

    Vector3 bow;
    for (const Vector3& point : points) {
        if (const Vector3 aside = ProjectOnPlane(point, _restDirection); aside.sqrMagnitude() > bow.sqrMagnitude()) {
            bow = aside;
        }
    }

    const bool isBowed = bow.magnitude() > kLeastBow * points.back().magnitude();
    _bowDirection = (isBowed ? bow : ProjectOnPlane(_bendDirection, _restDirection)).normalized();
    if (_bowDirection == Vector3::zero) {
        _bowDirection = Perpendicular(_restDirection);
    }
    return isBowed;
}

void IkChain::TabulateReach() {
    // Starting from `kLeastBow` avoids a division by zero for a single link, which has no bends.
    float sharpest = kLeastBow;
    for (size_t i = 1; i < _links.size(); ++i) {
        sharpest = std::max(sharpest, std::abs(_links[i].bentHeading - _links[i - 1].bentHeading));
    }
    // The last possible row bends the sharpest joint by 165 degrees: for headings of 0.25 and
    // -0.25 the step is 2.88 / 0.5 / 32 = 0.18.
    _curlStep = kSharpestBend / sharpest / kCurlSteps;

    // The table ends where curling further would bring the tip out again.
    _reachByCurl = {Span(0).magnitude()};
    for (int step = 1; step <= kCurlSteps; ++step) {
        const Vector2 span = Span(static_cast<float>(step) * _curlStep);
        // Rows must fall strictly, since `CurlFor` searches the table in that order.
        if (span.magnitude() >= _reachByCurl.back() || span.x <= 0) {
            break;
        }
        _reachByCurl.push_back(span.magnitude());
    }
}

Vector2 IkChain::Span(float curl) const {
    Vector2 span;
    for (const Link& link : _links) {
        const float heading = link.bentHeading * curl;
        span += Vector2{std::cos(heading), std::sin(heading)} * link.length;
    }
    return span;
}

float IkChain::CurlFor(float distance) const {
    // Finds the first row that reaches no farther than the distance. The first row of all means a
    // target at or beyond full stretch, and the end means one nearer than the tightest curl; both
    // cases clamp.
    const auto shorter = std::ranges::lower_bound(_reachByCurl, distance, std::greater{});
    const auto step = static_cast<float>(shorter - _reachByCurl.begin());
    if (shorter == _reachByCurl.begin()) {
        return 0;
    }
    if (shorter == _reachByCurl.end()) {
        return (step - 1) * _curlStep;
    }

    // Between two rows of the table, with one more look at the true reach.
    const float low = (step - 1) * _curlStep;
    const float high = step * _curlStep;
    // With unit links headed 0.25 and -0.25, a step of 0.18 and a distance of 1.9, rows 7 and 8
    // reach 1.902 and 1.872, so the curl comes out near 1.27.
    const float guess = Lerp(low, high, InverseLerp(shorter[-1], *shorter, distance));
    const float reach = Span(guess).magnitude();
    return reach > distance ? Lerp(guess, high, InverseLerp(reach, *shorter, distance))
                            : Lerp(low, guess, InverseLerp(shorter[-1], reach, distance));
}

Quaternion IkChain::SwingToward(Vector3 offset) const {
    const Quaternion swing = Quaternion::FromTo(_restDirection, offset);
    if (!_pole) {
        return swing;
    }
    const Vector3 towardPole = ProjectOnPlane(ToLimbSpace(_pole->position()), offset);
    // Rolling about the offset turns the bow toward the pole without moving the tip off the line
    // to the target.
    return Quaternion::AngleAxis(SignedAngle(swing * _bowDirection, towardPole, offset), offset) * swing;
}

void IkChain::Solve() {
    if (_links.empty() || !_target) {
        return;
    }

    const Vector3 offset = ToLimbSpace(_target->position());
    const float curl = CurlFor(offset.magnitude());
    const Vector2 span = Span(curl);
    const float spanHeading = std::atan2(span.y, span.x);
    const Vector3 bendAxis = Cross(_restDirection, _bowDirection);

    const Ref<Transform> parent = _joints.front()->parent();
    Quaternion toWorld = (parent ? parent->rotation() : Quaternion::identity) * SwingToward(offset);
    for (size_t i = 0; i < _links.size(); ++i) {
        const Link& link = _links[i];
        // `link.rotation` already holds the rest heading, and taking off the span's heading puts
        // the tip back on the rest direction before the swing. A limb built bowed thus turns by 0
        // at curl 1.
        const float turn = link.bentHeading * curl - spanHeading - link.restHeading;
        toWorld = _additives[i] * toWorld;
        _joints[i]->SetRotation(toWorld * Quaternion::AngleAxis(turn * kRadToDeg, bendAxis) * link.rotation);
    }

    Transform& tip = *_joints.back();
    if (_tipRotationWeight > 0 || _additives.back() != Quaternion::identity) {
        // Going back to the rest rotation first keeps the blend from building on the last frame's
        // result.
        tip.SetLocalRotation(_tipRotation);
        tip.SetRotation(_additives.back() * Slerp(tip.rotation(), _target->rotation(), _tipRotationWeight));
    }
}

}  // namespace zentrox
