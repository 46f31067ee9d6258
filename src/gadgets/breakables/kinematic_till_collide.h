#pragma once

#include "engine/assets/asset.h"
#include "engine/physics/contact.h"
#include "engine/scene/component.h"

namespace zentrox {

class Gadget;
class KinematicChecker;
class Material;
class Renderer;

/// Holds a placed object still until something touches it. It freezes again when it has come to rest.
class KinematicTillCollide : public Component, public ContactListener {
public:
    Ref<RigidBody> rigidBody() const { return _rigidBody; }
    bool hasGadget() const { return static_cast<bool>(_gadget); }
    /// The gadget on this object, which is switched off until the first touch.
    void SetGadget(Ref<Gadget> gadget);

    void OnContactBegin(const Collision& collision) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnDestroy() override { Release(); }

    virtual void OffKinematic();

private:
    void Release();

    Ref<RigidBody> _rigidBody;  ///< by default that of this object
    bool _ignoreSameLayer = false;

    Ref<KinematicChecker> _checker;
    Ref<Gadget> _gadget;
};

/// One that also changes its look when it is knocked loose, as a lamp goes out.
class KinematicTillCollidePole : public KinematicTillCollide {
protected:
    void ListFields(FieldList& fields) override;
    void OffKinematic() override;

private:
    Ref<Renderer> _renderer;
    AssetRef<Material> _changeMaterial;
};

}  // namespace zentrox
