#pragma once

#include "engine/input/controllers/controllers.h"
#include "engine/scene/component.h"
#include "input/buttons.h"

namespace zentrox {

/// The screen on which players rebind their controllers.
// TODO(rebinding): the screen.
class UIControlRemapping : public Component {
public:
    static bool isActive() { return false; }
    /// Works out which button of a pad now stands for which, for the button pictures.
    static void CalcMappedButtons() {}
    /// The button whose picture stands for this one now.
    static eBUTTONS RemapButton(eBUTTONS button, int /*player*/) { return button; }

    /// The first player's.
    static const ControllerMap* keyboardMap() { return &Controllers::Player(0).keyboardMap(); }
    static const ControllerMap* mouseMap() { return &Controllers::Player(0).mouseMap(); }
};

}  // namespace zentrox
