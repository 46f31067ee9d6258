/*
 * Marks an arrow by writing the highlight colour over its normal one, and unmarks it by writing
 * the saved colour back.
 */
#include "menus/details/ui_param_cursor.h"

namespace zentrox {

REGISTER_COMPONENT(UIParamCoursor);

void UIParamCoursor::ListFields(FieldList& fields) {
    fields.Add("_leftArrow", _leftArrow);
    fields.Add("_rightArrow", _rightArrow);
}

void UIParamCoursor::ClearHighlights() {
    SetNormalColor(_leftArrow, false);
    SetNormalColor(_rightArrow, false);
}

void UIParamCoursor::SetNormalColor(Ref<Button> arrow, bool on) {
    // This must run before the first change, or a highlight could be saved as the normal colour.
    // Both arrows share the left one's colours.
    if (!_defaultColor) {
        _defaultColor = _leftArrow->colors().normal;
        _highlightColor = _leftArrow->colors().highlighted;
    }
    Control::Colors colors = arrow->colors();
    colors.normal = on ? _highlightColor : *_defaultColor;
    arrow->SetColors(colors);
}

void UIParamCoursor::SetArrowType(bool left, bool right) {
    _leftArrow->SetInteractable(left);
    _rightArrow->SetInteractable(right);
}

}  // namespace zentrox
