#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/sim/separation.h"
#include "engine/physics/sim/sim_shape.h"

namespace zentrox {

/// What two shapes did to each other in one step. Normals and the impulse point at the first.
struct PairTouch {
    enum class Phase { Begin, Stay, End };

    Phase phase = Phase::Begin;
    bool isTrigger = false;
    uint32_t firstId = 0;
    uint32_t secondId = 0;
    int pointCount = 0;
    std::array<Separation, MANIFOLD_CACHE_SIZE> points{};
    btVector3 relativeVelocity{0, 0, 0};  ///< of the second body as seen from the first, before the solve
    btVector3 impulse{0, 0, 0};
};

/// Which way a shape that does not give way pushes a body out of it, at one of their contacts.
struct Hold {
    const SimBody* body = nullptr;
    btVector3 out{0, 0, 0};
};

/// Two shapes near enough to meet in this step, with the contact points kept between them.
class ShapePair {
public:
    ShapePair(SimShape& one, SimShape& other);

    static uint64_t Key(const SimShape& one, const SimShape& other);
    uint64_t key() const { return _key; }
    SimShape& first() const { return *_first; }
    SimShape& second() const { return *_second; }
    bool isTrigger() const { return _touch.isTrigger; }
    bool isTouching() const { return _touching; }
    /// Whether one side swells into a body that the other side carries, and does not give way itself.
    bool swellsIntoBody() const;

    void BeginStep();
    /// Finds this substep's contacts. Returns them if there are any for the solver.
    btPersistentManifold* Collide(btRigidBody& scenery, float substep, std::vector<Separation>& scratch);
    /// Adds where this substep's contacts hold a body against a shape that does not give way, such as the scenery.
    void ListHolds(std::vector<Hold>& holds) const;
    /// Eases a swelling push so that it drives the body into what holds it no faster than a hold pushes out, as a
    /// body caught between would otherwise be pressed through the scenery. `holds` is sorted by body.
    void EaseSwellingPush(std::span<const Hold> holds);
    /// Takes note of what the solver did with them.
    void RecordSolve(float substep);
    /// Reports the step's begin, stay or end, if any.
    void EndStep(std::vector<PairTouch>& touches) const;
    /// Reports the end of the touch, if there was one, of a pair that is being dropped.
    void Part(std::vector<PairTouch>& touches) const;

private:
    bool IsWithin(float reach) const;
    void TestOverlap(std::vector<Separation>& scratch);
    void AddPoint(const Separation& separation, float substep, std::span<const btManifoldPoint> earlier);
    /// The velocity of the second shape as seen from the first.
    btVector3 ApproachAt(const btManifoldPoint& point) const;
    void PreparePoint(btManifoldPoint& point, float substep) const;
    /// The side whose body a shape that does not give way pushes, if the pair has one.
    const SimShape* PushedSide() const;

    // What each substep reads of every pair lies together, ahead of the touch that only a few of them fill in.
    SimShape* _first;
    SimShape* _second;
    uint64_t _key;
    std::unique_ptr<btPersistentManifold> _manifold;
    bool _touching = false;
    bool _wasTouching = false;
    bool _examined = false;  ///< in this step; a pair at rest is left as it was
    PairTouch _touch;
};

}  // namespace zentrox
