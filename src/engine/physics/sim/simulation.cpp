#include "engine/physics/sim/simulation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zentrox {
namespace {

constexpr int kSubsteps = 4;
/// With their true inertia, thin links pass too little torque in each pass of the solver and their joints open.
constexpr float kLinkInertiaScale = 10;
constexpr float kNeighbourMargin = 0.1f;
constexpr float kTimeToSleep = 0.5f;  // seconds

bool IsDynamic(const SimBody* body) { return body && !body->isKinematic(); }

bool IsStirring(const SimBody* body) { return body && body->isStirring(); }

/// Lets a body join the solve without forgetting how long it has been at rest.
void Rouse(SimBody* body) {
    if (body) {
        body->asleep = false;
    }
}

/// A sprung or inner link is steadied; a load much heavier than what holds it, such as a weapon, is left true.
float InertiaScaleOf(const SimJoint& joint) {
    if (!joint.isSprung() && !joint.body->carriesLink) {
        return 1;
    }
    const float lightness = IsDynamic(joint.base) ? joint.base->mass / joint.body->mass : 1;
    return std::clamp(kLinkInertiaScale * lightness * lightness, 1.0f, kLinkInertiaScale);
}

/// The turn nearest to `relative`, the body's frame against the base's, that the joint's angular limits allow. The turn
/// is split into a twist about x and a swing that carries x, and each is held to its own limits.
btQuaternion NearestAllowedTurn(const SimJoint& joint, const btQuaternion& relative) {
    const auto& [twistRange, yRange, zRange] = joint.angular;
    float twist = 2 * std::atan2(relative.x(), relative.w());
    btVector3 swing = RotationVector(relative * btQuaternion({1, 0, 0}, -twist));
    swing.setX(0);

    if (!twistRange.isFree) {
        // From the middle of the range, as the solver measures it.
        const float middle = (twistRange.low + twistRange.high) / 2;
        twist = std::clamp(middle + btNormalizeAngle(twist - middle), twistRange.low, twistRange.high);
    }
    const auto isLimited = [](const SimJoint::Range& range) { return !range.isFree && !range.isLocked(); };
    if (isLimited(yRange) && isLimited(zRange)) {
        const float share = std::hypot(swing.y() / yRange.high, swing.z() / zRange.high);
        swing /= std::max(share, 1.0f);
    } else {
        for (int axis = 1; axis < 3; ++axis) {
            if (const SimJoint::Range& range = joint.angular[axis]; !range.isFree) {
                swing[axis] = std::clamp(swing[axis], range.low, range.high);
            }
        }
    }

    const float bend = swing.length();
    const btQuaternion swung = bend < 1e-6f ? btQuaternion::getIdentity() : btQuaternion(swing / bend, bend);
    return swung * btQuaternion({1, 0, 0}, twist);
}

/// Moves the body of a pinned joint until its anchor is at most the projection distance from the base's.
void ProjectGap(const SimJoint& joint) {
    const btVector3 gap = joint.worldBaseAnchor() - joint.worldAnchor();
    const float distance = gap.length();
    if (distance > joint.projectionDistance) {
        SimPose pose = joint.body->pose();
        pose.position += gap * (1 - joint.projectionDistance / distance);
        joint.body->SetPose(pose);
    }
}

/// Turns the body about the joint's anchor until it is at most the projection angle past the angular limits.
void ProjectTurn(const SimJoint& joint) {
    const auto& [twistRange, yRange, zRange] = joint.angular;
    if (twistRange.isFree && yRange.isFree && zRange.isFree) {
        return;
    }

    const btQuaternion baseFrame =
        joint.base ? joint.base->rotation() * joint.baseFrame.rotation : joint.baseFrame.rotation;
    btQuaternion relative = baseFrame.inverse() * joint.body->rotation() * joint.frame.rotation;
    relative = relative.w() < 0 ? -relative : relative;
    btQuaternion allowed = NearestAllowedTurn(joint, relative);
    allowed = allowed.dot(relative) < 0 ? -allowed : allowed;

    const float past = 2 * std::acos(std::min(allowed.dot(relative), 1.0f));
    if (past <= joint.projectionAngle) {
        return;
    }
    const btQuaternion turn = allowed.slerp(relative, joint.projectionAngle / past);
    const btQuaternion rotation = (baseFrame * turn * joint.frame.rotation.inverse()).normalized();
    joint.body->SetPose({joint.worldAnchor() - quatRotate(rotation, joint.frame.position), rotation});
}

/// The bodies that projected joints carry from `tip` toward the root of its tree: up until the world, a body that
/// nothing projected moves, one that cannot move, or `stop`. `top` is left at the body that the walk stopped on.
std::vector<SimBody*> WalkChain(SimBody* tip, const SimBody* stop, int mostDepth, SimBody*& top) {
    std::vector<SimBody*> chain = {tip};
    top = nullptr;
    for (const SimJoint* above = tip->projectedBy; above && above->base && static_cast<int>(chain.size()) < mostDepth;
         above = above->base->projectedBy) {
        SimBody* base = above->base;
        if (!base->projectedBy || base == stop || base->isKinematic() || !base->isAwake()) {
            top = base;
            break;
        }
        chain.push_back(base);
    }
    return chain;
}

/// Closes a joint that holds the tip of a projected chain. Parents first, the projection carries the tip to the end of
/// its chain whatever holds it; the two ends of a loop cannot both be where their joints want them. A taut chain gives
/// a little, left evenly along it: each body moves by a part of that give that grows from none at the chain's root to
/// all of it at the tip. Where the hold's base hangs by a projected chain of its own from the same root, as a weapon's
/// second claw does from the shell that holds the first, the loop runs down that chain too, and both sides share the
/// stretch. What a chain held from outside its tree cannot give is not left standing open at every joint: the loop's
/// root (the holder) is drawn after its chain with all that hangs from it, as a tether stops a body. The hold bears the
/// force that this takes in one step, and is torn within the step when that passes what it bears.
void CloseChain(SimJoint& hold, const std::vector<std::pair<int, SimJoint*>>& projected, int mostDepth, float step,
                std::vector<std::pair<SimBody*, btVector3>>& moves) {
    /// Of each body's length along the chain: as far as a limb's link is let open.
    constexpr float kMostChainGive = 0.05f;
    if (!hold.body->projectedBy) {
        return;
    }
    SimBody* tipTop = nullptr;
    std::vector<SimBody*> chain = WalkChain(hold.body, hold.base, mostDepth, tipTop);
    std::vector<SimBody*> other;
    if (hold.base && hold.base->projectedBy && !hold.base->isKinematic() && hold.base->isAwake() &&
        hold.base != tipTop && std::ranges::find(chain, hold.base) == chain.end()) {
        SimBody* baseTop = nullptr;
        other = WalkChain(hold.base, nullptr, mostDepth, baseTop);
        // The two sides meet at the first body that both walks reach, which stays; they may meet nowhere, as a chain
        // hooked on a rival does, and then the hold's side is not part of the loop that this body's tree can share.
        other.push_back(baseTop);
        const auto meets = [&](const SimBody* body) {
            return body && (body == tipTop || std::ranges::find(chain, body) != chain.end());
        };
        const auto meeting = std::ranges::find_if(other, meets);
        if (meeting == other.end()) {
            other.clear();
        } else {
            chain.erase(std::ranges::find(chain, *meeting), chain.end());
            other.erase(meeting, other.end());
        }
    }
    // The holder that a chain held from outside its tree may draw: the body its walk ended on, when that one is free to
    // move and nothing projected carries it.
    SimBody* const root = other.empty() && tipTop && tipTop != hold.base && !tipTop->projectedBy &&
                                  !tipTop->isKinematic() && tipTop->isAwake()
                              ? tipTop
                              : nullptr;
    // Each joint takes a share by the length of its body, as a gap is measured, so a short link opens no further than
    // a long one; a body moves by the shares of all the joints between it and the root.
    const btVector3 gap = hold.worldBaseAnchor() - hold.worldAnchor();
    float chainLength = 0;
    for (const SimBody* body : chain) {
        chainLength += body->length;
    }
    float otherLength = 0;
    for (const SimBody* body : other) {
        otherLength += body->length;
    }
    const float whole = chainLength + otherLength;
    if (whole <= 0) {
        return;
    }
    const auto moveOf = [&moves](const SimBody* body) {
        return std::ranges::find(moves, body, &std::pair<SimBody*, btVector3>::first);
    };
    const auto plan = [&](const btVector3& give, const btVector3& drawn) {
        moves.clear();
        float below = chainLength;
        for (SimBody* body : chain) {
            moves.emplace_back(body, drawn + give * (below / whole));
            below -= body->length;
        }
        float otherBelow = otherLength;
        for (SimBody* body : other) {
            moves.emplace_back(body, -give * (otherBelow / whole));
            otherBelow -= body->length;
        }
        if (root && !drawn.isZero()) {
            moves.emplace_back(root, drawn);
        }
        // What else hangs from a moved body (the claw beside a held gadget, the holder's legs) goes with it, or is
        // left behind by its share.
        for (const auto& [depth, joint] : projected) {
            if (const auto base = moveOf(joint->base); base != moves.end() && moveOf(joint->body) == moves.end()) {
                const btVector3 move = base->second;  // a copy: the list may grow into new storage
                moves.emplace_back(joint->body, move);
            }
        }
    };

    const float mostGive = kMostChainGive * whole;
    const float length = gap.length();
    btVector3 drawn(0, 0, 0);
    if (root && length > mostGive) {
        drawn = gap * (1 - mostGive / length);
        plan(gap - drawn, drawn);
        // A loop that closes on the holder itself, as a weapon held in both claws, is carried whole by its root.
        if (moveOf(hold.base) != moves.end()) {
            drawn.setZero();
        }
    }
    if (drawn.isZero()) {
        plan(gap, drawn);
    } else {
        float mass = 0;
        for (const auto& [body, move] : moves) {
            mass += body->isKinematic() ? 0 : body->mass;
        }
        const btVector3 force = drawn * (mass / (step * step));
        if (force.length() > hold.breakForce) {
            hold.force += force;
            return;
        }
    }
    for (const auto& [body, move] : moves) {
        // Held to a side that is not shared, the hold's base stays where its own joints have it.
        if ((body != hold.base || !other.empty()) && !body->isKinematic()) {
            SimPose pose = body->pose();
            pose.position += move;
            body->SetPose(pose);
        }
    }
}

}  // namespace

