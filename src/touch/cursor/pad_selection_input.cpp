/*
 * Drives a menu cursor from one pad's presses. ControlUpdate claims the pad, then handles cancel,
 * a change of line, a step within the line and decide, in that order; a cancel or a line change
 * that lands on a control ends the update early. Steps and decides lead to the Select methods,
 * which paint the highlight. A cancel may start a fade, which locks the controls until
 * FadeoutFinish gives them back their state.
 */
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/ui_rect.h"
#include "framework/sound/sound_manager.h"
#include "input/control_manager.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

/// One pad's presses in this update.
struct uGuiPadSelection::MenuInput {
    explicit MenuInput(int pad)
        : cancel(ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::CANCEL, pad)),
          right(ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::RIGHT, pad)),
          down(ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::DOWN, pad)),
          left(ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::LEFT, pad)),
          up(ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::UP, pad)),
          decide(ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::DECIDE, pad)) {}

    bool cancel, right, down, left, up, decide;
};

void uGuiPadSelection::ControlUpdate() {
    if (!isActive()) {
        SetCursorActive(false);
        return;
    }
    // The first update reads no presses, so the one that opened the menu does not act in it.
    // ClaimInput is not reached then, and the pad stays free for another selection.
    if (std::exchange(_firstUpdate, false) || !ClaimInput()) {
        return;
    }

    const MenuInput input(_padIndex);
    // Cancel is tested before any move, so a left press that cancels at the start of a line does
    // not also step the cursor.
    if (WantsCancel(input)) {
        CancelTo();
        return;
    }
    if (butScrollProhibit || line() < 0 || line() >= lineCount()) {
        return;
    }

    // In a vertical menu the lines stand side by side: left and right change the line, up and down
    // step within it. Otherwise the two pairs swap roles.
    const bool nextLine = vertical() ? input.right : input.down;
    const bool previousLine = vertical() ? input.left : input.up;
    if (lineCount() >= 2 && (nextLine || previousLine)) {
        if (nextLine) {
            StepLine(+1);
        }
        if (previousLine) {
            StepLine(-1);
        }
        OnChangeColum();
        // Select() picks its control a frame later, so the update stops here. If the new place
        // holds no control, the press goes on to the steps below.
        if (GetSelectable(line(), currentIndex())) {
            Select();
            return;
        }
    }

    if (vertical() ? input.up : input.left) {
        StepIndex(-1);
    }
    if (vertical() ? input.down : input.right) {
        StepIndex(+1);
    }
    FollowPointer();
    if (input.decide && !ShowHiddenCursor()) {
        Decide();
    }
}

// A menu that opened while a pointer was in use has chosen nothing and shows no cursor: the first decide shows it on
// the first control, where it would have done nothing at all.
bool uGuiPadSelection::ShowHiddenCursor() {
    if (_padIndex != 0 || IsSelectedAny() || GetSelectable(line(), currentIndex())) {
        return false;
    }
    Select();
    return true;
}

/// Only one selection reads a pad in an update. Otherwise the press that closes a menu would also reach the one below.
bool uGuiPadSelection::ClaimInput() {
    static std::map<int, std::pair<int, int>> lastReadByPad;
    const std::pair update{Time::frameCount(), Time::stepCount()};
    // The exchange stores this update and returns the one before it. At frame 120, step 3, the
    // first caller for a pad finds an older pair and gets true; a second finds {120, 3} and gets
    // false.
    return std::exchange(lastReadByPad[_padIndex], update) != update;
}

bool uGuiPadSelection::WantsCancel(const MenuInput& input) const {
    if (!_cancelTo && !_cancelToDeactivate && !cancelEvent.hasBindings()) {
        return false;
    }
    // The start is the first line in a vertical menu, where left changes lines, and the first
    // index otherwise.
    const bool isAtStart = (vertical() ? line() : currentIndex()) == 0;
    return input.cancel || (input.left && _leftToCancel && isAtStart) ||
           (input.right && (_rightToCancel || (_sequenceToCancel && vertical())));
}

void uGuiPadSelection::StepLine(int direction) {
    // A negative index means that nothing is chosen yet, so the press settles on a first place
    // instead of leaving the line.
    if (currentIndex() < 0) {
        ApplyFirstToCurrent(_selection[line()]._selectable);
        return;
    }
    for (int distance = 1; distance < lineCount(); ++distance) {
        const int candidate = (line() + direction * distance + lineCount()) % lineCount();
        if (std::ranges::any_of(_selection[candidate]._selectable, IsUsable)) {
            SetLine(candidate);
            return;
        }
    }
}

void uGuiPadSelection::OnChangeColum() {
    // An empty line leaves the index alone, which also keeps zero out of the remainder. Going from
    // index 4 to a line of 3, clamping gives 2 and wrapping gives 1.
    if (const int length = GetLength(line()); length > 0) {
        const bool clamps = _columnChangeClampIndex || IsClamp(line());
        SetCurrentIndex(clamps ? std::clamp(currentIndex(), 0, length - 1) : currentIndex() % length);
    }
}

void uGuiPadSelection::StepIndex(int direction) {
    if (currentIndex() < 0) {
        ApplyFirstToCurrent(_selection[line()]._selectable);
    } else {
        SetCurrentIndex(ScanLine(direction));
    }
    if (const Ref<Control> control = GetSelectable(line(), currentIndex())) {
        ShowCursorAt(*control);
        Select(control);
    }
}

