/*
 * Moves a window of rows through a longer list that wraps round. `OnFrame` adds up what pads,
 * keys, drags and the wheel ask for, wraps the first shown entry and calls `Reflesh` only when
 * that entry changes. Drags and wheel turns arrive through a helper component on the rows' parent
 * and wait in `_pointerShift` until the next frame.
 */
#include "menus/lists/ui_scroll_list.h"

#include <cmath>

#include "input/control_manager.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIScrollListDrag);

void UIScrollListBase::ListFields(FieldList& fields) {
    fields.Add("_root", _root);
    fields.Add("_elementLimit", _elementLimit);
    fields.Add("_skipPage", _skipPage);
}

bool UIScrollListBase::isActive() const { return _root ? _root->isActive() : isActiveAndEnabled(); }

void UIScrollListBase::Activate() {
    if (_root) {
        _root->Activate();
    } else {
        object().SetActive(true);
    }
}

void UIScrollListBase::Fadeout() {
    if (_root) {
        _root->FadeOut();
    } else {
        object().SetActive(false);
    }
}

void UIScrollListBase::OnFrame() {
    // Taken before the early return, so that shifts gathered while no control manager exists are
    // dropped instead of arriving later all at once.
    const int pointerShift = std::exchange(_pointerShift, 0);
    if (!ControlManager::isExists()) {
        return;
    }
    const int count = listCount();
    const bool pages = count > _elementLimit;
    // Adding `count` after the first remainder brings a negative sum back into range: with 12
    // entries, 0 - 1 gives -1, then 11. The `pages` test also keeps an empty list away from the
    // division.
    const int top = pages ? ((_topIndex + ReadShift() + pointerShift) % count + count) % count : 0;
    if (std::exchange(_topIndex, top) == top) {
        return;
    }
    if (pages) {
        uGuiPadSelection::CursorSoundEffect();
    }
    Reflesh();
}

int UIScrollListBase::ReadShift() const {
    const auto isPressed = [](eGUI_INPUT input) { return ControlManager::Instance()->GetGuiInputDown(input, 0); };
    const auto isCursorOn = [this](int row) { return !_root || _root->currentIndex() == row; };

    const int pages = _skipPage ? isPressed(eGUI_INPUT::RIGHT) - isPressed(eGUI_INPUT::LEFT) : 0;
    // Up and down move the window only from its edge rows; without a `_root` there is no cursor to
    // ask, and they count at once.
    const bool up = isPressed(eGUI_INPUT::UP) && isCursorOn(0);
    const bool down = isPressed(eGUI_INPUT::DOWN) && isCursorOn(_elementLimit - 1);
    return pages * _elementLimit + down - up;
}

void UIScrollListBase::TakePointersOver(SceneObject& rows) {
    Ref<UIScrollListDrag> drag = rows.GetComponent<UIScrollListDrag>();
    if (!drag) {
        drag = rows.AddComponent<UIScrollListDrag>();
    }
    drag->_list = this;
}

void UIScrollListBase::DragRows(float distance) {
    const float row = rowHeight();
    if (row <= 0) {
        return;
    }
    _dragLeft += distance;
    // Truncating leaves a remainder with the sign of the drag: at 80 units a row, two steps of 50
    // give 0 rows, then 1 with 20 left over.
    const int rows = static_cast<int>(std::trunc(_dragLeft / row));
    _dragLeft -= static_cast<float>(rows) * row;
    _pointerShift += rows;
}

void UIScrollListBase::TurnWheel(float notches) {
    _wheelLeft += notches;
    const int whole = static_cast<int>(std::trunc(_wheelLeft));
    _wheelLeft -= static_cast<float>(whole);
    _pointerShift -= whole;
}

void UIScrollListDrag::ListFields(FieldList& fields) { fields.Add("_list", _list); }

void UIScrollListDrag::OnDragBegin(const PointerEvent& event) {
    // The way the finger went before it counted as a drag counts too; the drag's first step follows.
    if (_list) {
        _list->_dragLeft = 0;
        _list->DragRows(ToCanvas(event.position - event.delta - event.pressPosition));
    }
}

void UIScrollListDrag::OnDrag(const PointerEvent& event) {
    if (_list) {
        _list->DragRows(ToCanvas(event.delta));
    }
}

void UIScrollListDrag::OnWheel(float notches) {
    if (_list) {
        _list->TurnWheel(notches);
    }
}

float UIScrollListDrag::ToCanvas(Vector2 pixels) const { return transform().VectorToLocal({pixels.x, pixels.y, 0}).y; }

}  // namespace zentrox
