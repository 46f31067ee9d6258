/*
 * Builds and runs a grid of cells under a pad cursor, keeping entry index, cell and cursor
 * position in step. `Rebuild` lays out the lines and hands their buttons to the cursor; pointer
 * events on a cell come back through its index or the cell itself. While enabled, the picker keeps
 * a close action on the home menu's stack, if that menu exists. `lineOfs` is the shift between
 * cursor lines and grid lines, and is set only by `Rebuild`.
 */
#include "menus/lists/ui_grid_selector.h"

#include "engine/animation/animator.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/ui_rect.h"
#include "input/control_manager.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIGridSelectorElement);
REGISTER_COMPONENT(UIGridSelector);

void UIGridSelectorElement::ListFields(FieldList& fields) {
    fields.Add("_unitSelector", _unitSelector);
    fields.Add("_button", _button);
}

void UIGridSelectorElement::ListActions(ActionList& actions) {
    actions.Add("OnSelected", this, &UIGridSelectorElement::OnSelected);
}

// An element may stand alone, as a card that only shows its entry.
void UIGridSelectorElement::OnSelected() {
    if (_unitSelector) {
        _unitSelector->OnSelected(index);
    }
}

void UIGridSelectorElement::OnPointerEnter(const PointerEvent&) {
    if (_unitSelector) {
        _unitSelector->OnHover(index);
    }
}

void UIGridSelectorElement::OnPointerDown(const PointerEvent&) {
    if (_unitSelector) {
        _unitSelector->OnDown(this);
    }
}

void UIGridSelector::ListFields(FieldList& fields) {
    fields.Add("_line", _line);
    fields.Add("rowCount", rowCount);
    fields.Add("_backButton", _backButton);
    fields.Add("_backButtonVertical", _backButtonVertical);
}

void UIGridSelector::ListActions(ActionList& actions) {
    actions.Add("Fadeout", this, &UIGridSelector::Fadeout);
    actions.Add("ChangeSort", this, &UIGridSelector::ChangeSort);
    actions.Add("DecideByButton", this, &UIGridSelector::DecideByButton);
}

uGuiPadSelection& UIGridSelector::padSelection() const { return *GetComponent<uGuiPadSelection>(); }

void UIGridSelector::OnCreate() { RememberDefaults(); }

void UIGridSelector::RememberDefaults() {
    const UiRect& rect = UiRect::Of(object());
    // A zero size means that nothing is recorded yet. Recording once matters: a later call, made
    // after the picker was resized, would otherwise take the reduced size for the full one.
    if (defaultSizeDelta == Vector2{}) {
        defaultSizeDelta = rect.size();
        defaultPosition = rect.offset();
    }
}

void UIGridSelector::OnEnable() {
    if (UIHome::isExists()) {
        const auto close = [this] {
            object().SetActive(false);
            additiveBackAction();
        };
        // A new pointer is made at each enabling and kept, since the home menu finds the action to
        // remove by its address.
        backAction = std::make_shared<const std::function<void()>>(Callback<>{this, close});
        UIHome::Instance()->AddBackAction(backAction);
    }
}

void UIGridSelector::OnFrame() {
    // `prevSelectable` trails by one frame, and `OnDown` relies on that to tell a cell that was
    // current before the press from one the pointer has only just reached.
    prevSelectable = std::exchange(currentSelectable, padSelection().currentSelectable());
    if (_backButton && currentSelectable == _backButton) {
        padSelection().SetCursorActive(false);
    }
    if (ControlManager::isExists() && ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::FACE_LEFT, 0)) {
        ChangeSort();
    }
}

void UIGridSelector::OnDisable() {
    if (UIHome::isExists()) {
        UIHome::Instance()->RemoveBackAction(backAction);
    }
    backAction = nullptr;
    _confirmSelected = false;
}

void UIGridSelector::Rebuild(int count) {
    Clear();
    lineOfs = _backButton && _backButtonVertical ? 1 : 0;

    std::vector<uGuiPadSelection::Selection>& lines = padSelection().selection();
    // With 25 entries, 10 cells a line and the back button on its own line, this gives 1 + 2 + 1 =
    // 4 cursor lines, three of them cells. With 20 entries it is the same four, the last without
    // entries.
    lines.assign(lineOfs + count / rowCount + 1, {});
    for (size_t line = lineOfs; line < lines.size(); ++line) {
        AddLine(lines[line]._selectable);
    }
    if (_backButton) {
        // This comes after the cells are added. When the button shares the first line, it then
        // lands in column `rowCount`, just past the cells, and `GetCurrentElementBase` does not
        // take it for one.
        lines.front()._selectable.emplace_back(_backButton);
    }
    padSelection().CalcFeedback();
}

