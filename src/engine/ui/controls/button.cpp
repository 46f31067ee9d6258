/*
 * Raises the click event only while the control is interactable; other clicks are dropped without
 * a sign.
 */
#include "engine/ui/controls/button.h"

namespace zentrox {

REGISTER_COMPONENT(Button);

void Button::ListFields(FieldList& fields) {
    Control::ListFields(fields);
    fields.Add("onClick", onClick);
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) {
        onClick.Raise();
    }
}

}  // namespace zentrox
