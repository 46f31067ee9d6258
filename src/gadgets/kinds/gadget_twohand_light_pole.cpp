#include "gadgets/kinds/gadget_twohand_light_pole.h"

#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetTwohandLightPole);

void GadgetTwohandLightPole::ListFields(FieldList& fields) {
    GadgetTwohand::ListFields(fields);
    fields.Add("_breakModule", _breakModule);
    fields.Add("_renderer", _renderer);
}

void GadgetTwohandLightPole::OnCreate() {
    GadgetTwohand::OnCreate();
    _breakModule.Setup(this);
}

void GadgetTwohandLightPole::OnStep() {
    GadgetTwohand::OnStep();
    // Standing fast or held, it burns; loose, it is dark. A lamp that no claw has held yet stands on the body that
    // holds it fast where the stage planted it.
    const Ref<RigidBody> loose = isEquiped()         ? nullptr
                                 : purgedRigidBody() ? purgedRigidBody()
                                                     : GetComponent<RigidBody>();
    SetLightOff(loose && !loose->isKinematic());
}

void GadgetTwohandLightPole::SetLightOff(bool off) {
    if (off == _lightOff || !_renderer) {
        return;
    }
    _lightOff = off;
    if (!off) {
        _renderer->SetSharedMaterial(_sharedMat);
        return;
    }
    _sharedMat = _renderer->sharedMaterial();
    if (!_material && _sharedMat) {
        _material = _renderer->material();  // the renderer's own copy, which is then darkened
        _material->SetFloat("_Glow", 0);
    }
    _renderer->SetSharedMaterial(_material);
}

Ref<CreatureBody> GadgetTwohandLightPole::HandleCollision(const Collision& collision, bool stay) {
    _breakModule.OnCollision(collision);
    return GadgetTwohand::HandleCollision(collision, stay);
}

}  // namespace zentrox
