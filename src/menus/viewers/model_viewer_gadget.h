/*
 * Declares the single-gadget preview, which adds one pending load and its own camera template to
 * the shared viewer.
 */
#pragma once

#include "gadgets/gadget_type.h"
#include "menus/viewers/model_viewer.h"

namespace zentrox {

/// Previews one gadget, with a camera that circles it.
class ModelViewerGadget : public ModelViewer {
public:
    using ModelViewer::ModelViewer;

    // The gadget last asked for; it changes before the model has loaded.
    eGadgetType gadgetType() const { return _gadgetType; }
    void LoadGadget(eGadgetType type);
    void ClearGadget();
    bool isLoading() const override { return static_cast<bool>(_loading.routine); }

protected:
    std::string_view cameraAssetName() const override { return "gadgetViewerCamera"; }

private:
    Routine LoadGadgetModel(eGadgetType type);

    eGadgetType _gadgetType = eGadgetType::None;
    // Keeps the asset until the model takes over the hold.
    PendingLoad _loading;
};

}  // namespace zentrox
