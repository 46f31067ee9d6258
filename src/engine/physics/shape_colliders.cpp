/*
 * Turns the settings of the four collider components into collision geometry. `BuildGeometry`
 * bakes the given scale into the dimensions or vertices and returns whether there was anything to
 * build. Offset and turn stay out of the geometry and come from `placement`.
 */
#include "engine/physics/shape_colliders.h"

#include "engine/assets/mesh.h"
#include "engine/physics/sim/conversions.h"
#include "engine/physics/sim/geometry.h"

namespace zentrox {

REGISTER_COMPONENT(SphereCollider);
REGISTER_COMPONENT(CapsuleCollider);
REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(MeshCollider);

void SphereCollider::ListFields(FieldList& fields) {
    Collider::ListFields(fields);
    fields.Add("center", _center);
    fields.Add("radius", _radius);
}

bool SphereCollider::BuildGeometry(Vector3 scale, Geometry& geometry) const {
    // A sphere is a round shape with no straight part. Magnitudes are compared, so a mirrored axis
    // counts in full: radius 0.5 at scale (1, -3, 2) gives 1.5.
    geometry = Geometry::Round(_radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}), 0);
    return true;
}

void CapsuleCollider::ListFields(FieldList& fields) {
    Collider::ListFields(fields);
    fields.Add("center", _center);
    fields.Add("radius", _radius);
    fields.Add("height", _height);
    fields.Add("axis", _axis);
}

bool CapsuleCollider::BuildGeometry(Vector3 scale, Geometry& geometry) const {
    const int along = ToInt(_axis);
    const float radius = _radius * std::max(std::abs(scale[(along + 1) % 3]), std::abs(scale[(along + 2) % 3]));
    // The height includes both caps: 2 with radius 0.5 at scale 1 leaves a half length of 0.5.
    // Below twice the radius this goes negative, and `Round` raises it to 0.
    geometry = Geometry::Round(radius, _height * std::abs(scale[along]) / 2 - radius);
    return true;
}

Collider::Placement CapsuleCollider::placement() const {
    Vector3 direction;
    direction[ToInt(_axis)] = 1;
    // `Round` builds along Y, so the turn takes Y to the chosen axis.
    return {_center, Quaternion::FromTo(Vector3::up, direction)};
}

void BoxCollider::ListFields(FieldList& fields) {
    Collider::ListFields(fields);
    fields.Add("center", _center);
    fields.Add("size", _size);
}

bool BoxCollider::BuildGeometry(Vector3 scale, Geometry& geometry) const {
    geometry = Geometry::Box(ToSim(Scale(_size, scale) / 2));
    return true;
}

void MeshCollider::ListFields(FieldList& fields) {
    Collider::ListFields(fields);
    fields.Add("mesh", _mesh);
    fields.Add("convex", _convex);
}

bool MeshCollider::BuildGeometry(Vector3 scale, Geometry& geometry) const {
    if (!_mesh || _mesh->indices.empty()) {
        return false;
    }

    std::vector<btVector3> points;
    for (const auto& position : _mesh->positions) {
        points.push_back(ToSim(Scale(Vector3{position.x, position.y, position.z}, scale)));
    }
    if (_convex) {
        geometry = Geometry::Hull(points);
        return true;
    }

    // A mirror turns every triangle inside out.
    std::vector<uint32_t> indices = _mesh->indices;
    // Negative when one or three axes are mirrored. Reversing the whole list flips each winding: 0
    // 1 2 3 4 5 becomes 5 4 3 2 1 0.
    if (scale.x * scale.y * scale.z < 0) {
        std::ranges::reverse(indices);
    }
    geometry = Geometry::Mesh(points, indices);
    return true;
}

}  // namespace zentrox
