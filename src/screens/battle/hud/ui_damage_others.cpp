#include "screens/battle/hud/ui_damage_others.h"

#include "battle/cameras/battle_camera.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/animation/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/widgets/ui_configurations.h"
#include "screens/battle/hud/hud_util.h"
#include "screens/battle/hud/ui_gauge.h"
#include "screens/battle/hud/ui_hyper_gauge.h"
#include "screens/battle/hud/ui_victory_counter.h"

namespace zentrox {

REGISTER_COMPONENT(UIDamageOthers);

void UIDamageOthers::ListFields(FieldList& fields) {
    UIDamage::ListFields(fields);
    fields.Add("_canvass", _canvass);
    fields.Add("_targetBg", _targetBg);
    fields.Add("_staminaGauge", _staminaGauge);
    fields.Add("_staminaSlider", _staminaSlider);
}

void UIDamageOthers::OnStart() {
    for (const Ref<Image>& gauge : _staminaGauge) {
        gauge->SetColor(UIConfigurations::Instance()->GetStaminaGaugeColor(1));
    }
}

void UIDamageOthers::SetVisible(bool visible) {
    UIDamage::SetVisible(visible);
    if (!visible) {
        _downMark->SetActive(false);
        _targetBg->object().SetActive(false);
        _name->object().SetActive(false);
        for (const Ref<UIGauge>& gauge : _staminaSlider) {
            gauge->object().SetActive(false);
        }
    }
}

void UIDamageOthers::SetAlly(bool ally) {
    if (std::exchange(_isAlly, ally) != ally && ally) {
        ColorAsFriend();
        _victory->object().SetActive(false);
    }
}

void UIDamageOthers::OnFinished() {
    if (!_isAlly) {
        object().SetActive(false);
    }
}

void UIDamageOthers::OnLateFrame() {
    if (!_body) {
        SetVisible(false);
        object().SetActive(false);
        return;
    }
    if (!_body->isActiveAndEnabled() || _body->HasBodyFlag(CreatureBody::BodyFlags::HideDamage)) {
        SetVisible(false);
        return;
    }

    UIDamage::OnLateFrame();
    if (isVisible()) {
        ShowHighlight();
    }
    ShowStamina(0);
    ShowStamina(1);
    Place();
}

void UIDamageOthers::ShowHighlight() {
    activeTarget = activeOverride || (battleCamera && battleCamera->targetBody() == _body);
    _targetBg->object().SetActive(activeTarget);
    _victory->object().SetActive(activeTarget);
    _hyper->object().SetActive(activeTarget || _isAlly);
}

void UIDamageOthers::ShowStamina(int arm) {
    const Ref<ArmController> arms = _body->armController();
    const bool isShown = arms && _targetBg->object().activeSelf();
    _staminaSlider[arm]->object().SetActive(isShown);
    if (!isShown) {
        return;
    }
    const float stamina = arms->GetArmStamina(arm);
    if (_staminaSlider[arm]->Set(stamina, arms->GetArmPhysics(arm)->isStaminaDamaged())) {
        _staminaGauge[arm]->SetColor(UIConfigurations::Instance()->GetStaminaGaugeColor(stamina));
    }
}

void UIDamageOthers::Place() {
    if (battleCamera) {
        const Vector3 above =
            _body->centerPos() + Vector3::up * (_body->bodyRadius() * std::sqrt(_body->scaleSize()) / 2);
        HudUtil::PlaceInside(transform(), HudUtil::Project(above, *battleCamera, *_canvass, true).position, *_canvass);
    }
}

}  // namespace zentrox
