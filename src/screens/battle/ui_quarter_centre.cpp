#include "screens/battle/ui_quarter_centre.h"

#include "battle/cameras/camera_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "screens/battle/hud/ui_damage_others.h"

namespace zentrox {

REGISTER_COMPONENT(UIQuarterCentre);

void UIQuarterCentre::OnStart() {
    _rect = &UiRect::Of(object());
    _anchor = _rect->anchor();
    _pivot = _rect->pivot();
    _margin = _rect->margin();
    _offset = _rect->offset();
}

void UIQuarterCentre::OnLateFrame() {
    const Ref<CameraManager> cameras = CameraManager::InstanceIfExist();
    const bool isQuartered = cameras && cameras->isQuartered();
    if (!isQuartered) {
        KeepClear();
    }
    if (std::exchange(_isCentred, isQuartered) == isQuartered) {
        return;
    }
    _clearance = {};
    _rect->SetAnchor(isQuartered ? Anchor{} : _anchor);
    _rect->SetPivot(isQuartered ? Anchor{} : _pivot);
    _rect->SetMargin(isQuartered ? Insets{} : _margin);
    _rect->SetOffset(isQuartered ? Vector2{} : _offset + _clearance);
    transform().SetLocalScale(Vector3::one * (isQuartered ? _quarteredScale : 1));
}

// It is measured where its own offset would put it, so that a move made in one frame is not undone in the next.
void UIQuarterCentre::KeepClear() {
    const Ref<Canvas> canvas = GetComponentInParent<Canvas>();
    if (!canvas || _isCentred) {
        return;
    }
    Rect own = _rect->rect();
    own.x += transform().localPosition().x - _clearance.x;
    own.y += transform().localPosition().y - _clearance.y;
    const Transform& layer = *transform().parent();
    const Rect room = UiRect::Of(layer.object()).rect();
    const Vector2 clearance =
        UIDamageOthers::Clearance(own, UIDamageOthers::KeptAreas(layer, *canvas, {}, _rect.get()), room, true);
    if (clearance != _clearance) {
        _clearance = clearance;
        _rect->SetOffset(_offset + _clearance);
    }
}

}  // namespace zentrox
