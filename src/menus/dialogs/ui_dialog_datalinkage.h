#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// The dialog that links the save data to an account.
// TODO(online): the dialog.
class UIDialogDatalinkage : public Component {
public:
    static bool isInputing() { return false; }
};

}  // namespace zentrox
