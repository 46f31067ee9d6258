#pragma once

#include "engine/ui/controls/control.h"

namespace zentrox {

/// A control that does one thing when it is clicked, tapped or chosen with the menu cursor.
class Button : public Control {
public:
    /// Content binds it as `onClick`. The menu cursor raises it for the decide input.
    BoundEvent<> onClick;

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void ListFields(FieldList& fields) override;
};

}  // namespace zentrox
