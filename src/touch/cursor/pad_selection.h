#pragma once

#include "engine/scene/actions.h"
#include "touch/cursor/controlled_ui.h"
#include "touch/cursor/selectable_cache.h"

namespace zentrox {

class Button;
class UiRect;
class uGuiPadSelectionElement;

/// The menu cursor: it moves a highlight over lines of controls with one player's menu inputs, and presses them.
///
/// In a vertical selection each line is a column; in a horizontal one, a row. Of the enabled selections of one pad only
/// the topmost reacts, which is the one with the highest priority and then the one enabled last. So a dialog takes the
/// input from its page, and hands it back, merely by opening and closing.
class uGuiPadSelection : public ControlledUI {
public:
    using Controls = std::vector<Ref<Control>>;

    /// One line. Screens may edit it freely, and call `CalcFeedback` afterwards.
    struct Selection {
        void ListFields(FieldList& fields) { fields.Add("_selectable", _selectable); }

        Controls _selectable;
    };

    /// When disabling forgets the position. `SelfInvoke` is when one of its own buttons closed it.
    MEMBER_ENUM(eResetSelection, int, None, Always, SelfInvoke);

    /// The player steers menus with a pad or the keyboard, and not by pointing.
    static bool isButtonDevice();
    static bool isAnyActive() { return !_list.empty(); }
    static bool IsAnyActivePad(int pad);
    static bool Suspended() { return suspended; }
    static void SetSuspended(bool suspend) { suspended = suspend; }
    static void CursorSoundEffect();
    static void PlayNormalAnimation(Control& control);
    static void Diselect(Control& control);

    /// It is the one that reads its pad now.
    bool isActive() const;
    /// The topmost selection of this one's pad.
    Ref<uGuiPadSelection> GetLastInstance() const;
    int priority() const { return _priority; }
    /// Pad 0 is also the keyboard, the mouse and the touch screen.
    int padIndex() const { return _padIndex; }
    void SetPadIndex(int pad) { _padIndex = pad; }

    std::vector<Selection>& selection() { return _selection; }
    int lineCount() const { return static_cast<int>(_selection.size()); }
    int GetLength(int line) const { return static_cast<int>(_selection.at(line)._selectable.size()); }
    /// Empty for a place outside the lines.
    Ref<Control> GetSelectable(int line, int index) const;
    int CountActiveButton(int column) const;
    virtual bool vertical() const { return !_horizontal; }
    bool horizontal() const { return !vertical(); }
    bool IsClamp(int line) const;

    void ExpandColumn(int num);
    void AddRange(int col, const Controls& controls);
    void RemoveRange(int col, int start, int count);
    void RemoveRangeTail(int col, int count) { RemoveRange(col, GetLength(col) - count, count); }
    /// Tells every control its place, so that pointers can move the cursor.
    void CalcFeedback();

    int line() const { return _line.value(); }
    void SetLine(int line);
    /// -1 until a control has been chosen.
    int currentIndex() const { return _index.value(); }
    void SetCurrentIndex(int index);
    /// Also pulls the index back into a line that has shrunk.
    Ref<Control> currentSelectable();
    /// Where the cursor starts while no control has been chosen.
    int firstIndex() const { return _firstIndex; }
    void SetFirstIndex(int index) { _firstIndex = index; }
    int firstColumn() const { return _firstColumn; }
    void SetFirstColumn(int line) { _firstColumn = line; }
    void ApplyFirstToCurrent(const Controls& controls);

    /// Enabling it chooses a control, as things stand.
    bool onEnableSelect() const { return _onEnableSelect && isButtonDevice(); }
    /// Puts the cursor, a frame later, on the current control or the next usable one.
    void Select();
    /// Highlights a control.
    void Select(Ref<Control> control);
    /// One of its controls has the focus.
    bool IsSelectedAny() const;

    /// The object that is shown over the current control, if there is one.
    Ref<UiRect> cursor() const { return _cursor; }
    void SetCursorObject(Ref<UiRect> cursor) { _cursor = cursor; }
    bool cursorActive() const;
    void SetCursorActive(bool active);
    void SetCursor(int line, int index, bool inactive = false);
    /// With `inactive`, also while the selection is disabled or the control is tagged "IgnoreCursor".
    void UpdateCursor(bool inactive = false);

