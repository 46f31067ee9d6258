/*
 * Answers the game's physics calls by passing them to the one `PhysicsWorld`, converting vectors
 * and results between the engine's types and the simulation's. A ray or sphere query goes through
 * `Cast`, which syncs the scene and fills a shared buffer of sweep hits. Those are trimmed of
 * starting overlaps where the call asks for it, then described as `RayHit` values before the next
 * cast overwrites the buffer. `LoadSettings` checks the layers from content, then rebuilds the
 * collision matrix and the walkable mask from them.
 */
#include "engine/physics/physics.h"

#include "engine/assets/asset.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sim/conversions.h"

namespace zentrox {
namespace {

constexpr std::string_view kSettingsResource = "physics_world";
// An infinite distance is a legal query and is cut to this length in `Cast`.
constexpr float kLongestCast = 1e6f;

/// The world's settings, as content gives them.
class WorldSettings : public DataAsset {
public:
    // `meets` holds layer names, not numbers. One side naming the other is enough, since
    // `SetLayersCollide` writes both rows.
    struct Layer {
        int number = 0;
        std::vector<std::string> meets;
        bool walkable = false;

        void ListFields(FieldList& fields) {
            fields.Add("number", number);
            fields.Add("meets", meets);
            fields.Add("walkable", walkable);
        }
    };

    Vector3 gravity;
    std::map<std::string, Layer> layers;

protected:
    void ListFields(FieldList& fields) override {
        fields.Add("gravity", gravity);
        fields.Add("layers", layers);
    }

    // `LoadSettings` relies on both checks: the number is used as a shift and a row index, so 32
    // is refused, and the names in `meets` are looked up with `at`, which would throw on an
    // unknown one.
    void OnLoad() override {
        for (const auto& [name, layer] : layers) {
            if (layer.number < 0 || layer.number >= kLayerCount) {
                throw DataError(Format("layer {0} must have a number from 0 to {1}", name, kLayerCount - 1));
            }
            for (const std::string& other : layer.meets) {
                if (!layers.contains(other)) {
                    throw DataError(Format("layer {0} meets {1}, which is not a layer", name, other));
                }
            }
        }
    }
};

Simulation& simulation() { return PhysicsWorld::Get().simulation; }

/// The hits of a sweep, nearest first. They last until the next cast.
std::span<const SweepHit> Cast(const RayQuery& query, float radius) {
    // One buffer serves all casts, so a span from an earlier cast must not be read after a new
    // one.
    [[clang::no_destroy]] static std::vector<SweepHit> hits;
    const Vector3 direction = query.direction.normalized();
    // Written as `!(distance > 0)` so that a NaN distance is turned away along with zero and
    // negative ones.
    if (direction == Vector3::zero || !IsFinite(direction) || !IsFinite(query.origin) || !(query.distance > 0)) {
        return {};
    }

    PhysicsWorld::Get().Sync();
    const float distance = std::min(query.distance, kLongestCast);
    simulation().tree().Cast({ToSim(query.origin), ToSim(direction), distance, radius, query.layers}, hits);
    return hits;
}

// Works because the hits are sorted: distances 0, 0, 2.5, 4 leave the part from 2.5 on. The result
// still points into the cast's buffer.
std::span<const SweepHit> WithoutStartingOverlaps(std::span<const SweepHit> hits) {
    return {std::ranges::find_if(hits, [](const SweepHit& hit) { return hit.at.distance > 0; }), hits.end()};
}

// The shape must belong to a registered collider, since the one found is dereferenced for its
// body.
RayHit Describe(const SweepHit& hit) {
    const Ref<Collider> collider = PhysicsWorld::Get().FindCollider(hit.shapeId);
    return {FromSim(hit.at.point), FromSim(hit.at.normal), hit.at.distance, collider, collider->body()};
}

RayHit DescribeFirst(std::span<const SweepHit> hits) { return hits.empty() ? RayHit{} : Describe(hits.front()); }

std::vector<RayHit> DescribeAll(std::span<const SweepHit> hits) {
    std::vector<RayHit> described;
    for (const SweepHit& hit : hits) {
        described.push_back(Describe(hit));
    }
    return described;
}

}  // namespace

Vector3 Physics::gravity() { return FromSim(simulation().gravity()); }

void Physics::SetGravity(Vector3 gravity) { simulation().SetGravity(ToSim(gravity)); }

bool Physics::LayersCollide(int layer, int other) { return simulation().layerMasks.at(layer) >> other & 1; }

void Physics::SetLayersCollide(int layer, int other, bool collide) {
    for (const auto& [row, column] : {std::pair(layer, other), std::pair(other, layer)}) {
        // Both rows are written to keep the matrix symmetric: for layers 2 and 5, bit 5 of row 2
        // and bit 2 of row 5. A layer paired with itself just writes the same bit twice.
        LayerMask& mask = simulation().layerMasks.at(row);
        mask = collide ? mask | 1u << column : mask & ~(1u << column);
    }
}

RayHit Physics::Raycast(Vector3 origin, Vector3 direction, float distance, LayerMask layers) {
    return Raycast({origin, direction, distance, layers});
}

// A ray is a sweep of radius 0, so rays and spheres share one path.
RayHit Physics::Raycast(const RayQuery& query) { return DescribeFirst(WithoutStartingOverlaps(Cast(query, 0))); }

// `hits` must be at least as long as `queries`. A query that meets nothing overwrites its entry
// with an empty hit.
void Physics::Raycast(std::span<const RayQuery> queries, std::span<RayHit> hits) {
    for (size_t i = 0; i < queries.size(); ++i) {
        hits[i] = Raycast(queries[i]);
    }
}

std::vector<RayHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float distance, LayerMask layers) {
    return DescribeAll(WithoutStartingOverlaps(Cast({origin, direction, distance, layers}, 0)));
}

