#pragma once

#include "engine/physics/contact.h"
#include "engine/scene/component.h"
#include "gadgets/breakables/breakable_interfaces.h"

namespace zentrox {

// Parts of a stage that show where they were struck. Each peer reacts to the contacts that it simulates itself.

/// Leaves a mark at each hit.
class BrokenEffect : public Component, public IBrokenEffect {
public:
    void Effect(const Collision& collision) override;
    void Effect(Vector3 point, Vector3 normal);

protected:
    void ListFields(FieldList& fields) override;

private:
    static constexpr int _limitCount = 200;  ///< beyond this the oldest mark is used again

    Ref<SceneObject> _prefab;
    std::vector<Ref<SceneObject>> _booleanMaskObjects;  ///< shown from the first hit on
    bool _maskObjectActive = false;
};

/// Swaps one set of objects for another.
class HitObjectSwitch : public Component, public IBrokenEffect {
public:
    void Effect(const Collision& collision) override;

protected:
    void ListFields(FieldList& fields) override;

private:
    std::vector<Ref<SceneObject>> _beforeObjects;
    std::vector<Ref<SceneObject>> _afterObjects;
};

/// Replaces its target with a damaged version, once.
class HitReplace : public Component, public IBrokenEffect {
public:
    void Effect(const Collision& /*collision*/) override { Effect(); }
    void Effect();

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<SceneObject> _prefab;
    Ref<Transform> _target;
    bool _done = false;
};

/// Sets off the `HitReplace` of whatever its object runs into.
class HitReplacer : public Component, public ContactListener {
public:
    void OnContactBegin(const Collision& collision) override;
};

/// Lists the loose parts of a structure.
class HitDestructible : public Component {
public:
    std::vector<Ref<RigidBody>> rigidbodies;

protected:
    void ListFields(FieldList& fields) override;
};

}  // namespace zentrox
