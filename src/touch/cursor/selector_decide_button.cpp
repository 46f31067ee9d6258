/*
 * Lets one on-screen button confirm the choice in the pickers that have claimed it, and makes it
 * pressable only while a picker has a current element.
 */
#include "touch/cursor/selector_decide_button.h"

#include "engine/ui/controls/button.h"
#include "menus/lists/ui_grid_selector.h"

namespace zentrox {

REGISTER_COMPONENT(SelectorDecideButton);

void SelectorDecideButton::ListActions(ActionList& actions) {
    actions.Add("OnDicide", this, &SelectorDecideButton::OnDicide);
}

void SelectorDecideButton::OnCreate() {
    _button = GetComponent<Button>();
    // A picker that is created first has claimed it already.
    object().SetActive(_unitSelector || _gadgetSelector);
}

void SelectorDecideButton::Claim(Ref<UIGridSelector>& slot, Ref<UIGridSelector> picker) {
    slot = picker;
    object().SetActive(true);
}

void SelectorDecideButton::OnLateFrame() {
    // The gadget picker governs the button's state when both slots are filled. With neither, the
    // state is left alone.
    if (const Ref<UIGridSelector> picker = _gadgetSelector ? _gadgetSelector : _unitSelector) {
        _button->SetInteractable(static_cast<bool>(picker->GetCurrentElementBase()));
    }
}

void SelectorDecideButton::OnDicide() {
    for (const Ref<UIGridSelector>& picker : {_unitSelector, _gadgetSelector}) {
        if (picker) {
            picker->DecideByButton();
        }
    }
}

}  // namespace zentrox
