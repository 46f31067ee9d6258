/*
 * Turns touches into two sticks and four round buttons for a photo camera, on top of the base's
 * finger tracking. A landing finger is tested against the pause corner, then the buttons, then the
 * halves, and takes its role from the first that fits. GetTrigger reads buttonFinderId, which is
 * set on landing and handed on or cleared on lifting. Hiding the controls changes only the group's
 * opacity, so the canvas stays enabled and touches are still read.
 */
#include "touch/layouts/touch_screen_photomode.h"

#include "battle/cameras/photo_camera.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "screens/battle/ui_pause.h"
#include "screens/battle/ui_photo_mode.h"
#include "touch/screen_area.h"
#include "touch/widgets/touch_stick.h"

namespace zentrox {
namespace {

constexpr float kButtonRadius = 100;  // reference units
constexpr float kTriggerValue = 0.5f;

}  // namespace

REGISTER_COMPONENT(UITouchToStickScreenPhotomode);

void UITouchToStickScreenPhotomode::ListFields(FieldList& fields) {
    UITouchToStickScreenBase::ListFields(fields);
    fields.Add("_images", _images);
    fields.Add("_group", _group);
    fields.Add("_menu", _menu);
}

void UITouchToStickScreenPhotomode::OnCreate() {
    UITouchToStickScreenBase::OnCreate();
    for (const Ref<UITouchStickBase>& widget : _touchSticks) {
        // Taken before a touch can move the widget, as OnFrame puts idle widgets back here.
        _firstPosition.push_back(widget->transform().position());
    }
    // The first button's colour serves for all four when they are released.
    _buttonDefault = _images[0]->color();
    buttonFinderId.fill(-1);
}

bool UITouchToStickScreenPhotomode::uiVisible() const { return _group->opacity() == 1; }

void UITouchToStickScreenPhotomode::SetUiVisible(bool visible) const { _group->SetOpacity(visible ? 1 : 0); }

int UITouchToStickScreenPhotomode::CheckButton(Vector2 position) const {
    for (int button = 0; button < kButtonCount; ++button) {
        // The radius follows the screen's height: 100 units are about 67 pixels at 720.
        if (WorldPositionTochCheckCircle(position, _images[button]->transform().position(), kButtonRadius)) {
            return button;
        }
    }
    return -1;
}

float UITouchToStickScreenPhotomode::GetTrigger() const {
    const bool up = buttonFinderId[ToInt(eButtons::Up)] >= 0;
    const bool down = buttonFinderId[ToInt(eButtons::Down)] >= 0;
    return up == down ? 0 : (up ? kTriggerValue : -kTriggerValue);
}

void UITouchToStickScreenPhotomode::OnFrame() {
    if (!isVisible()) {
        return;
    }
    // The panel lies over that corner while it shows.
    _menu->SetActive(UIPause::isExists() && !UIPause::Instance()->photoUI());
    // OnFrame does not call the base's, whose last step would hide an idle widget without putting
    // it back.
    ReadTouches();
    TouchUpdate();
    // A widget that is let go rests at its place, with nothing pushed.
    for (size_t role = 0; role < _touchSticks.size(); ++role) {
        UITouchStickBase& widget = *_touchSticks[role];
        if (_actives.at(role)) {
            widget.SetActive(true);
            continue;
        }
        widget.SetStickValue({});
        widget.SetActive(false);
        widget.SetBeginPosition({_firstPosition.at(role).x, _firstPosition.at(role).y});
    }
}

void UITouchToStickScreenPhotomode::BeginTouch(int fingerId, Vector2 position) {
    // Read before the next line shows the controls, otherwise it would be false every time. A
    // touch of Eye on hidden controls thus only shows them, while one on visible controls hides
    // them.
    const bool reveals = !uiVisible();
    SetUiVisible(true);
    if (CheckPause(position)) {
        if (UIPause::isExists()) {
            UIPause::Instance()->TogglePause();
        }
        return;
    }
    const int button = CheckButton(position);
    if (button < 0) {
        const eTouchType half = HalfAt(position);
        AddTouch(fingerId, {half, position});
        if (const Ref<UITouchStickBase> widget = Widget(half)) {
            // The stick moves to the finger, to match the point from which the drag is measured.
            widget->SetBeginPosition(position);
        }
        return;
    }
    // Reset acts once, on landing; holding it does nothing more.
    if (button == ToInt(eButtons::Reset) && UIPhotoMode::isExists() && UIPhotoMode::Instance()->photoCamera()) {
        UIPhotoMode::Instance()->photoCamera()->Reset();
    } else if (button == ToInt(eButtons::Eye) && !reveals) {
        SetUiVisible(false);
    }
    buttonFinderId[button] = fingerId;
    _images[button]->SetColor(Color::white);
    AddTouch(fingerId, {KindOf(button), position});
}

// The lifted finger has been forgotten already; another that is still on its button keeps it held.
void UITouchToStickScreenPhotomode::EndTouch(const ScreenTouch& touch) {
    for (int button = 0; button < kButtonCount; ++button) {
        if (touch.touchType != KindOf(button)) {
            continue;
        }
        const auto isOnIt = [&](const auto& entry) { return entry.second.touchType == touch.touchType; };
        // With fingers 3 and 5 on Up, lifting 5 leaves Up to 3 and keeps it white. Lifting 3 as
        // well finds no other, so the id becomes -1 and the colour returns.
        if (const auto other = std::ranges::find_if(_touches, isOnIt); other != _touches.end()) {
            buttonFinderId[button] = other->first;
        } else {
            buttonFinderId[button] = -1;
            _images[button]->SetColor(_buttonDefault);
        }
    }
    UITouchToStickScreenBase::EndTouch(touch);
}

}  // namespace zentrox
