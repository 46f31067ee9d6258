/*
 * Places the menu cursor and paints the highlight of the chosen control. Select() waits a frame in
 * coSelect, settles on a usable control, shows the cursor there and passes it to Select(control),
 * which uses the real focus for pad 0 and paints by hand for other pads. _prevColumn and
 * _prevIndex carry the last painted place from one hand-painted selection to the next.
 */
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "touch/cursor/pad_selection.h"
#include "touch/cursor/pad_selection_element.h"

namespace zentrox {

void uGuiPadSelection::Select() {
    if (object().activeInHierarchy()) {
        StartRoutine(coSelect());
    }
}

Routine uGuiPadSelection::coSelect() {
    if (_padIndex == 0) {
        UiEvents::SetFocused(nullptr);
    }
    co_await NextFrame{};
    if (!isActiveAndEnabled() || line() >= lineCount()) {
        co_return;
    }

    SetLine(std::clamp(currentIndex() < 0 ? _firstColumn : line(), 0, lineCount() - 1));
    // Dead controls go first, so that the count, the clamp and the index below refer to living
    // ones only.
    std::erase_if(_selection[line()]._selectable, [](const Ref<Control>& control) { return !control; });
    const Controls controls = _selection[line()]._selectable;
    const int count = static_cast<int>(controls.size());
    if (count == 0) {
        co_return;
    }

    int index = std::clamp(currentIndex() < 0 ? _firstIndex : currentIndex(), 0, count - 1);
    // Walks forward with wrap-around: from index 2 of 3 the next try is 0. If no control is
    // usable, count steps lead back to the starting index, and that control is shown all the same.
    for (int tried = 0; tried < count && !IsUsable(controls[index]); ++tried) {
        index = (index + 1) % count;
    }
    SetCurrentIndex(index);
    if (controls[index]) {
        ShowCursorAt(*controls[index]);
        Select(controls[index]);
    }
    _firstSelect = false;
}

void uGuiPadSelection::Select(Ref<Control> control) {
    if (_padIndex == 0) {
        control->Focus();
        return;
    }

    // There is only one focus, so the other pads paint their highlights by hand. A focus that a pointer left here would
    // drag the cursor back.
    if (IsSelectedAny()) {
        UiEvents::SetFocused(nullptr);
    }
    const Ref<Control> previous = GetSelectable(_prevColumn, _prevIndex);
    if (control->transition() == Control::Transition::Animation) {
        if (previous) {
            PlayNormalAnimation(*previous);
        }
        control->Animate(Control::State::Highlighted);
    } else if (control->transition() == Control::Transition::Tint) {
        Control::Colors colors = control->colors();
        // The previous control must get the palette before its normal entry is overwritten below,
        // or it would keep a highlighted look.
        if (previous) {
            previous->SetColors(colors);
        }
        colors.normal = colors.highlighted;
        control->SetColors(colors);
    }
    _prevColumn = line();
    _prevIndex = currentIndex();
}

void uGuiPadSelection::Diselect(Control& control) {
    if (control.transition() == Control::Transition::Animation) {
        PlayNormalAnimation(control);
    }
}

void uGuiPadSelection::PlayNormalAnimation(Control& control) {
    control.Animate(control.interactable() ? Control::State::Normal : Control::State::Disabled);
}

bool uGuiPadSelection::cursorActive() const { return _cursor && _cursor->object().activeInHierarchy(); }

void uGuiPadSelection::SetCursorActive(bool active) {
    if (_cursor) {
        _cursor->object().SetActive(active);
    }
}

void uGuiPadSelection::ShowCursorAt(const Control& control) {
    if (_cursor) {
        SetCursorActive(true);
        _cursor->transform().SetPosition(control.transform().position());
    }
}

void uGuiPadSelection::SetCursor(int line, int index, bool inactive) {
    SetLine(line);
    SetCurrentIndex(index);
    UpdateCursor(inactive);
}

void uGuiPadSelection::UpdateCursor(bool inactive) {
    const Ref<Control> control = GetSelectable(line(), currentIndex());
    // With inactive set, the cursor can be placed while the menu is still disabled. It also
    // overrules the IgnoreCursor tag below, but not HideCursor.
    if (!_cursor || !control || (!isActiveAndEnabled() && !inactive)) {
        return;
    }
    if (control->object().HasTag("HideCursor")) {
        SetCursorActive(false);
    } else if (inactive || !control->object().HasTag("IgnoreCursor")) {
        ShowCursorAt(*control);
        if (const Ref<uGuiPadSelectionElement> element = control->GetComponent<uGuiPadSelectionElement>()) {
            _cursor->transform().SetLocalScale(element->scale());
        }
    }
}

}  // namespace zentrox