Simulation::Simulation() { layerMasks.fill(~0u); }

void Simulation::Add(SimBody& body) {
    _bodies.push_back(&body);
    body.Wake();
}

void Simulation::Remove(SimBody& body) { std::erase(_bodies, &body); }

void Simulation::Add(SimShape& shape) {
    _shapes.push_back(&shape);
    shape.Place();
    _tree.Add(shape);
    shape.wasMoved = true;
    if (shape.body) {
        shape.body->Wake();
    }
}

void Simulation::Remove(SimShape& shape) {
    std::erase_if(_pairs, [&](const ShapePair& pair) {
        const bool involved = &pair.first() == &shape || &pair.second() == &shape;
        if (involved) {
            pair.Part(_touches);
        }
        return involved;
    });
    _tree.Remove(shape);
    std::erase(_shapes, &shape);
}

void Simulation::Add(SimJoint& joint) {
    _joints.push_back(&joint);
    joint.impulses.fill(0);
    joint.pinImpulse.setZero();
    joint.WakeBodies();
}

void Simulation::Remove(SimJoint& joint) {
    std::erase(_joints, &joint);
    joint.WakeBodies();
}

void Simulation::Moved(SimShape& shape) {
    shape.Place();
    _tree.Cover(shape, shape.bounds);
    shape.wasMoved = true;
}