void UIGridSelector::AddLine(std::vector<Ref<Control>>& buttons) {
    // The index follows from the lines made so far, so `Clear` must have emptied `_lines` before a
    // rebuild, or numbering would not start at 0.
    const int firstIndex = static_cast<int>(_lines.size()) * rowCount;
    const Ref<SceneObject> line = _lines.emplace_back(Instantiate(_line, _line->transform().parent()));
    line->SetActive(true);

    const Ref<UIGridSelectorElement> first = line->GetComponentInChildren<UIGridSelectorElement>(true);
    std::vector<Ref<UIGridSelectorElement>>& cells = _elements.emplace_back();
    for (int column = 0; column < rowCount; ++column) {
        const auto cell = cells.emplace_back(column == 0 ? first : Instantiate(first, first->transform().parent()));
        cell->index = firstIndex + column;
        buttons.emplace_back(cell->button());
    }
}

void UIGridSelector::Clear() {
    for (const Ref<SceneObject>& line : std::exchange(_lines, {})) {
        Destroy(line);
    }
    _elements.clear();
}

Ref<UIGridSelectorElement> UIGridSelector::GetCurrentElementBase() const {
    // On the back button's own line this is -1, which the range test turns into an empty result.
    const int line = padSelection().line() - lineOfs;
    const int column = padSelection().currentIndex();
    const bool isCell = line >= 0 && line < std::ssize(_elements) && column >= 0 && column < rowCount;
    return isCell ? _elements[line][column] : nullptr;
}

void UIGridSelector::SetInputId(int pad) { padSelection().SetPadIndex(pad); }

void UIGridSelector::SetRectScale(Vector2 scale) {
    if (const Ref<Animator> animator = GetComponent<Animator>()) {
        animator->SetEnabled(scale == Vector2{1, 1});
    }
    // The scale is applied to the recorded size and not to the current one, so repeated calls do
    // not add up: 800 wide at 0.5 is 400 however often it is set.
    RememberDefaults();
    UiRect& rect = UiRect::Of(object());
    rect.SetSize({defaultSizeDelta.x * scale.x, defaultSizeDelta.y * scale.y});
    rect.SetOffset(defaultPosition);
    transform().SetLocalScale({1, 1, 1});
}

void UIGridSelector::SetRectHalf(bool lower) {
    // Full size comes first, because the quarter below is measured from it. It also switches the
    // animator on, so the animator has to be switched off again after this call.
    SetRectScale({1, 1});
    if (const Ref<Animator> animator = GetComponent<Animator>()) {
        animator->SetEnabled(false);
    }
    constexpr float kHalf = 0.5f;
    const float quarter = UiRect::Of(object()).size().y / 4;
    transform().SetLocalScale({kHalf, kHalf, 1});
    // A full height of 600 shrinks to 300, and moving it by 150 up or down fills one half exactly
    // when the pivot is in the middle.
    UiRect::Of(object()).SetOffset({defaultPosition.x, defaultPosition.y + (lower ? -quarter : quarter)});
}

void UIGridSelector::ClearBackButton() {
    if (_backButton) {
        _backButton->object().SetActive(false);
        // Dropping the reference makes the next `Rebuild` leave out the button and its line. Lines
        // already built keep their layout until then.
        _backButton = nullptr;
    }
}

void UIGridSelector::Fadeout() { padSelection().FadeOut(); }

void UIGridSelector::OnHover(int index) {
    if (index >= 0 && index / rowCount < std::ssize(_elements)) {
        padSelection().SetCursor(index / rowCount + lineOfs, index % rowCount);
    }
}

void UIGridSelector::OnDown(Ref<UIGridSelectorElement> element) {
    // A touch that reaches a new cell and presses it at once only moves the cursor there; pressing
    // that cell again confirms. Comparing with the newest selection could lose this difference.
    _confirmSelected = prevSelectable && prevSelectable->GetComponent<UIGridSelectorElement>() == element;
}

bool UIGridSelector::confirmSelected() const { return _confirmSelected || padSelection().invoking(); }

}  // namespace zentrox
