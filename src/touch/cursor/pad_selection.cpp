/*
 * Keeps a menu cursor as a line and an index into lists of controls, and settles which enabled
 * menu may use it. OnEnable and OnDisable put a menu into the shared _list and take it out, and
 * GetLastInstance picks the topmost one for a pad from there. isActive builds on that answer to
 * gate cursor drawing, the selection on enabling and the move sound. Changes of position pass
 * through _line and _index, whose subscribers from Awaken raise the public events.
 */
#include "touch/cursor/pad_selection.h"

#include "engine/ui/controls/button.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "framework/sound/sound_manager.h"
#include "framework/util/object_extensions.h"
#include "framework/video/movie_play.h"
#include "input/control_manager.h"
#include "touch/cursor/pad_selection_element.h"

namespace zentrox {
namespace {

constexpr float kCursorVolume = 0.5f;

}  // namespace

REGISTER_COMPONENT(uGuiPadSelection);

void uGuiPadSelection::ListFields(FieldList& fields) {
    ControlledUI::ListFields(fields);
    fields.Add("_selection", _selection);
    fields.Add("_horizontal", _horizontal);
    fields.Add("_clamp", _clamp);
    fields.Add("_clamps", _clamps);
    fields.Add("_columnChangeClampIndex", _columnChangeClampIndex);
    fields.Add("_clickToChangeIndex", _clickToChangeIndex);
    fields.Add("_buttonFeedBackIndex", _buttonFeedBackIndex);
    fields.Add("_priority", _priority);
    fields.Add("padIndex", _padIndex);
    fields.Add("_cursor", _cursor);
    fields.Add("cancelEvent", cancelEvent);
    fields.Add("_cancelTo", _cancelTo);
    fields.Add("_cancelToDeactivate", _cancelToDeactivate);
    fields.Add("_sequenceToCancel", _sequenceToCancel);
    fields.Add("_leftToCancel", _leftToCancel);
    fields.Add("_rightToCancel", _rightToCancel);
    fields.Add("_onEnableSelect", _onEnableSelect);
    fields.Add("_onDisableResetSelection", _onDisableResetSelection);
    fields.Add("_firstIndex", _firstIndex);
    fields.Add("_firstColumn", _firstColumn);
    fields.Add("_onEnableMinimumIndex", _onEnableMinimumIndex);
    fields.Add("_onEnableMaximumIndex", _onEnableMaximumIndex);
    fields.Add("_onEnableMinimumColumn", _onEnableMinimumColumn);
}

void uGuiPadSelection::ListActions(ActionList& actions) {
    ControlledUI::ListActions(actions);
    actions.Add("CancelTo", this, &uGuiPadSelection::CancelTo);
}

void uGuiPadSelection::Awaken() {
    // Both OnCreate and SetCurrentIndex come here, in either order; the flag keeps the
    // subscriptions from being made twice.
    if (std::exchange(_awaken, true)) {
        return;
    }
    _index.Subscribe(this, [this](int index) {
        onChangeIndex.Raise(index);
        CursorSound();
    });
    _line.Subscribe(this, [this](int line) {
        onChangeColumn.Raise(line);
        CursorSound();
    });
    _index.Set(-1);

    for (int column = 0; _clickToChangeIndex && column < lineCount(); ++column) {
        for (const Ref<Control>& control : _selection[column]._selectable) {
            control.As<Button>()->onClick.Subscribe(this, [this, column, control] {
                // The position is looked up at the click, because removals shift it: once two
                // controls before it are gone, the one that was at 5 is found at 3. A control no
                // longer in the line gives -1.
                const Controls& controls = _selection.at(column)._selectable;
                const auto found = std::ranges::find(controls, control);
                SetCurrentIndex(found == controls.end() ? -1 : static_cast<int>(found - controls.begin()));
            });
        }
    }
}

void uGuiPadSelection::OnEnable() {
    _fadingOut.reset();
    _firstSelect = true;
    // This must come before isActive() below, which is false for a selection that is not in the
    // list.
    _list.emplace_back(this);

    if ((currentIndex() >= 0 || _firstColumn == 0) && line() < _onEnableMinimumColumn) {
        SetLine(_onEnableMinimumColumn);
    }
    if (currentIndex() >= 0) {
        const int index = std::max(currentIndex(), _onEnableMinimumIndex);
        // With a minimum of 1 and a maximum of 4, a kept index of 0 becomes 1 and one of 6 becomes
        // 2. A maximum below 1 skips the modulo.
        SetCurrentIndex(_onEnableMaximumIndex >= 1 ? index % _onEnableMaximumIndex : index);
    }

    if (isActive() && onEnableSelect()) {
        Select();
    } else {
        // No silent placement is coming, so the next move may sound.
        _firstSelect = false;
    }
    _firstUpdate = true;
}

void uGuiPadSelection::OnStart() {
    CalcFeedback();
    isStarted = true;
}

void uGuiPadSelection::OnFrame() {
    ControlledUI::OnFrame();
    if (hasElement) {
        // The base call may have moved the cursor, so the cache is fed after it.
        _selectableCache.Update(currentSelectable());
    }
}

void uGuiPadSelection::OnLateFrame() {
    if (isActive()) {
        UpdateCursor();
    }
}

void uGuiPadSelection::OnDisable() {
    SetCursorActive(false);
    // Leaving the list first lets GetLastInstance below find the menu underneath, and keeps the
    // resets silent, since isActive() is now false.
    std::erase(_list, Ref(this));
    _firstUpdate = false;

    // An object still active in the hierarchy means that just the component was disabled, which
    // does not count as closing itself.
    const bool closedItself = _invoking && !object().activeInHierarchy();
    if (_onDisableResetSelection == eResetSelection::Always ||
        (_onDisableResetSelection == eResetSelection::SelfInvoke && closedItself)) {
        _index.Set(-1);
        _line.Set(_firstColumn);
    }
    // The setting asked here is this selection's own, not that of the one below.
    if (const Ref<uGuiPadSelection> below = GetLastInstance(); below && onEnableSelect()) {
        below->Select();
    }
    for (const Selection& column : _selection) {
        for (const Ref<Control>& control : column._selectable) {
            if (control && _padIndex >= 1) {
                Diselect(*control);
            }
        }
    }
    // The base OnDisable is not called from here, so a fade that was cut short has to be finished
    // here.
    if (isFadingOut()) {
        FadeoutFinish();
    }
}

bool uGuiPadSelection::isButtonDevice() {
    const eControlDevice device = ControlManager::controlDevice();
    return device == eControlDevice::Pad || device == eControlDevice::Keybord;
}

bool uGuiPadSelection::IsAnyActivePad(int pad) {
    return std::ranges::any_of(_list, [pad](const auto& selection) { return selection->_padIndex == pad; });
}

bool uGuiPadSelection::isActive() const {
    return ControlManager::isExists() && !suspended && !MoviePlay::isPlaying && GetLastInstance().get() == this;
}

Ref<uGuiPadSelection> uGuiPadSelection::GetLastInstance() const {
    Ref<uGuiPadSelection> topmost;
    for (const Ref<uGuiPadSelection>& selection : _list) {
        // The list is in the order of enabling, so >= lets a later equal win: priorities 0, 5, 5,
        // 1 give the third selection.
        if (selection->_padIndex == _padIndex && (!topmost || selection->_priority >= topmost->_priority)) {
            topmost = selection;
        }
    }
    return topmost;
}

void uGuiPadSelection::CursorSound() const {
    // Changes made before OnStart, by a menu that is not topmost, or while the cursor is first
    // being placed stay silent.
    if (isStarted && isActive() && !_firstSelect) {
        CursorSoundEffect();
    }
}

void uGuiPadSelection::CursorSoundEffect() {
    SoundManager::PlaySystemSound(SoundManager::eSystemSound::Cursor, kCursorVolume);
}

bool uGuiPadSelection::IsUsable(Ref<Control> control) {
    return control && control->IsInteractable() && control->isActiveAndEnabled();
}

Ref<Control> uGuiPadSelection::GetSelectable(int line, int index) const {
    const bool exists = line >= 0 && line < lineCount() && index >= 0 && index < GetLength(line);
    // The result can also be empty for a place inside the lines, when the entry itself is empty.
    return exists ? _selection[line]._selectable[index] : nullptr;
}

int uGuiPadSelection::CountActiveButton(int column) const {
    const auto isShown = [](const Ref<Control>& control) { return control && control->isActiveAndEnabled(); };
    return static_cast<int>(std::ranges::count_if(_selection.at(column)._selectable, isShown));
}

bool uGuiPadSelection::IsClamp(int line) const { return line < std::ssize(_clamps) ? _clamps[line] : _clamp; }

// Lines are added but never dropped: with 3 lines, asking for 2 leaves 3.
void uGuiPadSelection::ExpandColumn(int num) { _selection.resize(std::max(num, lineCount())); }

void uGuiPadSelection::AddRange(int col, const Controls& controls) {
    // The line must exist already, or at() throws; ExpandColumn creates it.
    std::ranges::copy(controls, std::back_inserter(_selection.at(col)._selectable));
    CalcFeedback();
}

void uGuiPadSelection::RemoveRange(int col, int start, int count) {
    // GetLength throws for an unknown line, so the unchecked access below is in range. In a line
    // of 5, start 3 with count 2 passes and count 3 throws. RemoveRangeTail with too large a count
    // arrives with a negative start and throws as well.
    if (start < 0 || count < 0 || start + count > GetLength(col)) {
        throw std::out_of_range("removing controls that the line does not have");
    }
    Controls& controls = _selection[col]._selectable;
    controls.erase(controls.begin() + start, controls.begin() + start + count);
}

void uGuiPadSelection::CalcFeedback() {
    for (int column = 0; column < lineCount(); ++column) {
        for (int index = 0; index < GetLength(column); ++index) {
            if (const Ref<Control> control = GetSelectable(column, index)) {
                // An element that is already there is reused, so repeated calls just renumber the
                // controls.
                AddComponentIfNot<uGuiPadSelectionElement>(control->object())->Attach(this, column, index);
            }
        }
    }
    hasElement = true;
}

void uGuiPadSelection::SetLine(int line) {
    _line.Set(line);
    // A reset in OnDisable returns to _firstColumn, so the line set here outlives it.
    _firstColumn = line;
}

void uGuiPadSelection::SetCurrentIndex(int index) {
    // Awaken sets the index to -1, so running it later would wipe out the choice made here.
    Awaken();
    _index.Set(index);
}

Ref<Control> uGuiPadSelection::currentSelectable() {
    // An empty line returns early and keeps the index; the min below would turn it into -1.
    if (currentIndex() < 0 || line() < 0 || line() >= lineCount() || GetLength(line()) == 0) {
        return nullptr;
    }
    // An index of 5 in a line of 3 becomes 2, and the change is stored, so asking for the current
    // control can move the cursor.
    SetCurrentIndex(std::min(currentIndex(), GetLength(line()) - 1));
    return GetSelectable(line(), currentIndex());
}

void uGuiPadSelection::ApplyFirstToCurrent(const Controls& controls) {
    // A first index of 4 with 3 controls gives 2. For an empty list the inner max keeps the upper
    // bound at 0, as clamp needs bounds in order.
    SetCurrentIndex(std::clamp(_firstIndex, 0, std::max(0, static_cast<int>(controls.size()) - 1)));
}

std::optional<std::pair<int, int>> uGuiPadSelection::FindFocused() const {
    for (int column = 0; column < lineCount(); ++column) {
        for (int index = 0; index < GetLength(column); ++index) {
            if (const Ref<Control> control = GetSelectable(column, index); control && control->isFocused()) {
                return std::pair{column, index};
            }
        }
    }
    return std::nullopt;
}

bool uGuiPadSelection::IsSelectedAny() const { return FindFocused().has_value(); }

void uGuiPadSelection::OnPointerDown(const uGuiPadSelectionElement& element) {
    // The comparison is with the control held by the cache, which OnFrame feeds, and not with the
    // current index.
    _confirmSelected = _selectableCache.GetPrevSelectableClass() == element.GetComponent<Control>();
}

}  // namespace zentrox