void Simulation::SetLayer(SimShape& shape, int layer) {
    if (shape.leaf) {
        _tree.SetLayer(shape, layer);
    } else {
        shape.layer = layer;
    }
}

void Simulation::SetGravity(const btVector3& gravity) {
    _gravity = gravity;
    for (SimBody* body : _bodies) {
        body->Wake();
    }
}

void Simulation::Step(float step) {
    PrepareJoints();
    for (SimBody* body : _bodies) {
        body->BeginStep(step);
    }
    WeldCarriedBodies();
    UpdatePairs(step);

    for (int i = 0; i < kSubsteps; ++i) {
        Substep(step / kSubsteps, step);
    }
    ProjectJoints(step);

    for (SimBody* body : _bodies) {
        body->EndStep(step);
    }
    for (SimShape* shape : _shapes) {
        shape->wasMoved = false;
        shape->swelling = 0;
        if (shape->body && !shape->body->asleep) {
            shape->Place();
            _tree.Cover(*shape, shape->bounds);
        }
    }
    for (const ShapePair& pair : _pairs) {
        pair.EndStep(_touches);
    }
    MeasureJointGaps();
    PutIslandsToSleep();
    for (SimBody* body : _carried) {
        body->isWelded = false;
    }
    _carried.clear();
}

void Simulation::PrepareJoints() {
    for (SimBody* body : _bodies) {
        body->passesThrough.clear();
        body->carriesLink = false;
        body->inertiaScale = 1;
    }
    for (SimJoint* joint : _joints) {
        joint->force.setZero();
        joint->torque.setZero();
        if (joint->base) {
            joint->base->carriesLink = true;
        }
        if (joint->base && !joint->bodiesCollide) {
            joint->body->passesThrough.push_back(joint->base);
        }
    }
    for (const SimJoint* joint : _joints) {
        joint->body->inertiaScale = std::max(joint->body->inertiaScale, InertiaScaleOf(*joint));
    }
    for (SimBody* body : _bodies) {
        if (body->inertiaScale != body->appliedInertiaScale) {
            body->ApplyMass();
        }
    }
}

