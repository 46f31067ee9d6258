/*
 * Small components, independent of each other, that size, hide or colour parts of a canvas and
 * forward clicks. The two hiding ones work through opacity, one when it is enabled or disabled,
 * the other by polling each frame. The click forwarding shares one static flag among all its
 * instances.
 */
#include "menus/widgets/canvas_helpers.h"

#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_group.h"
#include "framework/sound/sound_manager.h"
#include "menus/widgets/ui_configurations.h"
#include "touch/cursor/ui_touch_cursor.h"

namespace zentrox {

REGISTER_COMPONENT(CanvasAspect);
REGISTER_COMPONENT(HideCanvasGroup);
REGISTER_COMPONENT(HideCanvasGroupMulti);
REGISTER_COMPONENT(OnPointerEffect);
REGISTER_COMPONENT(SetUIColor);

void CanvasAspect::ListFields(FieldList& fields) { fields.Add("_rect", _rect); }

void CanvasAspect::OnCreate() {
    // Cross-multiplied, so that exactly 16:9 counts as equal: 1920x1080 gives 17280 on both sides
    // and is left alone, while 1024x768 gives 12288 against 9216 and fills the parent.
    if (Screen::height() * 16 > Screen::width() * 9) {
        _rect->FillParent();
    }
}

void HideCanvasGroup::ListFields(FieldList& fields) { fields.Add("_backCanvas", _backCanvas); }

void HideCanvasGroup::SetOpacity(float opacity) {
    if (_backCanvas) {
        _backCanvas->SetOpacity(opacity);
    }
}

void HideCanvasGroupMulti::ListFields(FieldList& fields) {
    fields.Add("_backCanvas", _backCanvas);
    fields.Add("_frontObjects", _frontObjects);
}

void HideCanvasGroupMulti::OnFrame() {
    const auto isShown = [](const Ref<SceneObject>& front) { return front && front->activeInHierarchy(); };
    // Null entries count as not shown, and with an empty list the groups stay visible.
    const bool visible = std::ranges::none_of(_frontObjects, isShown);
    // Opacity is written only when the result flips, so a value set elsewhere in between is not
    // overwritten each frame.
    if (std::exchange(_visible, visible) == visible) {
        return;
    }
    for (const Ref<UiGroup>& group : _backCanvas) {
        if (group) {
            group->SetOpacity(visible ? 1 : 0);
        }
    }
}

void OnPointerEffect::OnPointerDown(const PointerEvent& event) {
    if (UITouchCursor::isExists()) {
        UITouchCursor::Instance()->OnTouchHit(event);
    }
}

void OnPointerEffect::OnPointerClick(const PointerEvent& event) {
    // A click sent on below can land in this method again, on another instance, before the first
    // call has returned. The shared flag ends that inner call at once, so effect and sound come
    // once per click.
    if (std::exchange(_isPassingOn, true)) {
        return;
    }
    OnPointerDown(event);
    SoundManager::PointerDicide();
    for (const Ref<SceneObject>& beneath : UiEvents::ObjectsAt(event.position)) {
        if (beneath && beneath != event.target) {
            UiEvents::SendClick(*beneath, event);
        }
    }
    _isPassingOn = false;
}

void SetUIColor::ListFields(FieldList& fields) { fields.Add("_image", _image); }

void SetUIColor::OnStart() {
    for (const Ref<Image>& image : _image) {
        image->SetColor(UIConfigurations::Instance()->_backGroundColor);
    }
}

}  // namespace zentrox
