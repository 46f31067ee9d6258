#include "screens/battle/hud/ui_ingame_tips.h"

#include "creatures/body/creature_body.h"
#include "engine/ui/image.h"
#include "framework/settings/configure.h"
#include "screens/battle/hud/hud_util.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

REGISTER_COMPONENT(UIIngameTips);

void UIIngameTips::ListFields(FieldList& fields) {
    fields.Add("_sign", _sign);
    fields.Add("_image", _image);
}

void UIIngameTips::OnFrame() {
    const bool isReady = _creature && _creature->isHyperAvailable() && !Configure::hideHud();
    // A showing sign follows the device in use and the button's binding, which may change under it.
    if (isReady) {
        _state.SetAndNotify(eState::HyperReady);
    } else {
        _state.Set(eState::None);
    }
}

void UIIngameTips::Present(eState state) {
    _sign->SetActive(state == eState::HyperReady && !UITouchToStick::IsActiveFor(cameraIndex));
    if (_sign->activeSelf()) {
        HudUtil::ShowButton(*_image, eBUTTONS::Back, cameraIndex);
    }
}

}  // namespace zentrox
