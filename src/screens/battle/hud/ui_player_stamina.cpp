/*
 * This drives the stamina bar and the gadget badge of both arms. `Set` supplies the arm
 * controller, and from then on `OnFrame` reads each arm and refreshes its widgets, or hides them
 * along with the HUD. Each `Hand` remembers the gadget it last showed, so animations and sprites
 * change only when the gadget does. `SetShowsGadget` keeps the area that other markers avoid in
 * step with that memory.
 */
#include "screens/battle/hud/ui_player_stamina.h"

#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "framework/settings/configure.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget.h"
#include "menus/widgets/util_ui.h"
#include "screens/battle/hud/ui_ammo.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "screens/battle/hud/ui_gauge.h"

namespace zentrox {

REGISTER_COMPONENT(UIPlayerStamina);

void UIPlayerStamina::Hand::ListFields(FieldList& fields) {
    fields.Add("_staminaSlider", _staminaSlider);
    fields.Add("_staminaGauge", _staminaGauge);
    fields.Add("_equipment", _equipment);
    fields.Add("_icon", _icon);
    fields.Add("_energyGauge", _energyGauge);
    fields.Add("_ammo", _ammo);
}

void UIPlayerStamina::ListFields(FieldList& fields) {
    fields.Add("_gaugeColor", _gaugeColor);
    fields.Add("_hands", _hands);
}

void UIPlayerStamina::OnCreate() {
    // Canvas units that keep the gadgets clear of the fight on a narrow screen.
    constexpr float kRaiseAt4By3 = 192.3f;
    // The raise is added to the authored offset and grows with the aspect ratio helper: at 1 it is
    // the full 192.3 units, at 0.5 it is 96.15. `_edges` gets two rects for each hand, the left
    // hand's first.
    for (const Hand& widgets : _hands) {
        UiRect& place = UiRect::Of(widgets._equipment->object());
        place.SetOffset(place.offset() + Vector2{0, kRaiseAt4By3 * UtilUI::Aspect4_3Ratio()});
        // `ShowStamina` applies a least change of its own before it touches the slider.
        widgets._staminaSlider->SetDeltaThresould(0);
        _edges.push_back(widgets._staminaSlider->GetComponent<UiRect>());
        // The slider must have a child named "Arm", as the result of the search is dereferenced
        // directly.
        _edges.push_back(widgets._staminaSlider->transform().Find("Arm")->object().GetComponent<UiRect>());
    }
    // Taken before `ShowEnergy` can turn the gauge grey. The left hand's colour then serves both
    // hands.
    _enegyGaugeColor = _hands[0]._energyGauge->color();
}

// Here and in the ammo setters, `at` throws on a hand other than 0 or 1.
Ref<Transform> UIPlayerStamina::equipment(int hand) const { return _hands.at(hand)._equipment->transform(); }

void UIPlayerStamina::Set(const CreatureBody& creature) {
    _armController = creature.armController();
    // A creature without unit parameters leaves the bars at the scale they had.
    if (const std::optional<UnitParam>& growth = creature.paramH()->unitParam()) {
        for (const Hand& widgets : _hands) {
            // The root makes the bar grow more slowly than the endurance: 1.44 gives a bar 1.2
            // times as long, and 4 gives one twice as long.
            widgets._staminaSlider->transform().SetLocalScale({std::sqrt(growth->_endurance), 1, 1});
        }
    }
}

void UIPlayerStamina::SetAmmo(int hand, int count, bool reloading) {
    _hands.at(hand)._ammo->SetActiveCount(count, reloading);
}

void UIPlayerStamina::SetAmmoSprite(int hand, const Sprite& sprite) { _hands.at(hand)._ammo->SetAmmoSprite(sprite); }

void UIPlayerStamina::OnFrame() {
    const bool isShown = _armController && !Configure::hideHud();
    for (int hand = 0; hand < std::ssize(_hands); ++hand) {
        _hands[hand]._staminaSlider->object().SetActive(isShown);
        _hands[hand]._equipment->object().SetActive(isShown);
        if (isShown) {
            ShowStamina(hand);
            ShowGadget(hand, _armController->GetGadget(hand));
        } else {
            // Forgetting the gadget while hidden frees its area for the markers, and makes
            // `ShowGadget` play the entry again once the HUD is back.
            SetShowsGadget(_hands[hand], false);
        }
    }
}

void UIPlayerStamina::ShowStamina(int hand) {
    constexpr float kLeastChange = 0.005f;
    constexpr float kBusyBrightness = 0.7f;
    const Hand& widgets = _hands[hand];
    // Needs `_armController`, which `OnFrame` has checked.
    ArmSettings& arm = _armController->armSettings(hand);
    const float stamina = arm.armPhys()->stamina();

    // Compared with the gauge's own value and not with the last frame's, so a slow drain adds up
    // until it passes the limit. From 0.800, a stamina of 0.797 is passed over and 0.794 is shown.
    if (std::abs(widgets._staminaSlider->currentValue() - stamina) > kLeastChange) {
        widgets._staminaSlider->Set(stamina, arm.armPhys()->isStaminaDamaged());
    }
    const bool isBusy = arm.isPunching() || !arm.canPunch();
    // The gradient runs from rested to spent, hence the reversal: a stamina of 0.25 is read at
    // 0.75. The bar dims while the arm punches or cannot punch.
    widgets._staminaGauge->SetColor(_gaugeColor.Evaluate(1 - stamina) * (isBusy ? kBusyBrightness : 1));
}

void UIPlayerStamina::ShowGadget(int hand, Ref<Gadget> gadget) {
    Hand& widgets = _hands[hand];
    // True for a newly held gadget, for a swap, and for the same gadget after the HUD was hidden.
    if (gadget && (gadget != widgets.gadget || !widgets.showsGadget)) {
        widgets._equipment->Play("fadein", 0);
        widgets._icon->SetSprite(gadget->iconSprite());
        SetAmmoSprite(hand, GadgetDictionary::Instance()->GetGadgetInfo(gadget->gadgetType())->ammoSprite);
    } else if (!gadget && widgets.showsGadget) {
        // The icon is left alone, so the badge fades out with the gadget it had.
        widgets._equipment->Play("fadeout", 0);
    }
    // Stored only now, because the tests above need the previous gadget and flag.
    widgets.gadget = gadget;
    SetShowsGadget(widgets, static_cast<bool>(gadget));

    // The energy gauge is shown only above zero, which also hides it for an empty hand.
    widgets._energyGauge->object().SetActive(gadget && gadget->energy() > 0);
    if (gadget) {
        ShowEnergy(widgets, *gadget);
    }
    SetAmmo(hand, gadget ? gadget->ammmoCount() : 0, gadget && gadget->isReloading());
}

void UIPlayerStamina::SetShowsGadget(Hand& widgets, bool shows) {
    // Reports only a change, so each registration of the badge is matched by one release.
    if (std::exchange(widgets.showsGadget, shows) != shows) {
        // On a narrow screen it lies just below the corner where the markers of creatures far off gather.
        UIDamageOthers::KeepClearOf(widgets._equipment->GetComponent<UiRect>(), shows);
    }
}

void UIPlayerStamina::ShowEnergy(const Hand& widgets, const Gadget& gadget) const {
    widgets._energyGauge->SetColor(gadget.energyGaugeActive() ? _enegyGaugeColor : Color::grey);
    // The energy is used directly as the horizontal scale, so 0.4 leaves the bar at 40 percent of
    // its length.
    widgets._energyGauge->transform().SetLocalScale({gadget.energy(), 1, 1});
}

}  // namespace zentrox
