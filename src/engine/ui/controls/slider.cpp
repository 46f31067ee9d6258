/*
 * Turns a pointer position into a share of the track, then into a value that is clamped and shown
 * by the fill and the handle. A press decides whether the drags after it count, and sets the value
 * at once itself.
 */
#include "engine/ui/controls/slider.h"

#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace zentrox {
namespace {

constexpr float kReachBeyondTrack = 0.15f;  ///< of the track's length

}  // namespace

REGISTER_COMPONENT(Slider);

void Slider::ListFields(FieldList& fields) {
    Control::ListFields(fields);
    fields.Add("value", _value);
    fields.Add("minimum", _minimum);
    fields.Add("maximum", _maximum);
    fields.Add("fill", _fill);
    fields.Add("handle", _handle);
    fields.Add("onChange", onChange);
}

void Slider::OnEnable() {
    Control::OnEnable();
    SetValueSilently(_value);
}

void Slider::SetValue(float value) {
    const float before = _value;
    SetValueSilently(value);
    // Compared after clamping, so setting 5 on a slider that already stands at its maximum of 1
    // raises nothing.
    if (_value != before) {
        onChange.Raise(_value);
    }
}

void Slider::SetValueSilently(float value) {
    _value = Clamp(value, _minimum, _maximum);
    if (_fill) {
        _fill->SetRegion({0, 0, share(), 1});
    }
    if (_handle) {
        _handle->SetRegion({share(), 0, 0, 1});
    }
}

float Slider::ShareAt(Vector2 screenPosition) const {
    // The track is the parent of the fill, or else of the handle; with neither, it is the slider's
    // own rectangle.
    const Ref<UiRect> part = _fill ? _fill : _handle;
    const UiRect& track = UiRect::Of(part ? *part->object().parent() : object());
    const Vector2 point = track.PointToLocal(screenPosition - GetComponentInParent<Canvas>()->view().min());
    // On a track 200 wide whose left edge is at -100, a point at 50 gives 0.75.
    return (point.x - track.rect().x) / std::max(track.width(), 1.0f);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    // Accepts shares from -0.15 to 1.15, so a press slightly past an end still takes hold;
    // SetValue clamps the result.
    _isHeld = std::abs(ShareAt(event.position) - 0.5f) <= 0.5f + kReachBeyondTrack;
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (_isHeld && IsInteractable()) {
        SetValue(Lerp(_minimum, _maximum, ShareAt(event.position)));
    }
}

}  // namespace zentrox
