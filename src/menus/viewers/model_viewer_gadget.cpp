/*
 * Loads a gadget, shows it frozen in place and aims a camera at it. LoadGadget replaces any load
 * under way, and the old model stays until the new asset is ready.
 */
#include "menus/viewers/model_viewer_gadget.h"

#include "battle/cameras/delta_rotate.h"
#include "engine/physics/rigid_body.h"
#include "framework/util/object_extensions.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget.h"

namespace zentrox {

void ModelViewerGadget::LoadGadget(eGadgetType type) {
    _gadgetType = type;
    _loading.Cancel();
    _loading.routine = _parent.StartRoutine(LoadGadgetModel(type));
}

void ModelViewerGadget::ClearGadget() {
    _gadgetType = eGadgetType::None;
    _loading.Cancel();
    DestoryModel();
}

Routine ModelViewerGadget::LoadGadgetModel(eGadgetType type) {
    const GadgetDictionary::GadgetInfo& info = *GadgetDictionary::Instance()->GetGadgetInfo(type);
    _loading.asset = info.handle();
    co_await info.Load();

    DestoryModel();
    currentViewModel = Instantiate(info.asset(), position, Quaternion::identity);
    _loading.PassHoldTo(*currentViewModel);
    SetLayerRecursively(*currentViewModel, GetLayer(teamId));
    for (const Ref<RigidBody>& body : currentViewModel->GetComponentsInChildren<RigidBody>()) {
        // Kinematic bodies ignore gravity, so the gadget does not fall out of view.
        body->SetKinematic(true);
    }
    co_await LoadViewCamera();

    Transform& model = currentViewModel->transform();
    // The camera becomes a child of the model, and DestoryModel detaches it before the next one.
    const Ref<SceneObject> rig = InstatiateCamera(model.position(), model.rotation(), model);
    // The camera is reused, so it must be pointed at each new gadget.
    rig->GetComponent<DeltaRotateGadgetCamera>()->SetTarget(model.GetComponent<Gadget>());
}

}  // namespace zentrox