bool Simulation::CanMeet(const SimShape& one, const SimShape& other) const {
    if (one.body == other.body || !(layerMasks[one.layer] >> other.layer & 1)) {
        return false;
    }
    if (!one.isTrigger && !other.isTrigger && !IsDynamic(one.body) && !IsDynamic(other.body)) {
        return false;
    }
    const auto passes = [](const SimBody* body, const SimBody* through) {
        return body && std::ranges::count(body->passesThrough, through) > 0;
    };
    return !passes(one.body, other.body) && !passes(other.body, one.body) && !one.Ignores(other.id);
}

void Simulation::UpdatePairs(float step) {
    for (SimShape* shape : _shapes) {
        if (shape->body) {
            shape->Place();
            btDbvtVolume swept = shape->bounds;
            swept.Expand(btVector3(1, 1, 1) * (kNeighbourMargin + shape->rimSpeed() * step));
            swept.SignedExpand((shape->velocity() + shape->body->acceleration * step) * step);
            _tree.Cover(*shape, swept);
        }
    }

    const auto keyOf = [](const ShapeTree::Neighbours& near) { return ShapePair::Key(*near.first, *near.second); };
    _tree.FindNeighbours(_neighbours);
    std::erase_if(_neighbours, [&](const ShapeTree::Neighbours& near) { return !CanMeet(*near.first, *near.second); });
    std::ranges::sort(_neighbours, {}, keyOf);

    auto old = _pairs.begin();
    for (const ShapeTree::Neighbours& near : _neighbours) {
        for (; old != _pairs.end() && old->key() < keyOf(near); ++old) {
            old->Part(_touches);
        }
        if (old != _pairs.end() && old->key() == keyOf(near)) {
            _nextPairs.push_back(std::move(*old++));
        } else {
            _nextPairs.emplace_back(*near.first, *near.second);
        }
        _nextPairs.back().BeginStep();
    }
    for (; old != _pairs.end(); ++old) {
        old->Part(_touches);
    }
    _pairs.swap(_nextPairs);
    _nextPairs.clear();
}

