/*
 * Shows a creature's hyper charge as the fill of one image, read afresh in each late frame. The
 * image is switched off without a creature, without a hyper mode or while the HUD is hidden.
 */
#include "screens/battle/hud/ui_hyper_gauge.h"

#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "engine/ui/image.h"
#include "framework/settings/configure.h"

namespace zentrox {

REGISTER_COMPONENT(UIHyperGauge);

void UIHyperGauge::ListFields(FieldList& fields) {
    fields.Add("_image", _image);
    fields.Add("_thin", _thin);
    fields.Add("_hyper", _hyper);
}

// Kept because OnLateFrame may overwrite the image's own colour with grey.
void UIHyperGauge::OnStart() { _color = _image->color(); }

void UIHyperGauge::OnLateFrame() {
    constexpr float kUsefulCharge = 0.33f;
    const bool isEnabled = _cb && _cb->hasHyper() && !Configure::hideHud();
    _image->SetEnabled(isEnabled);
    if (!isEnabled) {
        return;
    }
    const float ratio = _cb->hyperMode()->hyperRatio();
    // A ratio of 0.2 is grey and 0.33 coloured, but a creature that is hyper keeps the colour at
    // any ratio.
    _image->SetColor(ratio >= kUsefulCharge || _cb->isHyper() ? _color : Color::grey);
    _image->SetSprite(_cb->isHyperReady() ? _hyper : _thin);
    _image->SetFillAmount(ratio);
}

}  // namespace zentrox
