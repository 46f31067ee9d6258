// The play scripts' commands for keys, pads, the mouse and fingers. Each takes at least a frame, so that the game has
// seen it when the next line begins.

#include <array>

#include "app/fighter_on_screen.h"
#include "app/script_line.h"
#include "engine/core/format.h"
#include "engine/input/controllers/controllers.h"
#include "engine/input/input_queue.h"
#include "engine/input/sdl_pad_names.h"
#include "engine/platform/screen.h"

namespace zentrox {
namespace {

using namespace input_events;

/// A press and the pause after it each last this long, so that code which polls in physics steps sees both.
constexpr int kPressFrames = 3;
constexpr int kHighestFinger = 9;

using Action = std::function<void()>;

ScriptStep Once(Action action) {
    return [action = std::move(action), done = false]() mutable {
        if (!done) {
            action();
        }
        return std::exchange(done, true);
    };
}

/// Reads an optional "down" or "up"; without either the step is a whole press.
ScriptStep ParsePress(ScriptLine& line, std::function<void(bool down)> set) {
    if (const bool down = line.Accept("down"); down || line.Accept("up")) {
        return Once([set, down] { set(down); });
    }
    return [set, frame = 0]() mutable {
        if (frame == 0 || frame == kPressFrames) {
            set(frame == 0);
        }
        return frame++ == 2 * kPressFrames;
    };
}

/// A place on the screen, in the game's pixels from the bottom left, found as the step runs.
using Aim = std::function<Vector2()>;

/// "X Y", which scripts measure from the top left as screenshots do, "at fighter N", where that fighter is seen,
/// "at nearest enemy", where the enemy nearest to the player's creature is, or "at nearest gadget", where the free
/// gadget nearest to it is.
Aim ParsePoint(ScriptLine& line) {
    constexpr int kMostFighters = 8;
    if (line.Accept("at nearest enemy")) {
        return NearestEnemyOnScreen;
    }
    if (line.Accept("at nearest gadget")) {
        return NearestGadgetOnScreen;
    }
    if (line.Accept("at fighter")) {
        return [number = line.Integer("a fighter", 1, kMostFighters)] { return FighterOnScreen(number); };
    }
    const float x = line.Number("pixels from the left");
    return [x, y = line.Number("pixels from the top")] { return Vector2{x, Screen::height() - y}; };
}

ScriptStep ParseKey(ScriptLine& line) {
    const std::string name = line.Word("a key's name");
    const std::optional<Key> key = KeyNamed(name);
    if (!key) {
        throw ScriptError(Format("there is no key \"{0}\"", name));
    }
    return ParsePress(line, [key](bool down) { QueueInput(KeyChanged{*key, down}); });
}

ScriptStep ParseType(ScriptLine& line) {
    return Once([text = line.Word("a text")] { QueueInput(TextTyped{text}); });
}

ScriptStep ParseMouse(ScriptLine& line) {
    const Action move = [aim = ParsePoint(line)] {
        const Vector2 point = aim();
        QueueInput(MouseMoved{point, point - Input::mousePosition()});
    };
    if (line.Accept("move")) {
        return Once(move);
    }

    MouseButton button = MouseButton::Left;
    if (line.Accept("right")) {
        button = MouseButton::Right;
    } else if (line.Accept("middle")) {
        button = MouseButton::Middle;
    }
    return ParsePress(line, [move, button](bool down) {
        move();
        QueueInput(MouseButtonChanged{button, down});
    });
}

ScriptStep ParseWheel(ScriptLine& line) {
    return Once([notches = line.Number("notches")] { QueueInput(WheelTurned{notches}); });
}

TouchPhase ParsePhase(ScriptLine& line) {
    if (line.Accept("down")) {
        return TouchPhase::Began;
    }
    if (line.Accept("move")) {
        return TouchPhase::Moved;
    }
    if (line.Accept("up")) {
        return TouchPhase::Ended;
    }
    throw ScriptError("expected down, move or up");
}

ScriptStep ParseTouch(ScriptLine& line) {
    const int finger = line.Integer("a finger", 0, kHighestFinger);
    const TouchPhase phase = ParsePhase(line);
    return Once([=, aim = ParsePoint(line)] { QueueInput(FingerChanged{finger, phase, aim()}); });
}

/// One of the script's pads, which are all of one make.
class ScriptPad {
public:
    explicit ScriptPad(int number) : _number(number) {}

    void Plug() const {
        _wasEverPlugged.at(_number) = true;
        QueueInput(PadPlugged{device(), {.name = "Script Pad", .hardwareId = "script", .hasRumble = true}});
    }

    void Unplug() const { QueueInput(PadUnplugged{device()}); }

    /// The first use of a pad plugs it in, after the lower ones, so that pad N goes to player N.
    void Set(PadElement element, float value) const {
        for (int number = 0; number <= _number; ++number) {
            if (!_wasEverPlugged.at(number)) {
                ScriptPad(number).Plug();
            }
        }
        QueueInput(PadChanged{device(), element, value});
    }

private:
    /// Negative, to stay clear of the real pads' numbers.
    int device() const { return -1 - _number; }

    static inline std::array<bool, Controllers::kPlayerCount> _wasEverPlugged{};
    int _number;
};

ScriptStep ParsePad(ScriptLine& line) {
    const ScriptPad pad(line.Integer("a pad", 0, Controllers::kPlayerCount - 1));
    if (line.Accept("plug")) {
        return Once([pad] { pad.Plug(); });
    }
    if (line.Accept("unplug")) {
        return Once([pad] { pad.Unplug(); });
    }

    const std::string name = line.Word("a button or axis");
    const std::optional<PadElement> element = sdl_pad_names::ElementNamed(name);
    if (!element) {
        throw ScriptError(Format("a pad has no \"{0}\"", name));
    }

    const auto press = [=](bool down) { pad.Set(*element, down ? 1 : 0); };
    ScriptLine rest = line;
    const bool isPress = rest.atEnd() || rest.Accept("down") || rest.Accept("up");
    if (isPress && !IsStickAxis(*element)) {
        return ParsePress(line, press);
    }
    const float value =
        sdl_pad_names::ValueFromSdl(*element, std::clamp(line.Number("a value from -1 to 1"), -1.0f, 1.0f));
    return Once([=] { pad.Set(*element, value); });
}

REGISTER_SCRIPT_COMMAND("key", ParseKey);
REGISTER_SCRIPT_COMMAND("type", ParseType);
REGISTER_SCRIPT_COMMAND("mouse", ParseMouse);
REGISTER_SCRIPT_COMMAND("wheel", ParseWheel);
REGISTER_SCRIPT_COMMAND("touch", ParseTouch);
REGISTER_SCRIPT_COMMAND("pad", ParsePad);

}  // namespace
}  // namespace zentrox
