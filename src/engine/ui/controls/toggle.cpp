/*
 * Clicks flip the state through `SetOn`, which tells listeners when it is new, and `SetOnSilently`
 * stores it and shows the matching mark.
 */
#include "engine/ui/controls/toggle.h"

namespace zentrox {

REGISTER_COMPONENT(Toggle);

void Toggle::ListFields(FieldList& fields) {
    Control::ListFields(fields);
    fields.Add("isOn", _isOn);
    fields.Add("onMark", _onMark);
    fields.Add("offMark", _offMark);
    fields.Add("onChange", onChange);
}

void Toggle::OnEnable() {
    Control::OnEnable();
    // The marks are brought in line with the stored value, without raising `onChange`.
    SetOnSilently(_isOn);
}

void Toggle::SetOn(bool on) {
    if (on != _isOn) {
        SetOnSilently(on);
        onChange.Raise(on);
    }
}

void Toggle::SetOnSilently(bool on) {
    _isOn = on;
    if (_onMark) {
        _onMark->SetActive(on);
    }
    if (_offMark) {
        _offMark->SetActive(!on);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) {
        SetOn(!_isOn);
    }
}

}  // namespace zentrox
