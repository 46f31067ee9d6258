#include "menus/lists/ui_scroll_list.h"

#include "input/control_manager.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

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
    if (!ControlManager::isExists()) {
        return;
    }
    const int count = listCount();
    const bool pages = count > _elementLimit;
    const int top = pages ? ((_topIndex + ReadShift()) % count + count) % count : 0;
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
    const bool up = isPressed(eGUI_INPUT::UP) && isCursorOn(0);
    const bool down = isPressed(eGUI_INPUT::DOWN) && isCursorOn(_elementLimit - 1);
    return pages * _elementLimit + down - up;
}

}  // namespace zentrox
