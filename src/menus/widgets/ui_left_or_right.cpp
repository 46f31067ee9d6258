/*
 * Turns the two arrow actions into a direction and raises it to the owner, keeping no value of its
 * own. The path is Left or Right, then Step, then `onChange`, after which the owner is expected to
 * call SetText.
 */
#include "menus/widgets/ui_left_or_right.h"

#include "engine/ui/controls/button.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UILeftOrRight);

void UILeftOrRight::ListFields(FieldList& fields) {
    fields.Add("_center", _center);
    fields.Add("_buttons", _buttons);
}

void UILeftOrRight::ListActions(ActionList& actions) {
    actions.Add("Left", this, &UILeftOrRight::Left);
    actions.Add("Right", this, &UILeftOrRight::Right);
}

void UILeftOrRight::SetText(std::string text) { _center->SetText(std::move(text)); }

void UILeftOrRight::SetOnOff(bool on) {
    SetText(Localization::Get(on ? LocalizedTextKey::UI_ON : LocalizedTextKey::UI_OFF));
}

void UILeftOrRight::SetInteractable(bool interactable) {
    _interactable = interactable;
    for (const Ref<Button>& button : _buttons) {
        button->SetInteractable(interactable);
        // The first button stays visible though locked. With no buttons the loop body never runs,
        // so `front` is not called on an empty list.
        if (button != _buttons.front()) {
            button->object().SetActive(interactable);
        }
    }
}

void UILeftOrRight::Step(int direction) {
    // The lock is tested here too, since Step can be called without going through a button.
    // Without a subscriber nothing could change, so no sound is played either.
    if (direction != 0 && _interactable && onChange.hasSubscribers()) {
        uGuiPadSelection::CursorSoundEffect();
        onChange.Raise(direction);
    }
}

}  // namespace zentrox
