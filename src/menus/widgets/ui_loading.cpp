/*
 * Shows or hides the loading sign and tints its text by the phase of the load.
 */
#include "menus/widgets/ui_loading.h"

#include "engine/ui/text.h"
#include "framework/util/object_extensions.h"

namespace zentrox {

REGISTER_COMPONENT(UILoading);

void UILoading::ListFields(FieldList& fields) { fields.Add("_text", _text); }

bool UILoading::Activate() { return SetActiveIfNot(object(), true); }

void UILoading::SetLoadingPhase(SceneManager::eLoadingPhase phase) {
    constexpr Color kCyan{0, 1, 1};
    constexpr Color kMagenta{1, 0, 1};
    // Indexed by the phase's number, so the order must match the enumeration: phase 2 gives
    // magenta. `at` throws for a phase beyond the sixth entry.
    constexpr std::array kColorOfPhase{Color::white, kCyan, kMagenta, Color::red, Color::yellow, Color::white};
    _text->SetColor(kColorOfPhase.at(ToInt(phase)));
}

}  // namespace zentrox
