#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace zentrox {

/// The one dialog that any system may open, in any scene.
// TODO(online): derive from UIDialog, and put an instance in the static scene.
class UIDialogNetwork : public Component {
public:
    static Ref<UIDialogNetwork> Instance() { return nullptr; }
    static bool isActive() { return false; }

    /// Shows the text with one button.
    void PutConfirm(const std::string& /*text*/, const std::function<void()>& /*decide*/) {}
};

}  // namespace zentrox
