// The play scripts' commands that read the screen.

#include <memory>
#include <utility>

#include "app/script_line.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/input/input_queue.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/ui_inspection.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"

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

/// The longest run of a text that the screen shows as it stands: placeholders, tags and button marks are filled in or
/// drawn, so they part the runs.
std::string LongestPlainRun(std::string_view text) {
    const std::string plain = ReplaceAll(StripTags(text), "\n", " ");
    std::string_view longest;
    size_t start = 0;
    const auto endRun = [&](size_t end) {
        const std::string_view run = Trim(std::string_view(plain).substr(start, end - start));
        longest = run.size() > longest.size() ? run : longest;
    };
    for (size_t at = 0; at < plain.size();) {
        // The marks of buttons are the circled numbers, U+2460 on.
        const bool isButton = plain.compare(at, 2, "\xE2\x91") == 0 || plain.compare(at, 2, "\xE2\x92") == 0;
        const size_t close = plain[at] == '{' ? plain.find('}', at) : plain.npos;
        if (isButton || close != plain.npos) {
            endRun(at);
            at = isButton ? at + 3 : close + 1;
            start = at;
        } else {
            ++at;
        }
    }
    endRun(plain.size());
    return std::string(longest);
}

/// What a line looks for: "a text", as written, or "key NAME", the text that row of the text table reads in the
/// language in use, so that one script plays in every language. Null until the texts are there.
using Words = std::function<std::optional<std::string>()>;

Words ReadWords(ScriptLine& line, std::string_view expected) {
    if (!line.Accept("key")) {
        return [words = line.Word(expected)] { return words; };
    }
    return [name = line.Word("the key of a text")]() -> std::optional<std::string> {
        if (!LocalizationData::isEntityLoaded()) {
            return std::nullopt;
        }
        if (!Localization::Has(name)) {
            throw ScriptError(Format("no text has the key \"{0}\"", name));
        }
        const std::string words = LongestPlainRun(Localization::Get(name));
        if (words.empty()) {
            throw ScriptError(Format("the text of \"{0}\" has no words of its own", name));
        }
        return words;
    };
}

ScriptStep ParseUntilText(ScriptLine& line) {
    return WaitOnScreen(line, [words = ReadWords(line, "a text")] {
        const std::optional<std::string> text = words();
        return text && IsTextVisible(*text);
    });
}

ScriptStep ParseUntilNoText(ScriptLine& line) {
    return WaitOnScreen(line, [words = ReadWords(line, "a text")] {
        const std::optional<std::string> text = words();
        return text && !IsTextVisible(*text);
    });
}

/// In the phone edition the game takes this for a finger.
void Click(Vector2 point, bool down) {
    QueueInput(input_events::MouseMoved{point, {}});
    QueueInput(input_events::MouseButtonChanged{MouseButton::Left, down});
}

ScriptStep ParseTap(ScriptLine& line) {
    const auto point = std::make_shared<std::optional<Vector2>>();
    const ScriptStep find = WaitOnScreen(line, [point, words = ReadWords(line, "a control's text")] {
        const std::optional<std::string> text = words();
        const std::optional<Vector2> before = std::exchange(*point, text ? FindTapPoint(*text) : std::nullopt);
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
