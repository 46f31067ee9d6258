#pragma once

#include "engine/core/callback.h"
#include "engine/scene/component.h"

namespace zentrox {

/// The panel in which a player types a name.
// TODO(online): the panel.
class UINameInput : public Component {
public:
    static bool isNameInputing() { return false; }
    void NameInputStart(const Callback<>& onFinished) { onFinished(); }
};

}  // namespace zentrox
