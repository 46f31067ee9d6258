/*
 * Keeps the dimensions of the sphere, capsule, box and mesh colliders as they are before the
 * object's scale. The setters hand the field and its new value to `ChangeShape` of the base class;
 * a plain assignment would bypass it. `BuildGeometry` gives the shape for a scale, and `placement`
 * tells where that shape sits and how it is turned.
 */
#pragma once

#include "engine/assets/asset.h"
#include "engine/physics/collider.h"

namespace zentrox {

struct Mesh;

/// Grows with the largest of its object's scales.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center) { ChangeShape(_center, center); }
    float radius() const { return _radius; }
    void SetRadius(float radius) { ChangeShape(_radius, radius); }

protected:
    void ListFields(FieldList& fields) override;
    bool BuildGeometry(Vector3 scale, Geometry& geometry) const override;
    Placement placement() const override { return {_center, {}}; }

private:
    Vector3 _center;
    float _radius = 0.5f;
};

// The order matters: the value indexes the components of a vector, from X as 0 to Z as 2.
NAMED_ENUM(CapsuleAxis, uint8_t, X, Y, Z);

// The height follows the scale along the axis, the radius the larger of the other two, so the
// cross-section stays round under an uneven scale.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center) { ChangeShape(_center, center); }
    float radius() const { return _radius; }
    void SetRadius(float radius) { ChangeShape(_radius, radius); }
    /// From tip to tip.
    float height() const { return _height; }
    void SetHeight(float height) { ChangeShape(_height, height); }
    CapsuleAxis axis() const { return _axis; }
    void SetAxis(CapsuleAxis axis) { ChangeShape(_axis, axis); }

protected:
    void ListFields(FieldList& fields) override;
    bool BuildGeometry(Vector3 scale, Geometry& geometry) const override;
    Placement placement() const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2;
    CapsuleAxis _axis = CapsuleAxis::Y;
};

// Each edge follows the scale of its own axis, so an uneven scale is kept exactly.
class BoxCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center) { ChangeShape(_center, center); }
    Vector3 size() const { return _size; }
    void SetSize(Vector3 size) { ChangeShape(_size, size); }

protected:
    void ListFields(FieldList& fields) override;
    bool BuildGeometry(Vector3 scale, Geometry& geometry) const override;
    Placement placement() const override { return {_center, {}}; }

private:
    Vector3 _center;
    // Full edge lengths, halved when the geometry is built.
    Vector3 _size{1, 1, 1};
};

/// A model's triangles, solid from their front, or its convex hull. Two triangle meshes never touch, so the
/// collider of a dynamic body should be convex.
class MeshCollider : public Collider {
public:
    const AssetRef<Mesh>& mesh() const { return _mesh; }
    void SetMesh(const AssetRef<Mesh>& mesh) { ChangeShape(_mesh, mesh); }
    bool isConvex() const { return _convex; }
    void SetConvex(bool convex) { ChangeShape(_convex, convex); }

protected:
    void ListFields(FieldList& fields) override;
    bool BuildGeometry(Vector3 scale, Geometry& geometry) const override;
    // The vertices are already in the object's own frame.
    Placement placement() const override { return {}; }

private:
    // Without a mesh, or with one that has no indices, `BuildGeometry` returns false.
    AssetRef<Mesh> _mesh;
    bool _convex = false;
};

}  // namespace zentrox
