/*
 * Keeps a body kinematic until a contact frees it. OnCreate settles the body and a disabled
 * checker; a contact that counts enables the checker, and Release then switches the stored gadget
 * on and makes the body dynamic through the virtual OffKinematic, to which the pole adds a change
 * of material.
 */
#include "gadgets/breakables/kinematic_till_collide.h"

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/util/object_extensions.h"
#include "gadgets/breakables/kinematic_checker.h"
#include "gadgets/gadget.h"

namespace zentrox {

REGISTER_COMPONENT(KinematicTillCollide);
REGISTER_COMPONENT(KinematicTillCollidePole);

void KinematicTillCollide::ListFields(FieldList& fields) {
    fields.Add("_rigidBody", _rigidBody);
    fields.Add("_ignoreSameLayer", _ignoreSameLayer);
}

void KinematicTillCollide::OnCreate() {
    // A body assigned through the fields keeps its own settings, so it must already be kinematic:
    // OnContactBegin does nothing for one that is not.
    if (!_rigidBody) {
        _rigidBody = AddComponentIfNot<RigidBody>(object());
        _rigidBody->SetKinematic(true);
        _rigidBody->SetInterpolate(true);
    }
    _checker = AddComponentIfNot<KinematicChecker>(object());
    _checker->SetKinematic(this);
    _checker->SetEnabled(false);
}

void KinematicTillCollide::SetGadget(Ref<Gadget> gadget) {
    _gadget = gadget;
    gadget->SetEnabled(false);
}

void KinematicTillCollide::OnContactBegin(const Collision& collision) {
    const bool isIgnored = _ignoreSameLayer && collision.otherObject->layer() == object().layer();
    // Once freed, the body fails the kinematic test, so further contacts change nothing until it
    // is frozen again.
    if (_rigidBody && _rigidBody->isKinematic() && !isIgnored) {
        _checker->SetEnabled(true);
        Release();
    }
}

void KinematicTillCollide::Release() {
    if (_gadget) {
        _gadget->SetEnabled(true);
    }
    OffKinematic();
}

void KinematicTillCollide::OffKinematic() {
    if (_rigidBody) {
        _rigidBody->SetKinematic(false);
    }
}

void KinematicTillCollidePole::ListFields(FieldList& fields) {
    KinematicTillCollide::ListFields(fields);
    fields.Add("_renderer", _renderer);
    fields.Add("_changeMaterial", _changeMaterial);
}

void KinematicTillCollidePole::OffKinematic() {
    _renderer->SetSharedMaterial(_changeMaterial);
    KinematicTillCollide::OffKinematic();
}

}  // namespace zentrox
