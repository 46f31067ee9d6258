#pragma once

#include "engine/ui/controls/control.h"

namespace zentrox {

class UiRect;

/// A value that is dragged from left to right. One that is not interactable serves as a gauge.
class Slider : public Control, public DragListener {
public:
    BoundEvent<float> onChange;

    float value() const { return _value; }
    /// Keeps the value in range, and raises `onChange` when it is new.
    void SetValue(float value);
    void SetValueSilently(float value);
    /// From 0 at the minimum to 1 at the maximum.
    float share() const { return InverseLerp(_minimum, _maximum, _value); }

    /// It covers the value's share of its parent, which is the track.
    Ref<UiRect> fill() const { return _fill; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnFieldsChanged() override { SetValueSilently(_value); }

private:
    /// From 0 at the track's left end to 1 at its right end, and on beyond them.
    float ShareAt(Vector2 screenPosition) const;

    float _value = 0;
    float _minimum = 0;
    float _maximum = 1;
    Ref<UiRect> _fill;
    Ref<UiRect> _handle;  ///< it is centred on the value's place in its parent

    bool _isHeld = false;  ///< the latest press was on the track, and not on a label beside it
};

}  // namespace zentrox
