/*
 * Turns pointer events on one control into moves of the menu cursor that owns it. Entering moves
 * the cursor here, pressing reports to the selection and marks the spot on the touch cursor, and
 * clicking plays a sound if the selection reports a confirmed choice. The link to the selection
 * comes from the listed fields or from Attach, and without it only the touch mark remains.
 */
#include "touch/cursor/pad_selection_element.h"

#include "framework/sound/sound_manager.h"
#include "touch/cursor/pad_selection.h"
#include "touch/cursor/ui_touch_cursor.h"

namespace zentrox {

REGISTER_COMPONENT(uGuiPadSelectionElement);

void uGuiPadSelectionElement::ListFields(FieldList& fields) {
    fields.Add("_padSelection", _padSelection);
    fields.Add("_scaleNode", _scaleNode);
    fields.Add("_index", _index);
    fields.Add("_column", _column);
}

void uGuiPadSelectionElement::OnCreate() {
    if (_padSelection) {
        _padSelection->SetHasElement(true);
    }
}

void uGuiPadSelectionElement::Attach(Ref<uGuiPadSelection> selection, int column, int index) {
    _padSelection = selection;
    _column = column;
    _index = index;
}

void uGuiPadSelectionElement::OnPointerEnter(const PointerEvent&) {
    if (!_padSelection || !_padSelection->buttonFeedBackIndex()) {
        return;
    }
    // A column of -1 leaves the cursor's line as it is, so only the index changes.
    if (_column >= 0) {
        _padSelection->SetLine(_column);
    }
    _padSelection->SetCurrentIndex(_index);
    _padSelection->Select();
}

void uGuiPadSelectionElement::OnPointerDown(const PointerEvent& event) {
    if (_padSelection) {
        _padSelection->OnPointerDown(*this);
    }
    if (UITouchCursor::isExists()) {
        UITouchCursor::Instance()->OnTouchHit(event);
    }
}

void uGuiPadSelectionElement::OnPointerClick(const PointerEvent&) {
    if (_padSelection && _padSelection->confirmSelected()) {
        SoundManager::PointerDicide();
    }
}

}  // namespace zentrox