void Simulation::Substep(float substep, float step) {
    for (SimBody* body : _bodies) {
        if (body->isAwake()) {
            body->Accelerate(_gravity, substep);
        }
    }

    _pressing.clear();
    _work.manifolds.clear();
    for (ShapePair& pair : _pairs) {
        if (btPersistentManifold* manifold = pair.Collide(_scenery, substep, _separations)) {
            Rouse(pair.first().body);
            Rouse(pair.second().body);
            _pressing.push_back(&pair);
            _work.manifolds.push_back(manifold);
        }
    }
    EaseSwellingPushes();
    GatherJoints();

    _work.bodies.clear();
    for (SimBody* body : _bodies) {
        if (body->isAwake()) {
            _work.bodies.push_back(&body->rigid);
        }
    }
    _solver.Solve(_work, substep, step);

    for (ShapePair* pair : _pressing) {
        pair->RecordSolve(substep);
    }
    for (SimBody* body : _bodies) {
        if (body->isStirring()) {
            body->Advance(substep);
        }
    }
    FollowCarriers();
    for (SimShape* shape : _shapes) {
        if (IsStirring(shape->body)) {
            shape->Place();
        }
    }
}

void Simulation::EaseSwellingPushes() {
    if (std::ranges::none_of(_pressing, &ShapePair::swellsIntoBody)) {
        return;
    }
    _holds.clear();
    for (const ShapePair* pair : _pressing) {
        pair->ListHolds(_holds);
    }
    // Sorted only to bring each body's holds together: their order among themselves changes nothing.
    std::ranges::sort(_holds, std::less{}, &Hold::body);
    for (ShapePair* pair : _pressing) {
        if (pair->swellsIntoBody()) {
            pair->EaseSwellingPush(_holds);
        }
    }
}

void Simulation::GatherJoints() {
    _work.joints.clear();
    for (SimJoint* joint : _joints) {
        const bool canMove = IsDynamic(joint->body) || IsDynamic(joint->base);
        if (canMove && (IsStirring(joint->body) || IsStirring(joint->base))) {
            Rouse(joint->body);
            Rouse(joint->base);
            _work.joints.push_back(joint);
        }
    }
}

void Simulation::WeldCarriedBodies() {
    // A frozen body gives way to nothing. Were the pull of its joints left on it, it would never reach the body that
    // carries it, and what hangs from the frozen body, pressed on that one or dragged after it, would drive both on
    // for nothing. Welded, the two move as one body through the step, and the carrier takes up the pull.
    const auto isCarried = [](const SimBody* side, const SimBody* other) {
        return side && side->isFrozen() && side->carrier && side->carrier != other && !side->carrier->isFrozen();
    };
    for (const SimJoint* joint : _joints) {
        for (const auto& [side, other] : {std::pair{joint->body, joint->base}, std::pair{joint->base, joint->body}}) {
            if (isCarried(side, other) && std::ranges::find(_carried, side) == _carried.end()) {
                _carried.push_back(side);
            }
        }
    }
    for (SimBody* body : _carried) {
        // A carrier at rest stays so until what hangs from the frozen body stirs it: see `PutIslandsToSleep`.
        body->isWelded = body->carrier->isAwake();
        if (body->isWelded) {
            body->goal.reset();
        }
    }
    FollowCarriers();
}

void Simulation::FollowCarriers() {
    for (SimBody* body : _carried) {
        if (!body->isWelded) {
            continue;
        }
        const SimBody& carrier = *body->carrier;
        const btTransform frame = carrier.frame() * body->weld;
        body->SetPose({frame.getOrigin(), frame.getRotation().normalized()});
        body->rigid.setLinearVelocity(
            carrier.rigid.getVelocityInLocalPoint(body->worldCenter() - carrier.worldCenter()));
        body->rigid.setAngularVelocity(carrier.rigid.getAngularVelocity());
    }
}

