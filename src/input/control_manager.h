#pragma once

#include "engine/input/input.h"
#include "framework/singletons/singleton_behaviour_dont_destroy.h"

namespace zentrox {

NAMED_ENUM(eBUTTONS, int, LB, LT, RB, RT, FaceUp, FaceRight, FaceDown, FaceLeft, Start, Back, LStick, LStickUp,
           LStickRight, LStickDown, LStickLeft, RStick, RStickUp, RStickRight, RStickDown, RStickLeft, DirecUp,
           DirecRight, DirecDown, DirecLeft, Num);

NAMED_ENUM(eControlDevice, int, None = -1, Mouse, Keybord, Pad, Touch);

NAMED_ENUM(eGUI_INPUT, int, UP, RIGHT, LEFT, DOWN, DECIDE, CANCEL, FACE_UP, FACE_LEFT, BACK, LB, START);

/// The buttons and sticks of the local players.
// TODO(input): the control device, the button read, the sticks, the menu inputs and the arm inputs.
class ControlManager : public SingletonBehaviourDontDestroy<ControlManager> {
public:
    static bool mouseAndKeyboadOrTouch() { return Input::lastDevice() != InputDevice::Pad; }
    /// The players who have a controller; at least one.
    static float lastInputTime() { return 0; }
    static int playerCount() { return 1; }

    /// The place in an arm's reach box that a stick value stands for. At rest that is the middle, moved by `centerOfs`.
    static Vector2 GetArmTarget(Vector3 move, int right, Vector3 centerOfs) {
        const auto along = [](float stick, float center) {
            return (1 + center + stick * (1 - Sign(stick) * center)) / 2;
        };
        return {along(move.x, right ? -centerOfs.x : centerOfs.x), along(move.y, centerOfs.y)};
    }

    /// Turns the stick value in `move` into a move toward that place.
    static void GetArmMove(Vector3& move, int right, Vector2 stick, Vector3 curretPosRetio, Vector3 centerOfs) {
        const Vector2 target = GetArmTarget(move, right, centerOfs);
        const float gain = 2 * stick.sqrMagnitude() + 1.5f;
        move.x = Clamp((target.x - curretPosRetio.x) * gain, -1.0f, 1.0f);
        move.y = Clamp((target.y - curretPosRetio.y) * gain, -1.0f, 1.0f);
    }

    static eControlDevice controlDevice() {
        return mouseAndKeyboadOrTouch() ? eControlDevice::Touch : eControlDevice::Pad;
    }
    Vector2 GetStick(int /*player*/, int /*stick*/) { return {}; }
    static bool GetButtonBool(int /*player*/, eBUTTONS /*button*/) { return false; }

    static bool GetGuiInputDown(eGUI_INPUT input, int /*player*/) {
        return input == eGUI_INPUT::DECIDE && Input::KeyPressed(Key::Return);
    }
};

}  // namespace zentrox
