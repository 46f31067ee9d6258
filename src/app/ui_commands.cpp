// The play scripts' commands that read the screen.

#include <memory>
#include <utility>

#include "app/script_line.h"
#include "engine/core/format.h"
#include "engine/input/input_queue.h"
#include "engine/ui/ui_inspection.h"

namespace zentrox {
namespace {

/// A press and the pause after it each last this long.
constexpr int kPressFrames = 3;
/// A control that moves further than this in a frame is still sliding into place.
constexpr float kRestingPixels = 1;

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "\n    " + line;
    }
    return text;
}

/// When the wait runs out, the error also says what could be read instead.
ScriptStep WaitOnScreen(ScriptLine& line, std::function<bool()> condition) {
    return [wait = line.WaitFor(std::move(condition))] {
        try {
            return wait();
        } catch (const ScriptError& error) {
            throw ScriptError(Format("{0}; the screen shows:{1}", error.what(), JoinLines(VisibleTexts())));
        }
    };
}

ScriptStep ParseUntilText(ScriptLine& line) {
    return WaitOnScreen(line, [words = line.Word("a text")] { return IsTextVisible(words); });
}

ScriptStep ParseUntilNoText(ScriptLine& line) {
    return WaitOnScreen(line, [words = line.Word("a text")] { return !IsTextVisible(words); });
}

/// In the phone edition the game takes this for a finger.
void Click(Vector2 point, bool down) {
    QueueInput(input_events::MouseMoved{point, {}});
    QueueInput(input_events::MouseButtonChanged{MouseButton::Left, down});
}

ScriptStep ParseTap(ScriptLine& line) {
    const auto point = std::make_shared<std::optional<Vector2>>();
    const ScriptStep find = WaitOnScreen(line, [point, words = line.Word("a control's text")] {
        const std::optional<Vector2> before = std::exchange(*point, FindTapPoint(words));
        return before && *point && Distance(*before, **point) <= kRestingPixels;
    });
    return [find, point, frame = 0]() mutable {
        if (frame == 0 && !find()) {
            return false;
        }
        if (frame == 0 || frame == kPressFrames) {
            Click(point->value(), frame == 0);
        }
        if (frame++ < 2 * kPressFrames) {
            return false;
        }
        // A copy in a loop's next pass waits for the control to rest anew.
        point->reset();
        return true;
    };
}

ScriptStep ParseCheckText(ScriptLine&) {
    return [] {
        if (const std::vector<std::string> faults = FindTextFaults(); !faults.empty()) {
            throw ScriptError("some texts cannot be read whole:" + JoinLines(faults));
        }
        return true;
    };
}

REGISTER_SCRIPT_COMMAND("until text", ParseUntilText);
REGISTER_SCRIPT_COMMAND("until no text", ParseUntilNoText);
REGISTER_SCRIPT_COMMAND("tap", ParseTap);
REGISTER_SCRIPT_COMMAND("check text", ParseCheckText);

}  // namespace
}  // namespace zentrox
