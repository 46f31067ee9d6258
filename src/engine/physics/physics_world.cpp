/*
 * Carries changes between the scene and the simulation, and tells listeners what came of each
 * step. Scene changes wait in lists until `Sync` drains them. `Step` syncs, prepares bodies and
 * joints, runs the solver, syncs again and writes the poses back, parents first. Only then does it
 * break overloaded joints and deliver touches, since those listeners may destroy the very objects
 * involved. For that reason the code after each callback checks its references again.
 */
#include "engine/physics/physics_world.h"

#include <ctime>

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sim/conversions.h"

namespace zentrox {
namespace {

// Counts the calling thread's processor time, so time spent waiting is left out.
double ProcessorSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

/// Calls the listeners on an object. Any of them may add or destroy components, or the object.
template <class Listener>
void Tell(Ref<SceneObject> object, std::string_view hook, auto call) {
    if (!object) {
        return;
    }
    for (const Ref<Listener>& listener : object->GetComponents<Listener>()) {
        // Tested anew for each listener, since the one before may have destroyed this one or
        // switched the object off.
        if (listener && object->activeInHierarchy()) {
            Guarded(*listener.template As<Component>(), hook, [&] { call(*listener); });
        }
    }
}

/// Calls the listeners on a collider's body and on the collider itself, while both colliders last.
template <class Listener>
void TellSide(Ref<Collider> own, Ref<Collider> other, std::string_view hook, auto call) {
    if (!own || !other) {
        return;
    }
    // Taken before any listener runs, as one on the body may destroy `own`, and the collider's
    // object is still to be told.
    const Ref<SceneObject> object = own->object();
    const auto callIfAlive = [&](Listener& listener) {
        if (own && other) {
            call(listener);
        }
    };
    // The body's object is told first, and only if it is a different one, so an object that has
    // both body and collider hears of a touch once.
    if (const Ref<RigidBody> body = own->body(); body && object != &body->object()) {
        Tell<Listener>(body->object(), hook, callIfAlive);
    }
    Tell<Listener>(object, hook, callIfAlive);
}

/// `sign` is 1 for the touch's first collider and -1 for its second.
Collision Describe(const PairTouch& touch, Collider& own, Collider& other, float sign) {
    // Vectors are turned to the view of `own`: a relative velocity of (0, -3, 0) for the first
    // collider is (0, 3, 0) for the second. The distance of a point is the same from both sides
    // and keeps its sign.
    Collision collision{own, other, own.body(), other.body()};
    collision.otherObject = collision.otherBody ? collision.otherBody->object() : other.object();
    collision.relativeVelocity = FromSim(touch.relativeVelocity) * sign;
    collision.impulse = FromSim(touch.impulse) * sign;
    collision.pointCount = touch.pointCount;
    for (int i = 0; i < touch.pointCount; ++i) {
        const Separation& point = touch.points[i];
        collision.points[i] = {FromSim(point.point), FromSim(point.normal) * sign, point.distance};
    }
    return collision;
}

void Deliver(const PairTouch& touch, Ref<Collider> own, Ref<Collider> other, float sign) {
    // Indexed by the touch's phase, so the entries here and below must stay in the order of that
    // enum.
    static constexpr std::array kTriggerHooks{std::pair{"OnTriggerBegin", &TriggerListener::OnTriggerBegin},
                                              std::pair{"OnTriggerStay", &TriggerListener::OnTriggerStay},
                                              std::pair{"OnTriggerEnd", &TriggerListener::OnTriggerEnd}};
    static constexpr std::array kContactHooks{std::pair{"OnContactBegin", &ContactListener::OnContactBegin},
                                              std::pair{"OnContactStay", &ContactListener::OnContactStay},
                                              std::pair{"OnContactEnd", &ContactListener::OnContactEnd}};
    // A collider may be gone by now, removed since the step or destroyed by an earlier listener.
    // Its touches are then dropped, the end of a touch included.
    if (!own || !other) {
        return;
    }

    if (touch.isTrigger) {
        const auto [name, hook] = kTriggerHooks[ToInt(touch.phase)];
        TellSide<TriggerListener>(own, other, name, [&](TriggerListener& listener) { (listener.*hook)(*other); });
    } else {
        const auto [name, hook] = kContactHooks[ToInt(touch.phase)];
        const Collision collision = Describe(touch, *own, *other, sign);
        TellSide<ContactListener>(own, other, name, [&](ContactListener& listener) { (listener.*hook)(collision); });
    }
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    [[clang::no_destroy]] static PhysicsWorld world;
    return world;
}

void PhysicsWorld::Add(RigidBody& body) {
    // Goes to the back of the list, perhaps behind its own children, hence the note that the order
    // must be checked again.
    _bodies.push_back(&body);
    simulation.Add(*body._sim);
    NoteTreeChanged();
}

void PhysicsWorld::Remove(RigidBody& body) {
    // Joints refer to simulated bodies by plain pointer, as `body` or `base`, so they have to let
    // go before the body leaves the simulation.
    for (Joint* joint : _joints) {
        if (joint->_sim->body == body._sim.get() || joint->_sim->base == body._sim.get()) {
            joint->Leave();
        }
    }
    simulation.Remove(*body._sim);
    std::erase(_bodies, &body);
}

// Sweep hits and touches carry shape ids, and this map leads from those back to the scene.
void PhysicsWorld::Add(Collider& collider) { _colliders[collider._sim->id] = collider; }

void PhysicsWorld::Remove(Collider& collider) { _colliders.erase(collider._sim->id); }

Ref<Collider> PhysicsWorld::FindCollider(uint32_t shapeId) const {
    const auto found = _colliders.find(shapeId);
    return found == _colliders.end() ? nullptr : found->second;
}

// Entries whose object has been destroyed are skipped. Bodies are weighed last, so a reshape noted
// while a collider refreshes is still handled in this call. An update must not note anything in
// the list being drained: growing it would invalidate the loop.
void PhysicsWorld::Sync() {
    const auto drain = [](auto& noted, auto update) {
        for (const auto& each : noted) {
            if (each) {
                (*each.*update)();
            }
        }
        noted.clear();
    };
    drain(_movedBodies, &RigidBody::ReadTransform);
    drain(_staleColliders, &Collider::Refresh);
    drain(_reshapedBodies, &RigidBody::WeighColliders);
}

void PhysicsWorld::Step(float seconds) {
    Sync();
    for (RigidBody* body : _bodies) {
        body->PrepareStep();
    }
    for (Joint* joint : _joints) {
        joint->PrepareStep();
    }

    const double start = ProcessorSeconds();
    simulation.Step(seconds);
    stats.bulletSeconds += ProcessorSeconds() - start;
    stats.worstJointGap = simulation.worstJointGap();
    ++stats.steps;

    // In one pass: once the solver has run, the bodies no longer lie in the cache.
    Sync();
    // Moving a parent carries its children along, so each child must be written after it.
    SortBodies();
    for (RigidBody* body : _bodies) {
        body->FinishStep();
        body->Show(1);
    }

    BreakJoints();
    simulation.TakeTouches(_touches);
    // Touches hold ids, and each is looked up just before delivery, so colliders destroyed by
    // earlier listeners come back as null.
    for (const PairTouch& touch : _touches) {
        const Ref<Collider> first = FindCollider(touch.firstId);
        const Ref<Collider> second = FindCollider(touch.secondId);
        Deliver(touch, first, second, 1);
        Deliver(touch, second, first, -1);
    }
}

void PhysicsWorld::SortBodies() {
    // Marks the list as sorted and leaves if it already was.
    if (std::exchange(_bodiesAreSorted, true)) {
        return;
    }
    // In the order of a walk down each tree: every body after those above it, and the bodies of one creature together,
    // as they were made and as they lie in memory.
    std::vector<std::pair<std::vector<int>, RigidBody*>> placed;
    placed.reserve(_bodies.size());
    for (RigidBody* body : _bodies) {
        // The sibling indices from the root down to the body. Compared item by item, a parent at
        // {0, 2} comes before its child at {0, 2, 1}, and both before {0, 3}.
        std::vector<int> path;
        for (const Transform* here = &body->transform(); here; here = here->parent().get()) {
            path.push_back(here->siblingIndex());
        }
        std::ranges::reverse(path);
        placed.emplace_back(std::move(path), body);
    }
    std::ranges::stable_sort(placed, {}, &std::pair<std::vector<int>, RigidBody*>::first);
    std::ranges::transform(placed, _bodies.begin(), &std::pair<std::vector<int>, RigidBody*>::second);
}

void PhysicsWorld::ShowPoses(float share) {
    Sync();
    SortBodies();
    for (RigidBody* body : _bodies) {
        // A body that does not interpolate is shown at the end of the step, whatever the share.
        body->Show(body->interpolates() ? share : 1);
    }
}

void PhysicsWorld::BreakJoints() {
    // Collected first, because destroying a joint takes it out of `_joints` and would upset a loop
    // over that list.
    std::vector<Ref<Joint>> broken;
    for (Joint* joint : _joints) {
        if (joint->isOverloaded()) {
            broken.emplace_back(joint);
        }
    }

    for (const Ref<Joint>& joint : broken) {
        if (joint) {
            // Read before the listeners run, while the joint is sure to exist. The joint is
            // destroyed after they have been told, so they can still inspect it.
            const float force = joint->currentForce().magnitude();
            Tell<JointBreakListener>(joint->object(), "OnJointBreak", [&](JointBreakListener& listener) {
                if (joint) {
                    listener.OnJointBreak(*joint, force);
                }
            });
            DestroyNow(Ref<Component>(joint));
        }
    }
}

void PhysicsWorld::ReportNonFinite(const Component& component, std::string_view what) {
    ++stats.nonFinite;
    Log::Error("{0}: refused {1} that is not finite", component.Describe(), what);
}

}  // namespace zentrox
