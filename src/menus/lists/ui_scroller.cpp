/*
 * Slides content so that the row or line under the cursor stays in view, and sorts the current
 * row's canvas apart from the others. `UIScrollerBase` compares the cursor's index in each late
 * frame, while the other two classes subscribe to the cursor's events in `OnStart`. Following the
 * cursor moves content only on button devices; for pointers the scroll view is clamped and left to
 * do the moving.
 */
#include "menus/lists/ui_scroller.h"

#include "engine/ui/canvas.h"
#include "engine/ui/controls/scroll_view.h"
#include "input/control_manager.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

/// With buttons the code moves the content, and the view must not pull it back.
void SuitMovementToDevice(Ref<ScrollView> view) {
    if (view) {
        view->SetMovement(uGuiPadSelection::isButtonDevice() ? ScrollView::Movement::Unrestricted
                                                             : ScrollView::Movement::Clamped);
    }
}

}  // namespace

REGISTER_COMPONENT(SelectionScroller);
REGISTER_COMPONENT(SelectionSorting);

void UIScrollerBase::ListFields(FieldList& fields) {
    fields.Add("_scrollRect", _scrollRect);
    fields.Add("_selection", _selection);
    fields.Add("_scroll", _scroll);
    fields.Add("_targetLine", _targetLine);
    fields.Add("_scrollDisplayCount", _scrollDisplayCount);
    fields.Add("_elementHeight", _elementHeight);
}

void UIScrollerBase::OnCreate() { _defaultPos = _scrollRect->offset(); }

void UIScrollerBase::OnEnable() { _scrollRect->SetOffset(_defaultPos); }

void UIScrollerBase::OnLateFrame() {
    // `currentIndex` takes the new value within the comparison, so one move of the cursor is
    // followed once.
    if (std::exchange(currentIndex, _selection->currentIndex()) != _selection->currentIndex()) {
        FollowCursor();
    }
    SuitMovementToDevice(_scroll);
}

void UIScrollerBase::FollowCursor() {
    const bool isOnLast = currentIndex == _selection->GetLength(_targetLine) - 1;
    _selection->SetCursorActive(!isOnLast);
    if (!isOnLast && currentIndex >= 0 && uGuiPadSelection::isButtonDevice()) {
        // Slides no further than needed: with 6 rows shown from row 0, index 7 clamps the position
        // to 2, and going back to index 1 clamps it to 1. `_scrollDisplayCount` must be at least
        // 1, or the lower bound would pass the upper one.
        SetScrollPos(std::clamp(_scrollPosition, currentIndex + 1 - _scrollDisplayCount, currentIndex));
    }
}

void UIScrollerBase::SetScrollPos(int row) {
    _scrollPosition = row;
    _scrollRect->SetOffset({_scrollRect->offset().x, _elementHeight * static_cast<float>(row)});
    _selection->UpdateCursor();
}

void UIScrollerBase::SetRows(std::vector<Ref<Control>> rows) {
    // The content is one row taller than its rows: 8 rows of 200 units make 1800.
    _scrollRect->SetHeight(_elementHeight * static_cast<float>(rows.size() + 1));
    _selection->selection().at(_targetLine)._selectable = std::move(rows);
    // A pooled row may hold another place than before, and a new one none: a finger on it must move the cursor there.
    _selection->CalcFeedback();
    if (ControlManager::controlDevice() != eControlDevice::Mouse) {
        _selection->Select();
    }
}

void SelectionScroller::ListFields(FieldList& fields) {
    fields.Add("_scrollDelta", _scrollDelta);
    fields.Add("_padSelection", _padSelection);
    fields.Add("_target", _target);
    fields.Add("_scroll", _scroll);
    fields.Add("visibleColumnCount", visibleColumnCount);
}

void SelectionScroller::OnEnable() {
    // Empty until `OnStart` has measured the target, and `Follow` reads it unchecked, so the first
    // placing is left to `OnStart`.
    if (_defaultTargetSize) {
        Follow(_padSelection->line());
    }
}

void SelectionScroller::OnStart() {
    if (!_scroll) {
        _scroll = _target->GetComponentInParent<ScrollView>();
    }
    _defaultTargetSize = _target->size();
    _padSelection->onChangeColumn.Subscribe(this, &SelectionScroller::Follow);
    Follow(_padSelection->line());
}

void SelectionScroller::OnFrame() { SuitMovementToDevice(_scroll); }

void SelectionScroller::Follow(int line) {
    const int lines = _padSelection->lineCount();
    // Sized for every line whatever the device: a pointer that takes over clamps the content to its size, and a
    // content slid down by buttons would otherwise spring back to the top under the click.
    _target->SetSize({_defaultTargetSize->x, _scrollDelta.y * static_cast<float>(lines + 1)});
    if (uGuiPadSelection::isButtonDevice()) {
        const int hidden = visibleColumnCount >= lines ? 0 : std::max(line - visibleColumnCount + 1, 0);
        _target->SetOffset(_scrollDelta * static_cast<float>(hidden));
    }
}

void SelectionSorting::ListFields(FieldList& fields) {
    fields.Add("_sortingOrderFront", _sortingOrderFront);
    fields.Add("_sortingOrderBack", _sortingOrderBack);
    fields.Add("_padSelection", _padSelection);
    fields.Add("_canvases", _canvases);
}

void SelectionSorting::OnStart() { _padSelection->onChangeIndex.Subscribe(this, &SelectionSorting::Reflesh); }

void SelectionSorting::Reflesh(int index) {
    for (int row = 0; row < std::ssize(_canvases); ++row) {
        // An empty entry still takes up its place, so that positions go on matching the cursor's
        // indexes.
        if (_canvases[row]) {
            _canvases[row]->SetSortingOrder(row == index ? _sortingOrderFront : _sortingOrderBack);
        }
    }
}

}  // namespace zentrox