RayHit Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float distance, LayerMask layers) {
    return DescribeFirst(WithoutStartingOverlaps(Cast({origin, direction, distance, layers}, radius)));
}

std::vector<RayHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float distance,
                                           LayerMask layers) {
    return DescribeAll(Cast({origin, direction, distance, layers}, radius));
}

std::vector<Vector3> Physics::WalkableScenery() {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Sync();

    std::vector<Vector3> corners;
    for (const SimShape* shape : world.simulation.shapes()) {
        // A shape without a body is scenery. The shift binds before `&`, so this tests the bit of
        // the shape's own layer.
        if (!shape->body && !shape->isTrigger && world.walkableLayers >> shape->layer & 1) {
            for (const btVector3& corner : shape->geometry.Triangulate()) {
                corners.push_back(FromSim(shape->pose * corner));
            }
        }
    }
    return corners;
}

const PhysicsStats& Physics::stats() { return PhysicsWorld::Get().stats; }

void Physics::LoadSettings() {
    const AssetRef<WorldSettings> settings = Assets::LoadResource<WorldSettings>(kSettingsResource);
    if (!settings) {
        return;
    }

    PhysicsWorld& world = PhysicsWorld::Get();
    SetGravity(settings->gravity);
    // Everything is cleared first, so that just the pairs and walkable layers named in the content
    // remain. Without the resource the early return leaves the masks as they were.
    world.simulation.layerMasks.fill(0);
    world.walkableLayers = 0;
    for (const auto& [name, layer] : settings->layers) {
        world.walkableLayers |= LayerMask{layer.walkable} << layer.number;
        for (const std::string& other : layer.meets) {
            SetLayersCollide(layer.number, settings->layers.at(other).number, true);
        }
    }
}

// A share of 1 is the pose at the end of the last step.
void Physics::RestorePoses() { PhysicsWorld::Get().ShowPoses(1); }

void Physics::Step(float seconds) { PhysicsWorld::Get().Step(seconds); }

void Physics::InterpolatePoses(float share) { PhysicsWorld::Get().ShowPoses(share); }

}  // namespace zentrox
