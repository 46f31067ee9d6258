/*
 * Switches a sign between its own layout and a plain centred one as the views become quarters or
 * stop being so. OnStart saves the layout, and OnLateFrame rewrites the rect only when that state
 * changes, apart from the sideways clearance that KeepClear maintains.
 */
#include "screens/battle/ui_quarter_centre.h"

#include "battle/cameras/camera_manager.h"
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
        // In the first frame after the quarters end, _isCentred is still true, so this call does
        // nothing until the saved layout is back in place below.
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

void UIQuarterCentre::KeepClear() {
    if (_isCentred) {
        return;
    }
    UIDamageOthers::MoveClearOfTheOthers(*_rect, _offset, _clearance, true);
}

}  // namespace zentrox
