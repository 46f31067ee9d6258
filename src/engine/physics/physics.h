#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/scene/component.h"

namespace zentrox {

class Collider;
class RigidBody;

/// Bit n stands for layer n.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
inline constexpr int kLayerCount = 32;

struct RayQuery {
    Vector3 origin;
    Vector3 direction;  ///< of any length; a zero one hits nothing
    float distance = 0;
    LayerMask layers = kAllLayers;
};

/// False when nothing was hit.
struct RayHit {
    explicit operator bool() const { return static_cast<bool>(collider); }

    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<RigidBody> body;  ///< none for scenery
};

/// Running totals since the program began, and the state after the last step.
struct PhysicsStats {
    int64_t steps = 0;
    double bulletSeconds = 0;  ///< processor time spent finding contacts, solving and integrating
    int nonFinite = 0;         ///< values refused, and steps of a body undone
    float worstJointGap = 0;   ///< as a share of that link's length
};

/// The one simulated world. Casts see the scene as it is now, pass through triggers, and, but for `SphereCastAll`,
/// ignore a collider that they start in.
namespace Physics {

Vector3 gravity();
void SetGravity(Vector3 gravity);

bool LayersCollide(int layer, int other);
void SetLayersCollide(int layer, int other, bool collide);

RayHit Raycast(Vector3 origin, Vector3 direction, float distance, LayerMask layers = kAllLayers);
RayHit Raycast(const RayQuery& query);
/// Answers each query in the hit of the same index.
void Raycast(std::span<const RayQuery> queries, std::span<RayHit> hits);
/// One hit for each collider met, nearest first.
std::vector<RayHit> RaycastAll(Vector3 origin, Vector3 direction, float distance, LayerMask layers = kAllLayers);

RayHit SphereCast(Vector3 origin, float radius, Vector3 direction, float distance, LayerMask layers = kAllLayers);
/// Nearest first. A collider that the sphere starts in is hit at distance 0.
std::vector<RayHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction, float distance,
                                  LayerMask layers = kAllLayers);

/// The solid scenery on the layers that can be walked on, as three world corners for each triangle.
std::vector<Vector3> WalkableScenery();

const PhysicsStats& stats();

// For the engine's loop.

/// Reads gravity and the layer matrix from the content. With none, every layer meets every other.
void LoadSettings();
/// Puts the simulated poses back into interpolated transforms, ahead of a step's hooks.
void RestorePoses();
/// Solves one step, writes the transforms, then tells the listeners.
void Step(float seconds);
/// Writes to interpolated transforms the poses that lie `share` of the way through the last step.
void InterpolatePoses(float share);

}  // namespace Physics
}  // namespace zentrox
