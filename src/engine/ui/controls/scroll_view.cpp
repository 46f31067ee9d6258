/*
 * Moves the content's offset in answer to drags, the wheel, a glide after a throw, or a position
 * set by code. All of them go through Scroll, which applies the limits and drops the axes that are
 * switched off. Drags also feed a velocity, which the late frame spends once the drag ends; the
 * wheel and SetVerticalPosition clear it, so that they stop a glide.
 */
#include "engine/ui/controls/scroll_view.h"

namespace zentrox {
namespace {

constexpr float kWheelStep = 110;       ///< canvas units a notch
constexpr float kGlideSeconds = 0.35f;  ///< for a thrown list to lose two thirds of its speed
constexpr float kRestingSpeed = 5;      ///< canvas units a second
constexpr float kVelocityBlend = 0.4f;  ///< how much of the latest frame's drag counts

}  // namespace

REGISTER_COMPONENT(ScrollView);

void ScrollView::ListFields(FieldList& fields) {
    fields.Add("content", _content);
    fields.Add("thumb", _thumb);
    fields.Add("horizontal", _horizontal);
    fields.Add("vertical", _vertical);
    fields.Add("movement", _movement);
}

Rect ScrollView::contentRect() const {
    const UiRect& view = UiRect::Of(object());
    const Rect bounds = _content->worldBounds();
    const Vector2 min = view.PointToLocal(bounds.min());
    return RectAt(min, view.PointToLocal(bounds.max()) - min);
}

// With 1000 units of content in a view 300 high, 700 are hidden. Content that starts 700 below the
// view's lower edge has its top showing and gives 1; level with that edge it gives 0. If nothing
// is hidden the answer is 1, without a division.
float ScrollView::verticalPosition() const {
    const float hidden = contentRect().height - viewRect().height;
    return hidden > 0 ? (viewRect().y - contentRect().y) / hidden : 1;
}

void ScrollView::SetVerticalPosition(float position) {
    const float hidden = std::max(contentRect().height - viewRect().height, 0.0f);
    _velocity = {};
    // Going from 1 to 0.25 with 700 hidden moves the content up by 525.
    Scroll({0, (verticalPosition() - position) * hidden});
}

void ScrollView::OnDragBegin(const PointerEvent&) {
    _isDragged = true;
    _velocity = {};
}

void ScrollView::OnDrag(const PointerEvent& event) {
    const Vector3 distance = transform().VectorToLocal({event.delta.x, event.delta.y, 0});
    Scroll({distance.x, distance.y});
    // Smooths out uneven frames: 10 units in 0.02 seconds is a speed of 500, of which a drag from
    // rest takes on 200.
    _velocity = Lerp(_velocity, Vector2{distance.x, distance.y} / Time::unscaledDelta(), kVelocityBlend);
}

void ScrollView::OnDragEnd(const PointerEvent&) { _isDragged = false; }

void ScrollView::OnWheel(float notches) {
    _velocity = {};
    // If both axes scroll, the wheel moves only the vertical one.
    Scroll(_vertical ? Vector2{0, -notches * kWheelStep} : Vector2{notches * kWheelStep, 0});
}

void ScrollView::OnLateFrame() {
    if (!_isDragged) {
        const bool isGliding = _velocity.magnitude() > kRestingSpeed && _movement == Movement::Clamped;
        _velocity = isGliding ? _velocity * std::exp(-Time::unscaledDelta() / kGlideSeconds) : Vector2{};
        // Called even at zero speed, because the clamping in Scroll also brings content back into
        // its limits after a change of size.
        Scroll(_velocity * Time::unscaledDelta());
    }
    if (_thumb) {
        PlaceThumb();
    }
}

void ScrollView::OnDisable() {
    _isDragged = false;
    _velocity = {};
}

void ScrollView::Scroll(Vector2 distance) {
    // A view that an animation has scaled to nothing cannot be measured.
    const Vector3 scale = transform().worldScale();
    if (scale.x * scale.y == 0) {
        return;
    }
    if (_movement == Movement::Clamped) {
        // Content that is smaller than the view rests at its top left.
        const Vector2 toMin = viewRect().min() - contentRect().min();
        const Vector2 toMax = viewRect().max() - contentRect().max();
        // Where the limits conflict, the one applied last wins: toMin for x, toMax for y. Content
        // 100 high at the bottom of a view 300 high has 0 and 200, and so moves up 200 to the top.
        distance.x = std::min(std::max(distance.x, toMax.x), toMin.x);
        distance.y = std::max(std::min(distance.y, toMin.y), toMax.y);
    }
    distance = {_horizontal ? distance.x : 0, _vertical ? distance.y : 0};

    constexpr float kRoundingError = 0.01f;  // canvas units
    // Skips the tiny corrections that rounding leaves, which would otherwise set the offset again
    // and again.
    if (distance.magnitude() > kRoundingError) {
        _content->SetOffset(_content->offset() + distance);
    }
}

void ScrollView::PlaceThumb() {
    const float shown = viewRect().height / std::max(contentRect().height, 1.0f);
    _thumb->object().SetActive(shown < 1);
    if (shown < 1) {
        // With 300 of 1000 units shown, the thumb is 0.3 of its parent's height and starts at 0.7
        // when the top is in view.
        _thumb->SetRegion({0, Clamp01(verticalPosition()) * (1 - shown), 1, shown});
    }
}

}  // namespace zentrox
