/*
 * Each late frame, `FindState` decides whether one claw has something to pick up, something to
 * grab or nothing, and the observable state passes that to `Present`. `Present` switches the
 * icons, the button and the notes, while `Place` moves a visible prompt over its target. Both the
 * decision and the placing read the claw's sensor through `_armCtrl`, which is empty until `Set`
 * has been called.
 */
#include "screens/battle/hud/ui_pickup.h"

#include "battle/cameras/battle_camera.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/creature_body.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "framework/settings/configure.h"
#include "gadgets/gadget.h"
#include "input/control_manager.h"
#include "screens/battle/hud/hud_util.h"
#include "screens/battle/hud/ui_hud_note.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

REGISTER_COMPONENT(UIPickup);

void UIPickup::ListFields(FieldList& fields) {
    fields.Add("_position", _position);
    fields.Add("_canvass", _canvass);
    fields.Add("_image", _image);
    fields.Add("_scissor", _scissor);
    fields.Add("_gadicon", _gadicon);
    fields.Add("_ratioCircleGroup", _ratioCircleGroup);
    fields.Add("_grabNote", _grabNote);
    fields.Add("_pickupNote", _pickupNote);
}

// The index is kept for the button lookups here and passed on to the notes, of which either may be
// absent.
void UIPickup::SetCameraIndex(int index) {
    cameraIndex = index;
    for (const Ref<UIHudNote>& note : {_grabNote, _pickupNote}) {
        if (note) {
            note->SetPlayer(index);
        }
    }
}

void UIPickup::OnStart() { _state.Subscribe(this, &UIPickup::Present); }

// The body must not be null, as its arm controller is read at once.
void UIPickup::Set(Ref<CreatureBody> body) {
    _tagetBody = body;
    _armCtrl = body->armController();
}

// Null before `Set` as well as when the sensor has found no gadget.
Ref<Gadget> UIPickup::pickupGadget() const {
    return _armCtrl ? _armCtrl->GetAttackSensorScissor(arm())->pickupGadget : nullptr;
}

void UIPickup::OnLateFrame() {
    // A showing prompt follows the device in use and the buttons' bindings, which may change under it.
    if (const eState state = FindState(); state != eState::Invisible) {
        _state.SetAndNotify(state);
    } else {
        _state.Set(state);
    }
    // Placing comes after the state is updated, so that it works with the target found in this
    // frame.
    if (State() != eState::Invisible) {
        Place();
        HudUtil::PopIn(*_ratioCircleGroup);
    }
}

UIPickup::eState UIPickup::FindState() const {
    // The first two tests guard the pointers used further down. An arm that already holds a gadget
    // gets no prompt of either kind.
    if (!_camera || !_armCtrl || _armCtrl->GetGadget(arm()) || Tutorial::IsProhibitedEquip() || Configure::hideHud()) {
        return eState::Invisible;
    }
    // Tested before the grab, so a claw that could do both offers the pickup.
    if (pickupGadget() && _armCtrl->CanPickup(pickupGadget(), arm())) {
        return eState::Pickup;
    }
    const AttackSensorScissor& claw = *_armCtrl->GetAttackSensorScissor(arm());
    // A grab needs a body under the claw, no attack under way, a player's body that is not barred
    // from it, and an arm whose gadget type is `None`.
    const bool canGrab = claw.castHit == AttackSensorScissor::eScissorHit::Body && !claw.attacking() &&
                         !_tagetBody->HasBodyFlag(CreatureBody::BodyFlags::ProhibitScissor) &&
                         _armCtrl->GetGadgetType(arm()) == eGadgetType::None;
    return canGrab ? eState::Scissor : eState::Invisible;
}

// Call it only while a prompt is visible: what is not `Scissor` is taken for `Pickup`, and the
// gadget is then dereferenced without a check.
void UIPickup::Place() {
    const AttackSensorScissor& claw = *_armCtrl->GetAttackSensorScissor(arm());
    if (State() == eState::Scissor) {
        // The grab prompt sits right at the claw's projected point, whereas the pickup prompt
        // below goes through `PlaceInside`.
        transform().SetLocalPosition(HudUtil::Project(claw.scissorPosition(), *_camera, *_canvass, false).position);
        return;
    }
    const Gadget& gadget = *pickupGadget();
    _gadicon->SetSprite(gadget.iconSprite());
    const Vector3 spot = HudUtil::Project(gadget.GetHudPosition(arm()), *_camera, *_canvass, true).position;
    HudUtil::PlaceInside(transform(), spot, *_canvass);
}

void UIPickup::Present(eState state) {
    _scissor->SetEnabled(state == eState::Scissor);
    _gadicon->SetEnabled(state == eState::Pickup);
    const bool isTouch = UITouchToStick::IsActiveFor(cameraIndex);
    if (state == eState::Invisible) {
        _ratioCircleGroup->SetOpacity(0);
    } else if (isTouch) {
        // Touch play drops only the button; the scissor or gadget icon set above stays.
        _image->SetEnabled(false);
    } else {
        // With the easy controls, picking up has a face button of its own. Grabbing uses the arm's
        // shoulder button under either scheme.
        const bool hasOwnKey = state == eState::Pickup && ControlManager::IsEasyControl(cameraIndex);
        const eBUTTONS button = hasOwnKey ? FaceButtonOf(arm()) : ShoulderOf(arm());
        HudUtil::ShowButton(*_image, button, cameraIndex);
        for (const Ref<UIHudNote>& note : {_grabNote, _pickupNote}) {
            if (note) {
                // The notes get the same button as the image, so the two cannot name different
                // ones.
                note->SetButton(button);
            }
        }
    }
    // The touch controls have signs of their own.
    if (_grabNote) {
        _grabNote->object().SetActive(state == eState::Scissor && !isTouch);
    }
    if (_pickupNote) {
        _pickupNote->object().SetActive(state == eState::Pickup && !isTouch);
    }
}

}  // namespace zentrox
