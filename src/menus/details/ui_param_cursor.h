#pragma once

#include <optional>

#include "engine/ui/controls/button.h"

namespace zentrox {

/// The pair of arrows that lower and raise the growth value under the cursor.
class UIParamCoursor : public Component {
public:
    void ClearHighlights();
    /// Side 1 is the right arrow.
    void SetHighighted(int side, bool on) { SetNormalColor(side == 1 ? _rightArrow : _leftArrow, on); }
    /// Makes an arrow look highlighted while it is at rest.
    void SetNormalColor(Ref<Button> arrow, bool on);
    void SetArrowType(bool left, bool right);

protected:
    void ListFields(FieldList& fields) override;
    void OnDisable() override { ClearHighlights(); }

private:
    Ref<Button> _leftArrow;
    Ref<Button> _rightArrow;

    std::optional<Color> _defaultColor;  ///< taken from the left arrow before anything is changed
    Color _highlightColor;
};

}  // namespace zentrox
