#include "engine/navigation/navigation_agent.h"

#include "engine/navigation/navigation_mesh.h"
#include "engine/physics/physics.h"

namespace zentrox {
namespace {

/// A corner nearer than this share of the walker's radius counts as passed.
constexpr float kCornerReach = 0.25f;
/// A walker that has strayed off the mesh by its own radius heads back this many times as hard as it heads on.
constexpr float kPullOntoMesh = 2;

std::shared_ptr<const NavigationMesh> SharedMeshFor(const Walker& walker) {
    [[clang::no_destroy]] static std::vector<std::weak_ptr<const NavigationMesh>> meshes;
    std::erase_if(meshes, [](const auto& mesh) { return mesh.expired(); });
    for (const auto& mesh : meshes) {
        if (mesh.lock()->walker() == walker) {
            return mesh.lock();
        }
    }

    const auto mesh = std::make_shared<const NavigationMesh>(Physics::WalkableScenery(), walker);
    meshes.push_back(mesh);
    return mesh;
}

}  // namespace

REGISTER_COMPONENT(NavigationAgent);

void NavigationAgent::ListFields(FieldList& fields) {
    fields.Add("radius", _walker.radius);
    fields.Add("height", _walker.height);
    fields.Add("stepHeight", _walker.stepHeight);
    fields.Add("maxSlope", _walker.maxSlope);
    fields.Add("speed", _speed);
}

void NavigationAgent::OnStart() {
    // Now, rather than at the first obstacle in the middle of a fight.
    mesh();
}

const NavigationMesh& NavigationAgent::mesh() {
    if (!_mesh) {
        _mesh = SharedMeshFor(_walker);
    }
    return *_mesh;
}

bool NavigationAgent::PlaceAt(Vector3 position) {
    const std::optional<Vector3> ground = mesh().Snap(position);
    _onMesh = ground.has_value();
    _position = ground.value_or(position);
    _wayOntoMesh = ProjectOnPlane(_position - position, Vector3::up);
    _corners.clear();
    return _onMesh;
}

bool NavigationAgent::SetDestination(Vector3 destination) {
    _corners = _onMesh ? mesh().FindPath(_position, destination) : std::vector<Vector3>{};
    return hasPath();
}

Vector3 NavigationAgent::desiredVelocity() const {
    for (const Vector3& corner : _corners) {
        const Vector3 ahead = ProjectOnPlane(corner - _position, Vector3::up);
        if (ahead.magnitude() > kCornerReach * _walker.radius) {
            return (ahead.normalized() + _wayOntoMesh * (kPullOntoMesh / _walker.radius)).normalized() * _speed;
        }
    }
    return {};
}

}  // namespace zentrox
