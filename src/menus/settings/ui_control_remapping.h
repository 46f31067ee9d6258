#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// The screen on which players rebind their controllers.
// TODO(menus): the screen.
class UIControlRemapping : public Component {
public:
    static bool isActive() { return false; }
    /// Works out which button of a pad now stands for which, for the button pictures.
    static void CalcMappedButtons() {}
};

}  // namespace zentrox
