#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/input/key.h"

namespace zentrox {

enum class MouseButton { Left, Right, Middle, Back, Forward };
constexpr int kMouseButtonCount = 5;

enum class InputDevice { Keyboard, Mouse, Pad, Touch };

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// A finger on the screen. It is listed as `Began` for one frame, and as `Ended` or `Cancelled` for one frame.
struct Touch {
    int fingerId = 0;  ///< the lowest number that was free when the finger landed
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;  ///< pixels from the bottom left
    Vector2 delta;     ///< pixels moved during this frame

    bool isLifted() const { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }
};

/// The keyboard, the mouse and the touch screen as they stand in this frame; pads are read through `Controllers`.
/// A press and its release never share a frame, so code that polls once a frame misses neither.
class Input {
public:
    static bool KeyHeld(Key key);
    static bool KeyPressed(Key key);
    static bool KeyReleased(Key key);
    /// Pressed in this frame, or repeated by the system while held: for editing text.
    static bool KeyTyped(Key key);

    static bool MouseHeld(MouseButton button = MouseButton::Left);
    static bool MousePressed(MouseButton button = MouseButton::Left);
    static bool MouseReleased(MouseButton button = MouseButton::Left);
    /// Pixels from the bottom left.
    static Vector2 mousePosition();
    /// Pixels moved during this frame, even while the cursor is locked.
    static Vector2 mouseDelta();
    /// Notches turned during this frame; away from the player is positive.
    static float mouseWheel();

    static void SetCursorVisible(bool visible);
    /// A locked cursor is hidden and held in the window, and only the mouse's movement is reported. The lock is let
    /// go while another window has the focus, and taken again when it comes back.
    static void SetCursorLocked(bool locked);
    static bool isCursorLocked();
    /// The window has the keyboard's and the mouse's focus.
    static bool hasFocus();

    /// In the order in which the fingers landed.
    static std::span<const Touch> touches();

    /// While set, the left mouse button is reported as a finger and not as a button. The phone edition starts so.
    static bool mouseIsFinger();
    static void SetMouseIsFinger(bool isFinger);

    /// The device that the player last pressed or pushed something on; moving the mouse does not count.
    static std::optional<InputDevice> lastDevice();

    /// Starts or ends text entry, which brings up the system's on-screen keyboard or input method.
    static void SetTextEntry(bool active);
    /// The UTF-8 text entered during this frame.
    static const std::string& typedText();
    /// The text that an input method is still composing.
    static const std::string& composedText();

    /// Whether the machine itself can vibrate, as a phone does.
    static bool canVibrate();
    static void Vibrate(int milliseconds);

    /// Begins listening to the machine's own devices, as every run with a window does. Until then only the events of
    /// `QueueInput` arrive.
    static void OpenDevices();

private:
    friend class Engine;

    static void Start();
    static void Stop();
    static void BeginFrame();
};

}  // namespace zentrox
