#include "screens/battle/hud/ui_idle_gadgets.h"

#include "battle/cameras/battle_camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/settings/configure.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget.h"
#include "screens/battle/hud/hud_util.h"

namespace zentrox {

REGISTER_COMPONENT(UIIdleGadgetsElement);
REGISTER_COMPONENT(UIIdleGadgets);

void UIIdleGadgetsElement::ListFields(FieldList& fields) { fields.Add("_image", _image); }

void UIIdleGadgetsElement::SetGadgetType(eGadgetType type) {
    if (std::exchange(_gadtype, type) != type) {
        _image->SetSprite(GadgetDictionary::Instance()->GetGadgetInfo(type)->iconSprite);
    }
}

void UIIdleGadgets::ListFields(FieldList& fields) {
    fields.Add("_canvass", _canvass);
    fields.Add("_element", _element);
}

void UIIdleGadgets::OnLateFrame() {
    const bool isShown = battleCamera && BattleGadgetManager::isExists() && !Configure::hideHud();
    _elements.SetActiveCount(isShown ? MarkGadgets() : 0);
}

int UIIdleGadgets::MarkGadgets() {
    int used = 0;
    for (const Ref<Gadget>& gadget : BattleGadgetManager::Instance()->allGadgets()) {
        if (!gadget || !gadget->CanEquip(nullptr)) {
            continue;
        }
        const HudUtil::Spot spot = HudUtil::Project(gadget->position(), *battleCamera, *_canvass, true);
        if (spot.isClamped || spot.depth < battleCamera->armLength()) {
            const Ref<UIIdleGadgetsElement> marker = _elements.Get(used++);
            marker->SetGadgetType(gadget->gadgetType());
            HudUtil::PlaceInside(marker->transform(), spot.position, *_canvass);
        }
    }
    return used;
}

}  // namespace zentrox
