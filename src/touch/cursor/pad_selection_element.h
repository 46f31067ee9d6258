#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace zentrox {

class uGuiPadSelection;

/// Joins one control of a menu cursor to the mouse and the touch screen. The cursor adds it where it is missing.
class uGuiPadSelectionElement : public Component, public PointerListener {
public:
    void Attach(Ref<uGuiPadSelection> selection, int column, int index);
    /// The cursor object's scale over this control.
    Vector3 scale() const { return _scaleNode ? _scaleNode->localScale() : Vector3::one; }

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

    Ref<uGuiPadSelection> _padSelection;
    Ref<Transform> _scaleNode;
    int _index = 0;
    int _column = -1;  ///< -1 for whichever line the cursor is in
};

}  // namespace zentrox