/// The nearest usable control in that direction within one lap, or else the current one.
int uGuiPadSelection::ScanLine(int direction) const {
    const int length = GetLength(line());
    const int start = currentIndex();
    // A cursor that is stranded on a dead first entry may wrap even in a clamped line.
    const bool wraps = !IsClamp(line()) || (direction < 0 && start == 0 && !IsUsable(GetSelectable(line(), 0)));

    // When wrapping, the last distance comes back to the start itself. From index 3 of 4, a step
    // forward gives (4 + 4) % 4 = 0. Without wrapping, indexes run past the ends, so GetSelectable
    // and IsUsable must cope with places that do not exist.
    for (int distance = 1; distance <= length; ++distance) {
        const int reached = start + direction * distance;
        const int index = wraps ? (reached + length) % length : reached;
        if (IsUsable(GetSelectable(line(), index))) {
            return index;
        }
    }
    return start;
}

void uGuiPadSelection::FollowPointer() {
    if (!_cursor) {
        return;
    }
    if (const Ref<Control> current = currentSelectable(); current && current->isFocused()) {
        return;
    }
    // The focus has moved to another control of this menu, so the cursor's place follows it and
    // the next step starts from there. The pair holds the line first, then the index.
    if (const auto place = FindFocused()) {
        SetCurrentIndex(place->second);
        SetLine(place->first);
    }
}

void uGuiPadSelection::Decide() {
    const Ref<Control> control = GetSelectable(line(), currentIndex());
    if (!control || !control->IsInteractable()) {
        return;
    }
    _confirmSelected = true;
    // A control that is interactable but not active and enabled is only shown and selected; the
    // press does not click it.
    if (!control->isActiveAndEnabled()) {
        ShowCursorAt(*control);
        Select(control);
    } else if (const Ref<Button> button = control.As<Button>()) {
        Click(button);
    } else if (const Ref<Toggle> toggle = control.As<Toggle>()) {
        toggle->SetOn(!toggle->isOn());
    }
}

void uGuiPadSelection::Click(Ref<Button> button) {
    SoundManager::PlaySystemSound(SoundManager::eSystemSound::Decide);
    _invoking = true;
    Guarded(*button, "onClick", [&] { button->onClick.Raise(); });
    _invoking = false;

    // The handler may have destroyed the button or closed this menu, so both are tested again
    // before they are used.
    if (const Ref<Animator> animator = button ? button->animator() : nullptr;
        animator && animator->isActiveAndEnabled()) {
        animator->Play(button->triggers().pressed);
    }
    if (isActive()) {
        Select();
    }
}

void uGuiPadSelection::CancelTo() {
    // Read before anything is opened or raised, since either may deactivate this menu and the
    // cancel sound would then be lost.
    const bool wasActive = isActive();
    if (_cancelTo) {
        _cancelTo->object().SetActive(true);
        _cancelTo->SetEnabled(true);
    }
    // Bound handlers take the place of the fade, so a menu with both has to be closed by its
    // handlers. With only _cancelTo set, neither branch runs and just the sound follows.
    if (cancelEvent.hasBindings()) {
        cancelEvent.Raise();
    } else if (_cancelToDeactivate) {
        FadeOut();
    } else if (!_cancelTo) {
        return;
    }
    if (wasActive) {
        SoundManager::PlaySystemSound(SoundManager::eSystemSound::Cancel);
    }
}

void uGuiPadSelection::FadeOut() {
    if (isFadingOut()) {
        return;
    }
    // Where this menu cannot fade, or a fade is already running, it is switched off at once.
    if (!canFadeout() || !isActive() || anyFading) {
        object().SetActive(false);
        return;
    }
    SetCursorActive(false);
    std::erase(_list, Ref(this));
    _firstUpdate = false;
    _fadingOut = StartRoutine(FadeOutExec());
    // FadeOutExec waits at least a frame before FadeoutFinish clears this flag, so setting it
    // after the start does not undo that.
    anyFading = true;
}

Routine uGuiPadSelection::FadeOutExec() {
    for (const Selection& column : _selection) {
        std::vector<bool>& flags = _interractable.emplace_back();
        for (const Ref<Control>& control : column._selectable) {
            // A dead control still gets an entry, false, so that the flags keep the same columns
            // and indexes as the controls.
            flags.push_back(control && control->interactable());
        }
    }
    // A control may be in several lines, so none is locked until all have been read.
    for (const Selection& column : _selection) {
        for (const Ref<Control>& control : column._selectable) {
            if (control) {
                control->SetInteractable(false);
            }
        }
    }

    co_await FadeOutExecBase();
    co_await NextFrame{};
    FadeoutFinish();
    object().SetActive(false);
}

void uGuiPadSelection::FadeoutFinish() {
    ControlledUI::FadeoutFinish();
    anyFading = false;
    // Flags are matched to controls by position, so the lines must not be reordered during a fade.
    // A control in several lines was read before any lock, so each of its entries restores the
    // same state.
    for (int column = 0; column < std::ssize(_interractable); ++column) {
        for (int index = 0; index < std::ssize(_interractable[column]); ++index) {
            if (const Ref<Control> control = GetSelectable(column, index)) {
                control->SetInteractable(_interractable[column][index]);
            }
        }
    }
    _interractable.clear();
}

}  // namespace zentrox
