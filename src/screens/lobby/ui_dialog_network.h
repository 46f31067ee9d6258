#pragma once

#include "menus/dialogs/ui_dialog.h"

namespace zentrox {

/// The one dialog that any system may open, in any scene.
class UIDialogNetwork : public UIDialog {
public:
    /// The one that was created last.
    static Ref<UIDialogNetwork> Instance() { return _instance; }
    static bool isActive() { return _instance && _instance->isActiveAndEnabled(); }

protected:
    void OnCreate() override;

private:
    static inline Ref<UIDialogNetwork> _instance;
};

}  // namespace zentrox
