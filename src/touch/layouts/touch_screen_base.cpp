/*
 * Follows fingers by their id and turns each one's drag into a stick value for the widget of its
 * role. While the canvas is enabled, a frame first reads the touches and rebuilds the flags of
 * held roles, then drops records whose role has no flag, passes on the remaining drags, and last
 * shows or hides the widgets. Subclasses change what landing, dragging and lifting do through
 * BeginTouch, UpdateTouch and EndTouch.
 */
#include "touch/layouts/touch_screen_base.h"

#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "input/devices/touch_emu.h"
#include "screens/battle/ui_pause.h"
#include "touch/widgets/touch_stick.h"

namespace zentrox {

REGISTER_COMPONENT(UITouchToStickScreenBase);

// A tenth of the width that the screen would have at 16:9.
float ScreenTouch::StickRadius() { return Screen::size().y * 16 / 9 / 10; }

void UITouchToStickScreenBase::ListFields(FieldList& fields) {
    fields.Add("_touchSticks", _touchSticks);
    fields.Add("_canvas", _canvas);
}

bool UITouchToStickScreenBase::CheckPause(Vector2 position) {
    constexpr Vector2 kCorner{0.1f, 0.88f};
    return position.x < Screen::size().x * kCorner.x && position.y > Screen::size().y * kCorner.y;
}

eTouchType UITouchToStickScreenBase::HalfAt(Vector2 position) {
    return position.x < Screen::size().x / 2 ? eTouchType::Left : eTouchType::Right;
}

Ref<UITouchStickBase> UITouchToStickScreenBase::Widget(eTouchType type) const {
    return ToInt(type) < std::ssize(_touchSticks) ? _touchSticks[ToInt(type)] : nullptr;
}

Vector2 UITouchToStickScreenBase::GetStickValue(eTouchType type) const {
    return Widget(type) ? Widget(type)->stickValue() : Vector2::zero;
}

bool UITouchToStickScreenBase::isVisible() const { return _canvas->enabled(); }

void UITouchToStickScreenBase::SetVisible(bool visible) const { _canvas->SetEnabled(visible); }

void UITouchToStickScreenBase::OnFrame() {
    if (isVisible()) {
        ReadTouches();
        TouchUpdate();
        ShowActiveWidgets();
    }
}

void UITouchToStickScreenBase::ReadTouches() {
    _actives = {};
    const TouchEmu& source = TouchEmu::Instance();
    for (int index = 0; index < source.touchCount(); ++index) {
        FollowTouch(source.GetTouch(index));
    }
}

void UITouchToStickScreenBase::FollowTouch(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        BeginTouch(touch.fingerId, touch.position);
        return;
    }
    // A finger that landed on the pause corner was given no record, so the rest of its touch is
    // ignored.
    const auto known = _touches.find(touch.fingerId);
    if (known == _touches.end()) {
        return;
    }

    ScreenTouch& record = known->second;
    record.duration += Time::unscaledDelta();
    record.currentPosition = touch.position;
    if (touch.isLifted()) {
        RemoveTouch(touch.fingerId);
    } else {
        _actives[ToInt(record.touchType)] = true;
    }
}

void UITouchToStickScreenBase::TouchUpdate() {
    // A finger can vanish without lifting, for instance while the layout is hidden.
    const auto hasVanished = [this](const auto& entry) { return !IsDown(entry.second.touchType); };
    // The search starts afresh after every removal, since RemoveTouch takes out the entry that the
    // iterator stands on and calls EndTouch, which can be overridden.
    for (auto lost = std::ranges::find_if(_touches, hasVanished); lost != _touches.end();
         lost = std::ranges::find_if(_touches, hasVanished)) {
        RemoveTouch(lost->first);
    }
    for (const auto& [fingerId, touch] : _touches) {
        UpdateTouch(touch);
    }
}

void UITouchToStickScreenBase::ShowActiveWidgets() const {
    for (size_t role = 0; role < _touchSticks.size(); ++role) {
        _touchSticks[role]->SetActive(_actives.at(role));
    }
}

void UITouchToStickScreenBase::AddTouch(int fingerId, const ScreenTouch& touch) {
    _touches.insert_or_assign(fingerId, touch);
    // Marked at once, or TouchUpdate would take the new finger for a vanished one in this same
    // frame.
    _actives[ToInt(touch.touchType)] = true;
}

// The record leaves the map before EndTouch runs, so an override that searches _touches meets only
// the other fingers. The finger must have a record, because an empty node has nothing to map.
void UITouchToStickScreenBase::RemoveTouch(int fingerId) { EndTouch(_touches.extract(fingerId).mapped()); }

void UITouchToStickScreenBase::BeginTouch(int fingerId, Vector2 position) {
    if (!CheckPause(position)) {
        AddTouch(fingerId, {HalfAt(position), position});
    } else if (UIPause::isExists()) {
        UIPause::Instance()->TogglePause();
    }
}

void UITouchToStickScreenBase::UpdateTouch(const ScreenTouch& touch) {
    if (const Ref<UITouchStickBase> widget = Widget(touch.touchType)) {
        // On a screen 1080 pixels high the radius is 192, so a drag of 96 to the right gives 0.5
        // and one of 384 gives 2; nothing is clamped here.
        widget->SetStickValue(touch.StickValueUnclamped());
    }
}

void UITouchToStickScreenBase::EndTouch(const ScreenTouch& touch) {
    if (const Ref<UITouchStickBase> widget = Widget(touch.touchType)) {
        // If another finger holds the same half, TouchUpdate passes its drag to the widget later
        // in the frame.
        widget->SetStickValue({});
    }
}

}  // namespace zentrox
