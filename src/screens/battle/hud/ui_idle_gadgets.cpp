/*
 * Each late frame, this lays pooled markers over the gadgets that pass `CanEquip(nullptr)` and
 * that the player cannot easily see. `MarkGadgets` projects each of them, takes a marker from the
 * pool for those it picks and hands it to `Place`, which shifts it clear of the other HUD areas.
 * The count that it returns sets how many markers stay active, so hiding the HUD comes down to a
 * count of zero.
 */
#include "screens/battle/hud/ui_idle_gadgets.h"

#include "battle/cameras/battle_camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "framework/settings/configure.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget.h"
#include "screens/battle/hud/hud_util.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "screens/battle/hud/ui_player_stamina.h"
#include "screens/battle/ui_player_hud.h"

namespace zentrox {

REGISTER_COMPONENT(UIIdleGadgetsElement);
REGISTER_COMPONENT(UIIdleGadgets);

void UIIdleGadgetsElement::ListFields(FieldList& fields) { fields.Add("_image", _image); }

void UIIdleGadgetsElement::SetGadgetType(eGadgetType type) {
    // `std::exchange` stores the new type and yields the old one, so the dictionary is asked only
    // when a reused marker changes its gadget type.
    if (std::exchange(_gadtype, type) != type) {
        _image->SetSprite(GadgetDictionary::Instance()->GetGadgetInfo(type)->iconSprite);
    }
}

void UIIdleGadgets::ListFields(FieldList& fields) {
    fields.Add("_canvass", _canvass);
    fields.Add("_element", _element);
}

std::vector<Ref<UiRect>> UIIdleGadgets::shownMarkers() const {
    std::vector<Ref<UiRect>> shown;
    for (const Ref<UIIdleGadgetsElement>& marker : _elements.elements()) {
        // The pool can hold more markers than are in use, so the inactive ones are skipped.
        if (marker->object().activeSelf()) {
            shown.push_back(marker->GetComponent<UiRect>());
        }
    }
    return shown;
}

void UIIdleGadgets::OnLateFrame() {
    // `MarkGadgets` dereferences the camera and the manager unchecked, and runs only when this
    // holds.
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
        // The second test picks gadgets nearer than the camera's arm is long. With an arm of 5,
        // one in view at depth 3 gets a marker and one at depth 7 does not.
        if (spot.isClamped || spot.depth < battleCamera->armLength()) {
            // Slots are handed out from 0 without gaps, which is why `used` can serve as the
            // active count.
            const Ref<UIIdleGadgetsElement> marker = _elements.Get(used++);
            marker->SetGadgetType(gadget->gadgetType());
            Place(marker->transform(), spot.position);
        }
    }
    return used;
}

// A marker held at the edge of the view lies where the touch controls and the HUD are; it moves along the edge, clear
// of what the markers over the creatures keep clear of.
void UIIdleGadgets::Place(Transform& marker, Vector3 position) const {
    HudUtil::PlaceInside(marker, position, *_canvass);
    // Read back after the first placing, since the clearance must be worked out from where the
    // marker really lies.
    position = marker.localPosition();
    Rect own = UiRect::Of(marker.object()).rect();
    // The rect counts from the marker itself; adding its position moves it into the parent's
    // space. A left edge of -20 on a marker at 300 becomes 280.
    own.x += position.x;
    own.y += position.y;
    const Rect room = UiRect::Of(_canvass->object()).rect();
    // Unlike the markers over the creatures, they also keep clear of the stamina bars, along which they would wait.
    const Ref<UIPlayerHud> hud = GetComponentInParent<UIPlayerHud>();
    const std::span<const Ref<UiRect>> edges = hud ? hud->stamina()->edges() : std::span<const Ref<UiRect>>{};
    const Vector2 clearance =
        UIDamageOthers::Clearance(own, UIDamageOthers::KeptAreas(*marker.parent(), *_canvass, edges), room);
    position += Vector3{clearance.x, clearance.y, 0};
    // The shift is placed through the same helper again, so the canvas bounds have the last word
    // over the clearance.
    HudUtil::PlaceInside(marker, position, *_canvass);
}

}  // namespace zentrox
