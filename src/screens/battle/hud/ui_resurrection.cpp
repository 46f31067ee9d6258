/*
 * One ring serves two cases, chosen anew each late frame: the player reviving an ally, and the
 * player being revived. The first moves the ring over the ally and shows the button; the second
 * returns it to its starting place and shows the text instead. Nothing is updated until both the
 * camera and the body have been set.
 */
#include "screens/battle/hud/ui_resurrection.h"

#include "battle/cameras/battle_camera.h"
#include "creatures/body/creature_body.h"
#include "creatures/extras/resurrect_action.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "screens/battle/hud/hud_util.h"

namespace zentrox {

REGISTER_COMPONENT(UIResurrection);

void UIResurrection::ListFields(FieldList& fields) {
    fields.Add("_canvass", _canvass);
    fields.Add("_group", _group);
    fields.Add("_circle", _circle);
    fields.Add("_button", _button);
    fields.Add("_recovering", _recovering);
}

void UIResurrection::OnStart() {
    // Saved before `ShowReviving` can move the ring, as `ShowRecovery` puts it back here.
    defaultPos = transform().localPosition();
    ShowRecovery(0);
}

void UIResurrection::SetMyBody(const CreatureBody& body) { _resurrectAct = body.GetComponent<ResurrectAction>(); }

void UIResurrection::OnLateFrame() {
    if (!_camera || !_resurrectAct) {
        return;
    }
    // Reviving an ally takes precedence over the player's own recovery.
    if (const Ref<ResurrectAction> ally = _resurrectAct->resurrectingTarget()) {
        ShowReviving(*ally->body());
    } else {
        ShowRecovery(_resurrectAct->recovRatio());
    }
}

void UIResurrection::ShowReviving(const CreatureBody& ally) {
    const HudUtil::Spot spot = HudUtil::Project(ally.lookTarget()->position(), *_camera, *_canvass, true);
    // A negative depth means that the ally is behind the camera, where its projected point would
    // mislead, so the ring is hidden.
    if (spot.depth >= 0) {
        HudUtil::PlaceInside(transform(), spot.position, *_canvass);
        HudUtil::PopIn(*_group);
    } else {
        _group->SetOpacity(0);
    }
    _circle->SetFillAmount(_resurrectAct->resurrectingRatio());
    _recovering->SetEnabled(false);
    HudUtil::ShowButton(*_button, eBUTTONS::FaceDown, cameraIndex);
}

void UIResurrection::ShowRecovery(float ratio) {
    _circle->SetFillAmount(ratio);
    _recovering->SetEnabled(ratio > 0);
    // At zero the ring vanishes at once and keeps its place, so this also clears it after a
    // revival has ended.
    if (ratio <= 0) {
        _group->SetOpacity(0);
        return;
    }
    _button->SetEnabled(false);
    transform().SetLocalPosition(defaultPos);
    HudUtil::FadeIn(*_group);
}

}  // namespace zentrox
