// The play scripts' commands that find the fight's signs, which have no text to find them by.

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "app/script_line.h"
#include "engine/core/format.h"
#include "engine/input/input_queue.h"
#include "engine/scene/scenes.h"
#include "touch/layouts/sign_layout.h"

namespace zentrox {
namespace {

using eSwipeSign = UITouchToStickScreenEasy1::eSwipeSign;

/// A press and the pause after it each last this long, as a tap on a control does.
constexpr int kPressFrames = 3;

struct SignName {
    std::string_view word;
    eSwipeSign sign;
};
constexpr std::array kSignNames{SignName{"reach", eSwipeSign::Streach}, SignName{"guard", eSwipeSign::Guard},
                                SignName{"gadget", eSwipeSign::Pickup}, SignName{"throw", eSwipeSign::Throw}};

eSwipeSign ReadSign(ScriptLine& line) {
    const std::string word = line.Word("a sign: reach, guard, gadget or throw");
    for (const SignName& name : kSignNames) {
        if (name.word == word) {
            return name.sign;
        }
    }
    throw ScriptError(Format("there is no sign \"{0}\"", word));
}

/// Where the sign shows on either arm, in pixels from the bottom left, while it is not that arm's standing order, which
/// a tap would put out.
std::optional<Vector2> ShownSign(eSwipeSign sign) {
    const Ref<UITouchToStickScreenEasy1> signs = Scenes::Find<UITouchToStickScreenEasy1>();
    if (!signs || !signs->isVisible()) {
        return std::nullopt;
    }
    for (int right = 0; right < 2; ++right) {
        if (signs->IsButtonActive(sign, right) && signs->GetButtonSign(right) != sign) {
            const Vector3 place = signs->SignPosition(sign, right);
            return Vector2{place.x, place.y};
        }
    }
    return std::nullopt;
}

/// "tap sign NAME [within SECONDS]" waits for that sign to show and taps it; the phone edition takes the mouse for a
/// finger.
ScriptStep ParseTapSign(ScriptLine& line) {
    const eSwipeSign sign = ReadSign(line);
    const auto point = std::make_shared<std::optional<Vector2>>();
    const ScriptStep find = line.WaitFor([point, sign] {
        *point = ShownSign(sign);
        return point->has_value();
    });
    return [find, point, frame = 0]() mutable {
        if (frame == 0 && !find()) {
            return false;
        }
        if (frame == 0 || frame == kPressFrames) {
            QueueInput(input_events::MouseMoved{point->value(), {}});
            QueueInput(input_events::MouseButtonChanged{MouseButton::Left, frame == 0});
        }
        return frame++ >= 2 * kPressFrames;
    };
}

/// "until sign NAME [within SECONDS]" waits for that sign to show, as "tap sign" would.
ScriptStep ParseUntilSign(ScriptLine& line) {
    return line.WaitFor([sign = ReadSign(line)] { return ShownSign(sign).has_value(); });
}

REGISTER_SCRIPT_COMMAND("tap sign", ParseTapSign);
REGISTER_SCRIPT_COMMAND("until sign", ParseUntilSign);

}  // namespace
}  // namespace zentrox
