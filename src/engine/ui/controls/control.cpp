/*
 * Derives one state from the interactable flag, the groups, the press, the focus and the mouse,
 * and shows it as a tint or an animator trigger. Pointer and focus hooks update their part and
 * call FollowState, which shows a state only when it differs from the last one shown. The late
 * frame calls it too, which catches changes that reach no hook here, such as a group withdrawing
 * its leave.
 */
#include "engine/ui/controls/control.h"

#include "engine/animation/animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_group.h"

namespace zentrox {

void Control::ListFields(FieldList& fields) {
    fields.Add("interactable", _interactable);
    fields.Add("transition", _transition);
    fields.Add("graphic", _graphic);
    fields.Add("colors", _colors);
    fields.Add("triggers", _triggers);
}

void Control::OnCreate() {
    UiRect::Of(object());
    if (!_graphic) {
        _graphic = GetComponent<Graphic>();
    }
}

// Shows the state even if it equals the last one shown, since FollowState holds back while the
// control is disabled.
void Control::OnEnable() { Show(state()); }

void Control::OnDisable() {
    _isHovered = false;
    _isPressed = false;
}

void Control::SetInteractable(bool interactable) {
    _interactable = interactable;
    FollowState();
}

bool Control::IsInteractable() const { return _interactable && UiGroup::Permits(object()); }

void Control::Focus() { UiEvents::SetFocused(object()); }

bool Control::isFocused() const { return UiEvents::focused() == &object(); }

// The order is the priority: a pressed control that also has the focus and the mouse shows as
// Pressed.
Control::State Control::state() const {
    if (!IsInteractable()) {
        return State::Disabled;
    }
    if (_isPressed) {
        return State::Pressed;
    }
    if (isFocused()) {
        return State::Highlighted;
    }
    return _isHovered ? State::Hovered : State::Normal;
}

void Control::SetColors(const Colors& colors) {
    _colors = colors;
    // The state has not changed, so FollowState would skip the new colours.
    if (_transition == Transition::Tint) {
        Show(state());
    }
}

Ref<Animator> Control::animator() const { return GetComponent<Animator>(); }

void Control::Animate(State state) {
    if (const Ref<Animator> animator = this->animator()) {
        animator->SetTrigger(_triggers[state]);
    }
}

void Control::OnPointerEnter(const PointerEvent& event) {
    // Only the mouse hovers; a touch that enters leaves the flag false.
    _isHovered = event.pointerId == PointerEvent::kMouse;
    FollowState();
}

void Control::OnPointerExit(const PointerEvent&) {
    _isHovered = false;
    FollowState();
}

void Control::OnPointerDown(const PointerEvent& event) {
    // Raised before the check, so that listeners hear of presses on a disabled control too.
    onPointerDown.Raise(event);
    if (IsInteractable()) {
        _isPressed = true;
        Focus();
        FollowState();
    }
}

void Control::OnPointerUp(const PointerEvent&) {
    _isPressed = false;
    FollowState();
}

void Control::OnFocusChanged(bool) { FollowState(); }

void Control::FollowState() {
    if (const State now = state(); now != _shownState && isActiveAndEnabled()) {
        Show(now);
    }
}

void Control::Show(State state) {
    _shownState = state;
    if (_transition == Transition::Animation) {
        Animate(state);
    } else if (_transition == Transition::Tint && _graphic) {
        _graphic->SetTint(_colors[state]);
    }
}

}  // namespace zentrox