    /// A pointer moves the cursor just by entering a control.
    bool buttonFeedBackIndex() const { return _buttonFeedBackIndex; }
    void SetButtonFeedBackIndex(bool follows) { _buttonFeedBackIndex = follows; }
    void SetHasElement(bool has) { hasElement = has; }
    /// The latest press was the decide input, or a pointer on the control that was current already.
    bool confirmSelected() const { return _confirmSelected; }
    void SetConfirmSelected(bool confirmed) { _confirmSelected = confirmed; }
    void OnPointerDown(const uGuiPadSelectionElement& element);
    /// The decide input is clicking a button.
    bool invoking() const { return _invoking; }

    /// What the cancel input does.
    virtual void CancelTo();
    /// Only the topmost selection animates, and only one at a time; it gives up the input as it begins.
    void FadeOut() override;

    Event<int> onChangeColumn;
    Event<int> onChangeIndex;
    BoundEvent<> cancelEvent;        ///< raised only if content binds something to it
    bool butScrollProhibit = false;  ///< leaves only the cancel input

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override { Awaken(); }
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDisable() override;

    void ControlUpdate() override;
    Routine FadeOutExec() override;
    void FadeoutFinish() override;
    /// Fits the index into a new line.
    virtual void OnChangeColum();

private:
    struct MenuInput;

    static bool IsUsable(Ref<Control> control);

    void Awaken();
    void CursorSound() const;
    Routine coSelect();
    void ShowCursorAt(const Control& control);
    /// The line and the index of the control that has the focus, if it is one of these.
    std::optional<std::pair<int, int>> FindFocused() const;

    bool ClaimInput();
    bool WantsCancel(const MenuInput& input) const;
    void StepLine(int direction);
    void StepIndex(int direction);
    int ScanLine(int direction) const;
    void FollowPointer();
    /// True when the first pad's decide only showed the cursor of a menu that had chosen nothing.
    bool ShowHiddenCursor();
    void Decide();
    void Click(Ref<Button> button);

    static inline std::vector<Ref<uGuiPadSelection>> _list;  ///< in the order of enabling
    static inline bool anyFading = false;
    static inline bool suspended = false;

    std::vector<Selection> _selection{1};
    bool _horizontal = false;
    bool _clamp = false;        ///< stops at the ends of a line instead of wrapping
    std::vector<bool> _clamps;  ///< the same, line by line
    bool _columnChangeClampIndex = false;
    bool _clickToChangeIndex = false;
    bool _buttonFeedBackIndex = false;
    int _priority = 0;
    int _padIndex = 0;
    Ref<UiRect> _cursor;

    Ref<uGuiPadSelection> _cancelTo;
    bool _cancelToDeactivate = false;
    bool _sequenceToCancel = false;  ///< right cancels a vertical selection
    bool _leftToCancel = false;      ///< at the start of the selection
    bool _rightToCancel = false;

    bool _onEnableSelect = true;
    eResetSelection _onDisableResetSelection = eResetSelection::None;
    int _firstIndex = 0;
    int _firstColumn = 0;
    int _onEnableMinimumIndex = 0;
    int _onEnableMaximumIndex = 0;  ///< if positive, a kept index is taken modulo this
    int _onEnableMinimumColumn = 0;

    Observable<int> _line;
    Observable<int> _index;
    int _prevIndex = -1;  ///< with `_prevColumn`, the control that was highlighted last
    int _prevColumn = 0;
    SelectableCache<Control> _selectableCache;
    std::vector<std::vector<bool>> _interractable;  ///< the controls' flags, while a fade-out has them locked
    bool _awaken = false;
    bool isStarted = false;
    bool hasElement = false;
    bool _firstSelect = true;   ///< the cursor has yet to be placed, which makes no sound
    bool _firstUpdate = false;  ///< the press that opened the menu is not for it
    bool _invoking = false;
    bool _confirmSelected = true;
};

}  // namespace zentrox