void Simulation::PutIslandsToSleep() {
    std::vector<int> parents(_bodies.size());
    std::iota(parents.begin(), parents.end(), 0);
    for (size_t i = 0; i < _bodies.size(); ++i) {
        _bodies[i]->island = static_cast<int>(i);
    }

    const auto islandOf = [&](const SimBody* body) {
        int index = body->island;
        while (parents[index] != index) {
            index = parents[index] = parents[parents[index]];
        }
        return index;
    };
    const auto link = [&](SimBody* one, SimBody* other) {
        if (IsDynamic(one) && IsDynamic(other)) {
            parents[islandOf(one)] = islandOf(other);
        }
    };
    for (const SimJoint* joint : _joints) {
        link(joint->body, joint->base);
    }
    for (SimBody* body : _carried) {
        link(body, body->carrier);
    }
    for (const ShapePair& pair : _pairs) {
        if (pair.isTouching() && !pair.isTrigger()) {
            link(pair.first().body, pair.second().body);
        }
    }

    std::vector<bool> restless(_bodies.size());
    for (const SimBody* body : _bodies) {
        if (body->isAwake() && body->restTime < kTimeToSleep) {
            restless[islandOf(body)] = true;
        }
    }
    for (SimBody* body : _bodies) {
        if (restless[islandOf(body)]) {
            Rouse(body);
        } else if (body->isAwake()) {
            body->Sleep();
        }
    }
}

void Simulation::TakeTouches(std::vector<PairTouch>& touches) {
    touches.clear();
    touches.swap(_touches);
}

void Simulation::ProjectJoints(float step) {
    // Parents first: a joint must be projected after the joint that moves its base, or it is left apart by that whole
    // move. The store keeps joints in the order in which they took hold, and a joint made again (a link paid out, a
    // gadget taken up) goes to its end, after the joints of the links below it. A second pass brings along bodies held
    // by more than one joint.
    constexpr int kMostDepth = 64;  ///< guards against a ring of joints
    _projected.clear();
    // Every body that the walk below reads is cleared first: a mark left from an earlier step may name a joint gone.
    for (SimJoint* joint : _work.joints) {
        joint->body->projectedBy = nullptr;
        if (joint->base) {
            joint->base->projectedBy = nullptr;
        }
    }
    for (SimJoint* joint : _work.joints) {
        if (joint->projectionDistance > 0 && !joint->body->projectedBy) {
            joint->body->projectedBy = joint;
        }
    }
    for (SimJoint* joint : _work.joints) {
        if (joint->projectionDistance <= 0) {
            continue;
        }
        int depth = 0;
        for (const SimJoint* above = joint->base ? joint->base->projectedBy : nullptr; above && depth < kMostDepth;
             above = above->base ? above->base->projectedBy : nullptr) {
            ++depth;
        }
        _projected.emplace_back(depth, joint);
    }
    std::ranges::stable_sort(_projected, {}, &std::pair<int, SimJoint*>::first);

    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [depth, joint] : _projected) {
            // A joint torn in this step no longer holds its body.
            if (!joint->body->isAwake() || joint->isOverloaded()) {
                continue;
            }
            if (joint->projectionAngle > 0) {
                ProjectTurn(*joint);
            }
            if (joint->isPinned()) {
                ProjectGap(*joint);
            }
        }
    }
    for (SimJoint* joint : _work.joints) {
        if (joint->closesChain && joint->isPinned() && joint->body->isAwake() && !joint->isOverloaded()) {
            CloseChain(*joint, _projected, kMostDepth, step, _moves);
        }
    }
}

void Simulation::MeasureJointGaps() {
    _worstJointGap = 0;
    // A joint torn in this step lets its bodies part: the gap is theirs, not a joint's that holds.
    for (const SimJoint* joint : _work.joints) {
        if (joint->isPinned() && !joint->isOverloaded()) {
            const float gap = joint->worldAnchor().distance(joint->worldBaseAnchor());
            _worstJointGap = std::max(_worstJointGap, gap / joint->body->length);
        }
    }
}

}  // namespace zentrox
