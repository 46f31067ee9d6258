#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "engine/input/gamepad.h"
#include "engine/input/input.h"

namespace zentrox {

/// What devices report. Positions are pixels from the bottom left. `finger` and `device` are the reporter's own
/// numbers, which only have to tell its fingers and pads apart.
namespace input_events {

struct KeyChanged {
    Key key;
    bool down;  ///< for a key that is down already, a repeat
};

struct TextTyped {
    std::string text;
};

struct TextComposed {
    std::string text;
};

struct MouseMoved {
    Vector2 position;
    Vector2 delta;
};

struct MouseButtonChanged {
    MouseButton button;
    bool down;
};

struct WheelTurned {
    float notches;
};

struct FingerChanged {
    std::int64_t finger;
    TouchPhase phase;
    Vector2 position;
};

struct FocusLost {};

struct FocusGained {};

struct PadPlugged {
    int device;
    PadDescription model;
    std::shared_ptr<PadOutput> output = nullptr;
};

struct PadUnplugged {
    int device;
};

struct PadChanged {
    int device;
    PadElement element;
    float value;
};

struct PadMoved {
    int device;
    Vector3 turn;
    Vector3 acceleration;
};

using Any = std::variant<KeyChanged, TextTyped, TextComposed, MouseMoved, MouseButtonChanged, WheelTurned,
                         FingerChanged, FocusLost, FocusGained, PadPlugged, PadUnplugged, PadChanged, PadMoved>;

}  // namespace input_events

/// The one way in for real devices, play scripts and tests. Events take effect in order, from the next frame on.
void QueueInput(input_events::Any event);

}  // namespace zentrox
