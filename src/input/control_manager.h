#pragma once

#include "engine/input/input.h"
#include "framework/singletons/singleton_behaviour_dont_destroy.h"

namespace zentrox {

NAMED_ENUM(eBUTTONS, int, LB, LT, RB, RT, FaceUp, FaceRight, FaceDown, FaceLeft, Start, Back, LStick, LStickUp,
           LStickRight, LStickDown, LStickLeft, RStick, RStickUp, RStickRight, RStickDown, RStickLeft, DirecUp,
           DirecRight, DirecDown, DirecLeft, Num);

NAMED_ENUM(eGUI_INPUT, int, UP, RIGHT, LEFT, DOWN, DECIDE, CANCEL, FACE_UP, FACE_LEFT, BACK, LB, START);

/// The buttons and sticks of the local players.
// TODO(input): the control device, the button read, the sticks, the menu inputs and the arm inputs.
class ControlManager : public SingletonBehaviourDontDestroy<ControlManager> {
public:
    static bool mouseAndKeyboadOrTouch() { return Input::lastDevice() != InputDevice::Pad; }
    /// The players who have a controller; at least one.
    static float lastInputTime() { return 0; }
    static int playerCount() { return 1; }

    static bool GetButtonBool(int /*player*/, eBUTTONS /*button*/) { return false; }

    static bool GetGuiInputDown(eGUI_INPUT input, int /*player*/) {
        return input == eGUI_INPUT::DECIDE && Input::KeyPressed(Key::Return);
    }
};

}  // namespace zentrox
