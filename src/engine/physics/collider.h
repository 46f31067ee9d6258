#pragma once

#include <memory>

#include "engine/physics/physics_material.h"
#include "engine/scene/component.h"

namespace zentrox {

class RigidBody;
struct Geometry;
struct SimShape;

/// A solid or a trigger, on its object's layer. It belongs to the nearest body at or above its object; with none it
/// is scenery. It may be moved, scaled, resized, disabled and re-parented at any time.
class Collider : public Component {
public:
    static constexpr int kPriority = -1002;

    Collider();
    ~Collider() override;

    /// None for scenery.
    Ref<RigidBody> body() const;

    /// A trigger pushes nothing, is not seen by casts, and reports to `TriggerListener`s.
    bool isTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);

    const PhysicsMaterial& material() const { return _material; }
    void SetMaterial(const PhysicsMaterial& material);

    /// In world space; a point at the object while the collider is off.
    Bounds bounds() const;

    /// Makes the two pass through each other, or meet again. It outlasts layer changes and deactivation.
    void Ignore(Collider& other, bool ignore = true);
    bool Ignores(const Collider& other) const;
    /// Whether the two overlap now, whatever their layers, triggers and ignores. One that is off overlaps nothing.
    bool Overlaps(const Collider& other) const;

protected:
    /// Where the geometry sits in the object: `center` before the object's scale, `rotation` after it.
    struct Placement {
        Vector3 center;
        Quaternion rotation;
    };

    /// The shape at the object's world scale. False when there is nothing to collide with.
    virtual bool BuildGeometry(Vector3 scale, Geometry& geometry) const = 0;
    virtual Placement placement() const = 0;
    /// To be called when either of the two would answer differently.
    void ShapeChanged();

    template <class T>
    void ChangeShape(T& field, const T& value) {
        if (field != value) {
            field = value;
            ShapeChanged();
        }
    }

    void ListFields(FieldList& fields) override;
    void OnFieldsChanged() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChanged() override;
    void OnParentChanged() override;
    void OnLayerChanged() override;

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    void MarkStale();
    Ref<RigidBody> FindBody() const;
    void Refresh();
    bool UpdateGeometry();
    bool UpdatePlacement();
    void Leave();

    bool _trigger = false;
    PhysicsMaterial _material;

    std::unique_ptr<SimShape> _sim;
    Ref<RigidBody> _body;
    Vector3 _builtScale;
    bool _stale = false;
    bool _needsGeometry = true;
};

}  // namespace zentrox
