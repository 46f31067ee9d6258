#pragma once

#include "engine/ui/pointer.h"
#include "menus/home/ui_home.h"

namespace zentrox {

class Button;
class Control;
class UIGridSelector;
class uGuiPadSelection;

/// One cell of a grid picker. Its button is bound to `OnSelected`.
class UIGridSelectorElement : public Component, public PointerListener {
public:
    Ref<Button> button() const { return _button; }
    void OnSelected();

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;

    int index = 0;  ///< of its entry

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;

    Ref<UIGridSelector> _unitSelector;  ///< optional, as is the button
    Ref<Button> _button;
};

/// A picker that shows its entries as a grid, under a horizontal menu cursor on the same object. A subclass fills the
/// cells and decides what choosing one does.
class UIGridSelector : public Component {
public:
    /// Makes cells for that many entries, and at least one more: the last line is never full.
    void Rebuild(int count);
    void Clear();
    /// Empty while the cursor is not on a cell.
    Ref<UIGridSelectorElement> GetCurrentElementBase() const;

    void SetInputId(int pad);
    /// Its animator, which is made for the full size, runs only at that size.
    void SetRectScale(Vector2 scale);
    /// At half the size, in the upper or the lower half of where it stands at full size, for two players' pickers.
    void SetRectHalf(bool lower);
    /// For a second player's picker, whose player leaves it with the cancel input.
    void ClearBackButton();
    void Fadeout();

    virtual void ChangeSort() {}
    virtual void OnSelected(int /*index*/) {}
    virtual void OnDown(Ref<UIGridSelectorElement> element);
    virtual void OnHover(int index);
    /// Chooses the cell under the cursor, for the on-screen decide button.
    virtual void DecideByButton() {}

    /// The press is the decide input, or a pointer on the cell that was current already.
    bool confirmSelected() const;

    int splitCount = 0;             ///< how many pickers share the screen
    Callback<> additiveBackAction;  ///< runs after the home menu's back button has closed it

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

    /// Works before the picker has first been shown.
    uGuiPadSelection& padSelection() const;

    Ref<SceneObject> _line;  ///< the hidden model of a line, holding one cell
    int rowCount = 10;       ///< cells in a line
    Ref<Button> _backButton;
    bool _backButtonVertical = true;  ///< on a line of its own above the grid, and not at the end of the first
    int lineOfs = 0;                  ///< the cursor's line for the grid's first

    std::vector<std::vector<Ref<UIGridSelectorElement>>> _elements;  ///< by line, then by column
    std::vector<Ref<SceneObject>> _lines;
    Ref<Control> currentSelectable;
    Ref<Control> prevSelectable;
    Vector2 defaultSizeDelta;
    Vector2 defaultPosition;

private:
    void RememberDefaults();
    void AddLine(std::vector<Ref<Control>>& buttons);

    UIHome::BackAction backAction;
    bool _confirmSelected = true;
};

}  // namespace zentrox
