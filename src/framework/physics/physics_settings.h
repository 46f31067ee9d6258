/*
 * Loads one shared settings object by the name "PhysicsSettings" and gives out its surface
 * material read-only.
 */
#pragma once

#include "engine/physics/physics_material.h"
#include "framework/singletons/singleton_scriptable_object.h"

namespace zentrox {

/// Surfaces that code hands to colliders.
class PhysicsSettings : public Velquor::SingletonScriptableObject<PhysicsSettings> {
public:
    static PhysicsSettings* Instance() { return Load("PhysicsSettings"); }

    // The reference points into the settings object, so it must not outlive it.
    const PhysicsMaterial& zeroFrictionMaterial() const { return _zeroFriction; }

protected:
    void ListFields(FieldList& fields) override { fields.Add("_zeroFriction", _zeroFriction); }

private:
    PhysicsMaterial _zeroFriction;
};

}  // namespace zentrox
