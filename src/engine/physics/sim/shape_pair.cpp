/*
 * Turns two nearby shapes into Bullet contact points for the solver, and sums up what the solver
 * did as one touch report per step. BeginStep carries the last step's result over, Collide finds
 * contacts in a substep, and RecordSolve reads their impulses once the solver has run. ListHolds
 * and EaseSwellingPush belong between those two, since they read and adjust the distances that
 * Collide has prepared. EndStep compares _touching with _wasTouching to choose the phase. The
 * manifold outlives the step, so that the solver can start from earlier impulses.
 */
#include "engine/physics/sim/shape_pair.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

namespace zentrox {
namespace {

constexpr float kBeginDistance = 0.01f;
/// Wider than the distance at which a touch begins, so that a slide does not flicker.
constexpr float kEndDistance = 0.05f;
// Overlap up to this depth is left alone, so that resting shapes stay in contact instead of being
// pushed apart and falling back.
constexpr float kAllowedOverlap = 0.005f;
/// Deeper overlaps are pushed out no faster than this one, lest they launch a body or tear its joints.
constexpr float kFullPushOverlap = 0.05f;
constexpr float kSlideSpeed = 0.1f;  // units per second
constexpr float kBounceSpeed = 2;    // units per second

bool IsDynamic(const SimShape& shape) { return shape.body && !shape.body->isKinematic(); }

bool IsStirring(const SimShape& shape) { return shape.wasMoved || (shape.body && shape.body->isStirring()); }

/// A swelling shape, such as a blast, has to push faster than it grows, or it would swallow what it meets.
float FullPushOverlap(const SimShape& one, const SimShape& other) {
    // The cap keeps the limit between 0.05 and 0.05 + 2 * 0.2 = 0.45, however fast the shapes
    // swell. Shrinking counts as no swelling.
    constexpr float kGreatestSwelling = 0.2f;
    return kFullPushOverlap + 2 * std::clamp(one.swelling + other.swelling, 0.0f, kGreatestSwelling);
}

btVector3 VelocityBefore(const SimShape& shape) { return shape.body ? shape.body->velocityBefore : btVector3(0, 0, 0); }

/// The simpler shape goes first, and of two alike the smaller, whose corners are the ones that stand on the other.
bool GoesFirst(const SimShape& one, const SimShape& other) {
    const auto rank = [](const SimShape& shape) {
        // The kind leads because FindSeparations demands that order. The id settles ties, so the
        // order does not depend on which shape was passed first.
        return std::tuple(shape.geometry.kind, shape.geometry.halfExtents.length2(), shape.id);
    };
    return rank(one) < rank(other);
}

}  // namespace

ShapePair::ShapePair(SimShape& one, SimShape& other) : _first(&one), _second(&other), _key(Key(one, other)) {
    if (!GoesFirst(one, other)) {
        std::swap(_first, _second);
    }
    _touch.isTrigger = one.isTrigger || other.isTrigger;
    _touch.firstId = _first->id;
    _touch.secondId = _second->id;
}

uint64_t ShapePair::Key(const SimShape& one, const SimShape& other) {
    // The smaller id fills the high half, so ids 7 and 3 give the same key in either order.
    return uint64_t{std::min(one.id, other.id)} << 32 | std::max(one.id, other.id);
}

// _touching is deliberately left set: a pair at rest is not examined, and so goes on as a touch
// that stays. Bodies must have begun their step first, as that is where velocityBefore is set.
void ShapePair::BeginStep() {
    _wasTouching = _touching;
    _examined = false;
    _touch.impulse.setZero();
    _touch.relativeVelocity = VelocityBefore(*_second) - VelocityBefore(*_first);
}

// A cheap test on the bounding boxes. Growing one box by the whole reach is enough, since shapes
// within reach of each other are no further apart than that on any axis.
bool ShapePair::IsWithin(float reach) const {
    btDbvtVolume grown = _first->bounds;
    grown.Expand({reach, reach, reach});
    return Intersect(grown, _second->bounds);
}

void ShapePair::TestOverlap(std::vector<Separation>& scratch) {
    // A trigger begins at a real overlap, but one that touched in the last step holds on up to
    // 0.01 away, so that a shape on its border does not enter and leave by turns.
    const float reach = _wasTouching ? kBeginDistance : 0;
    if (!_touching && IsWithin(reach)) {
        FindSeparations(*_first, *_second, reach, scratch);
        _touching = !scratch.empty();
    }
}

btPersistentManifold* ShapePair::Collide(btRigidBody& scenery, float substep, std::vector<Separation>& scratch) {
    // Returning before _examined is set keeps the touch and its points for a pair at rest.
    if (!isTrigger() && !IsStirring(*_first) && !IsStirring(*_second)) {
        return nullptr;
    }
    // Only the first examined substep clears the result. After that a substep can set it but not
    // take it back, so a brief hit early in the step still counts.
    if (!std::exchange(_examined, true)) {
        _touching = false;
    }
    if (isTrigger()) {
        TestOverlap(scratch);
        return nullptr;
    }

    // Looking as far ahead as the shapes can close lets the solver stop them at the surface, however fast they are.
    const float speed = _first->velocity().distance(_second->velocity()) + _first->rimSpeed() + _second->rimSpeed();
    // With a speed of 30 and a substep of 0.01 this looks 0.05 + 0.3 = 0.35 ahead.
    const float reach = kEndDistance + speed * substep;
    scratch.clear();
    if (IsWithin(reach)) {
        FindSeparations(*_first, *_second, reach, scratch);
    }
    if (scratch.empty()) {
        _manifold.reset();
        return nullptr;
    }

    if (!_manifold) {
        // kEndDistance is the distance at which Bullet drops a kept point, and also how near a new
        // one must be to count as the same.
        _manifold = std::make_unique<btPersistentManifold>(nullptr, nullptr, 0, kEndDistance, BT_LARGE_FLOAT);
    }
    // A shape without a body is solved against the shared scenery body.
    _manifold->setBodies(_first->body ? &_first->body->rigid : &scenery,
                         _second->body ? &_second->body->rigid : &scenery);
    // Recomputes world positions and distances from the points' local positions. It also undoes
    // what PreparePoint and EaseSwellingPush did to the distances, so that their changes do not
    // pile up over the substeps.
    _manifold->refreshContactPoints(_first->pose, _second->pose);

    // Flat shapes gather their points over time. Round ones find all of theirs at once, and would trip on old ones.
    btManifoldPoint earlier[MANIFOLD_CACHE_SIZE];
    // Copied before the manifold may be cleared, so that AddPoint can still hand the old impulses
    // on.
    const int earlierCount = _manifold->getNumContacts();
    for (int i = 0; i < earlierCount; ++i) {
        earlier[i] = _manifold->getContactPoint(i);
    }
    if (_first->geometry.kind == Geometry::Kind::Round && _second->geometry.kind != Geometry::Kind::Hull) {
        _manifold->clearManifold();
    }
    for (const Separation& separation : scratch) {
        AddPoint(separation, substep, std::span(earlier, earlierCount));
    }

    for (int i = 0; i < _manifold->getNumContacts(); ++i) {
        PreparePoint(_manifold->getContactPoint(i), substep);
    }
    return _manifold->getNumContacts() > 0 ? _manifold.get() : nullptr;
}

void ShapePair::AddPoint(const Separation& separation, float substep, std::span<const btManifoldPoint> earlier) {
    // The separation lies on the second shape with its normal towards the first, so going along
    // the normal by the distance reaches the first shape's surface.
    const btVector3 onFirst = separation.point + separation.normal * separation.distance;
    const float closing = separation.normal.dot(_second->VelocityAt(separation.point) - _first->VelocityAt(onFirst));
    // The reach was set by the shapes' greatest speed, while this asks whether the point itself
    // can arrive. At a distance of 0.2 and a substep of 0.01 it must close at 15 or more. Points
    // that move apart are still kept within kEndDistance.
    if (separation.distance > kEndDistance + std::max(closing, 0.0f) * substep) {
        return;
    }

    btManifoldPoint point(_first->pose.invXform(onFirst), _second->pose.invXform(separation.point), separation.normal,
                          separation.distance);
    // The constructor takes only local positions, and ApproachAt needs these before any refresh
    // fills them in.
    point.m_positionWorldOnA = onFirst;
    point.m_positionWorldOnB = separation.point;

    // Replacing a point keeps the impulse that Bullet had gathered for it.
    if (const int same = _manifold->getCacheEntry(point); same >= 0) {
        _manifold->replaceContactPoint(point, same);
        return;
    }
    for (const btManifoldPoint& old : earlier) {
        // A point that was cleared or has moved a little takes over the old impulse, so that the
        // solver does not start from nothing and let a resting body sag.
        if (old.m_localPointA.distance2(point.m_localPointA) < kEndDistance * kEndDistance) {
            point.m_appliedImpulse = old.m_appliedImpulse;
        }
    }
    _manifold->addManifoldPoint(point);
}

btVector3 ShapePair::ApproachAt(const btManifoldPoint& point) const {
    return _second->VelocityAt(point.m_positionWorldOnB) - _first->VelocityAt(point.m_positionWorldOnA);
}

void ShapePair::PreparePoint(btManifoldPoint& point, float substep) const {
    const btVector3 velocity = ApproachAt(point);
    const float closing = point.m_normalWorldOnB.dot(velocity);
    // Taking the closing part from the squared speed leaves the squared speed along the surface.
    const bool sliding = velocity.length2() - closing * closing > kSlideSpeed * kSlideSpeed;
    point.m_combinedFriction = CombinedFriction(_first->material, _second->material, sliding);

    // A bounce waits for the substep that reaches the surface. Closing at 5 over 0.01 covers 0.05,
    // so a gap of 0.03 strikes and one of 0.08 does not yet.
    const bool strikes = closing > kBounceSpeed && closing * substep > point.m_distance1;
    point.m_combinedRestitution = strikes ? CombinedBounciness(_first->material, _second->material) : 0;
    if (point.m_combinedRestitution > 0) {
        // At zero distance neither a gap nor an overlap alters the speed of the bounce.
        point.m_distance1 = 0;
    } else if (point.m_distance1 < 0) {
        // Without swelling, an overlap of 0.003 becomes 0, one of 0.02 becomes 0.015, and one of
        // 0.3 is held to 0.05.
        point.m_distance1 = std::clamp(point.m_distance1 + kAllowedOverlap, -FullPushOverlap(*_first, *_second), 0.0f);
    }
}

// Null unless exactly one side is dynamic: with two, both give way, and with none, nothing can be
// pushed.
const SimShape* ShapePair::PushedSide() const {
    if (isTrigger() || IsDynamic(*_first) == IsDynamic(*_second)) {
        return nullptr;
    }
    return IsDynamic(*_first) ? _first : _second;
}

bool ShapePair::swellsIntoBody() const {
    const SimShape* pushed = PushedSide();
    return pushed && (pushed == _first ? _second : _first)->swelling > 0;
}

void ShapePair::ListHolds(std::vector<Hold>& holds) const {
    const SimShape* pushed = PushedSide();
    // A swelling shape is not a hold. Its push is the one to be eased against the holds.
    if (!pushed || (pushed == _first ? _second : _first)->swelling > 0) {
        return;
    }
    // Normals point at the first shape, so they are turned round when the second is the one
    // pushed.
    const float side = pushed == _first ? 1 : -1;
    for (int i = 0; i < _manifold->getNumContacts(); ++i) {
        holds.push_back({pushed->body, _manifold->getContactPoint(i).m_normalWorldOnB * side});
    }
}

void ShapePair::EaseSwellingPush(std::span<const Hold> holds) {
    const SimShape* pushed = PushedSide();
    // Needs a pair for which swellsIntoBody() is true, since pushed is used unchecked. The holds
    // must be sorted by the same pointer order as std::less gives.
    const auto [begin, end] = std::ranges::equal_range(holds, pushed->body, std::less{}, &Hold::body);
    if (begin == end) {
        return;
    }
    const float side = pushed == _first ? 1 : -1;
    for (int i = 0; i < _manifold->getNumContacts(); ++i) {
        btManifoldPoint& point = _manifold->getContactPoint(i);
        const btVector3 push = point.m_normalWorldOnB * side;
        float into = 0;
        for (auto hold = begin; hold != end; ++hold) {
            // This is how squarely the push meets the most opposed hold: 1 straight into it, 0
            // along it or away from it.
            into = std::max(into, -push.dot(hold->out));
        }
        // A blast shoves along what holds the body and away from it, but it does not press the body in.
        if (into > 0) {
            // At 0.5 the overlap is limited to 0.1, of which 0.05 points into the hold. The limit
            // can only weaken a push.
            point.m_distance1 = std::max(point.m_distance1, -kFullPushOverlap / into);
        }
    }
}

void ShapePair::RecordSolve(float substep) {
    // The first substep that touches gives the step's points: they show the hit before it pushed anything aside.
    const bool listPoints = !_touching;
    const float nearEnough = _wasTouching ? kEndDistance : kBeginDistance;
    int count = 0;
    for (int i = 0; i < _manifold->getNumContacts(); ++i) {
        const btManifoldPoint& point = _manifold->getContactPoint(i);
        _touch.impulse += point.m_normalWorldOnB * point.m_appliedImpulse;
        // Predicts the gap at the substep's end from the velocities after the solve. A gap of 0.04
        // still closing at 3.5 over 0.01 ends at 0.005, which is near enough to begin a touch.
        const float distanceAfter = point.m_distance1 - point.m_normalWorldOnB.dot(ApproachAt(point)) * substep;
        if (listPoints && (std::min(point.m_distance1, distanceAfter) < nearEnough || point.m_appliedImpulse > 0)) {
            _touch.points[count++] = {point.m_positionWorldOnB, point.m_normalWorldOnB, point.m_distance1};
        }
    }
    // With nothing listed, the former points stay, and an End report carries those of the last
    // touch.
    if (count > 0) {
        _touching = true;
        _touch.pointCount = count;
    }
}

void ShapePair::EndStep(std::vector<PairTouch>& touches) const {
    if (_touching) {
        touches.push_back(_touch);
        touches.back().phase = _wasTouching ? PairTouch::Phase::Stay : PairTouch::Phase::Begin;
    } else if (_wasTouching) {
        touches.push_back(_touch);
        touches.back().phase = PairTouch::Phase::End;
    }
}

// A pair whose touch has already ended reports nothing more.
void ShapePair::Part(std::vector<PairTouch>& touches) const {
    if (!_touching) {
        return;
    }
    touches.push_back(_touch);
    touches.back().phase = PairTouch::Phase::End;

    for (const SimShape* shape : {_first, _second}) {
        // A sleeping body that rested on the other shape would otherwise hang in the air. Triggers
        // hold nothing up.
        if (shape->body && !isTrigger()) {
            shape->body->Wake();
        }
    }
}

}  // namespace zentrox
