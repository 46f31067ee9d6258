/*
 * Finds a gadget for each hand, guides the arm towards it and works the gadget button.
 * GetPickupTarget chooses the candidate, SetPickup starts a timed homing, StepHoming runs it down,
 * and CustomTargetPosition reports where to go. SetTrigger records the press on the gadget button,
 * and GetTrigger turns it into one answer per fixed step, using the aim that StepGun noted.
 * Several of these functions use _mainPlayer or _playerHud directly, so both must be set before
 * they are called.
 */
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "battle/stage/center_of_stage.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_text_key.h"
#include "framework/localization/text_localizer.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/gadget.h"
#include "input/input_base.h"
#include "menus/widgets/util_ui.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "screens/battle/hud/ui_pickup.h"
#include "screens/battle/hud/ui_player_stamina.h"
#include "screens/battle/ui_player_hud.h"
#include "touch/layouts/sign_layout.h"
#include "touch/screen_area.h"
#include "touch/touch_helpers.h"
#include "touch/ui_move_direction.h"
#include "touch/widgets/touch_stick.h"

namespace zentrox {
namespace {

constexpr float kSearchRange = 10;
constexpr float kHomingSeconds = 5;
constexpr float kPromptRadius = 200;  ///< reference units, as are the next two
constexpr float kTriggerRadius = 150;
constexpr float kArrowLength = 100;

}  // namespace

// In every frame, because the HUD slides in and the window may change its size.
void UITouchToStickScreenEasy1::FollowHud() {
    _moveStickPos = HudPosOnScreen(*_playerHud, _playerHud->direction()->transform().position());
    for (int right = 0; right < kArmCount; ++right) {
        const Vector3 place = HudPosOnScreen(*_playerHud, _playerHud->stamina()->equipment(right)->position());
        _gurdStickBasic[right]->transform().SetPosition(place);
        _arms[right]._gadgetButton->transform().SetPosition(place);
    }
}

// The result has three meanings: a gadget is the answer, a null reference means that this hand may
// take nothing, and nullopt tells the caller to search for itself. After nullopt the caller may
// rely on _mainPlayer and its arm controller being there.
std::optional<Ref<Gadget>> UITouchToStickScreenEasy1::PickupBeforeSearch(int right) const {
    if (gadgetOverride) {
        return gadgetOverride;
    }
    const Ref<ArmController> arms = _mainPlayer ? _mainPlayer->armController() : nullptr;
    if (!arms || arms->GetGadgetType(right) != eGadgetType::None) {
        return nullptr;
    }
    if (const Ref<AttackSensorScissor> claw = arms->GetAttackSensorScissor(right); claw && claw->pickupGadget) {
        return claw->pickupGadget;
    }
    return std::nullopt;
}

Ref<Gadget> UITouchToStickScreenEasy1::GetPickupTarget(int right) const {
    // This tests the optional and not the gadget inside it, so a null reference also ends the
    // search here, as for a hand that is already full.
    if (const std::optional<Ref<Gadget>> first = PickupBeforeSearch(right)) {
        return *first;
    }
    const Ref<ArmController> arms = _mainPlayer->armController();
    if (const Ref<Gadget> near = PuickupTarget(right, kSearchRange); near && arms->CanPickup(near, right)) {
        return near;
    }
    // While Pickup is lit, the gadget last shown on the button remains the target even when the
    // search no longer finds it.
    return GetButtonSign(right) == eSwipeSign::Pickup ? _arms[right].pickupHoming : nullptr;
}

Ref<Gadget> UITouchToStickScreenEasy1::PuickupTarget(int right, float range) const {
    const Vector3 claw = _mainPlayer->armController()->GetArmBodyPosWorld(right);
    const Ref<CenterOfStage> stage = CenterOfStage::InstanceIfExist();
    const Ref<IBattleCamera> camera = _mainPlayer->Input()->battleCamera();
    // Without a stage the position test is dropped; with one, a claw that is off it finds nothing.
    if (!camera || !BattleGadgetManager::isExists() || (stage && !stage->OnStage(claw, _mainPlayer->voskAi(), 1))) {
        return nullptr;
    }

    const auto level = [&](Vector3 axis) {
        return ProjectOnPlane(_mainPlayer->cachedRot() * axis, Vector3::up).normalized();
    };
    // The search looks diagonally outwards from the body, level with the ground. With forward as
    // (0, 0, 1) and right as (1, 0, 0), the right hand looks along about (0.71, 0, 0.71).
    const Vector3 way = (level(Vector3::forward) + level(right ? Vector3::right : Vector3::left)).normalized();
    const Ref<Gadget> found =
        BattleGadgetManager::Instance()->GetNearestDirectional(claw, way, range, *camera, *_canvas);
    // Only the one gadget found is tested against the stage. If it lies outside, the result is
    // null and no second nearest is tried.
    return found && stage && !stage->OnStage(found->centerPosition(), _mainPlayer->voskAi(), 0) ? nullptr : found;
}

void UITouchToStickScreenEasy1::SetPickup(int right, Ref<Gadget> gadget) {
    // A null gadget changes nothing, so a homing already under way keeps its target and its time.
    if (gadget) {
        _arms[right]._pickupTarget = gadget;
        _arms[right]._pickupTimer = kHomingSeconds;
        SetButtonActive(eSwipeSign::Pickup, right, true);
        SetPickupImage(gadget, right);
    }
}

// The gadget must not be null. It is also remembered as pickupHoming, the fallback of
// GetPickupTarget, so this does more than change the picture.
void UITouchToStickScreenEasy1::SetPickupImage(Ref<Gadget> gadget, int right) {
    Arm& arm = _arms[right];
    arm.pickupHoming = gadget;
    const Sprite icon = gadget->iconSprite();
    arm._pickupImage->SetSprite(icon);
    // A gadget without an icon hides the image, which would otherwise stay on with no sprite.
    arm._pickupImage->SetEnabled(static_cast<bool>(icon));
}

void UITouchToStickScreenEasy1::StepHoming(int right) {
    Arm& arm = _arms[right];
    // A timer at zero means that no homing runs, and the arrow and marker are left as they are.
    if (arm._pickupTimer <= 0) {
        return;
    }
    // Takes off one fixed step, so the timer keeps real time only if this runs once per step.
    arm._pickupTimer -= Time::kStepSeconds;

    const bool isLit = arm.currentSign == eSwipeSign::Pickup;
    // Homing stops when the sign goes out, the time is up, the target is gone or somebody has
    // equipped it. The same flag hides the arrow and the marker in the step that ends it.
    const bool goesOn = isLit && arm._pickupTimer > 0 && arm._pickupTarget && !arm._pickupTarget->isEquiped();
    arm._pickupDirections->object().SetActive(goesOn);
    if (arm._gadgetMarker) {
        arm._gadgetMarker->object().SetActive(goesOn);
    }
    if (goesOn) {
        PointAt(right, *arm._pickupTarget);
        return;
    }

    arm._pickupTarget = nullptr;
    arm._pickupTimer = 0;
    // If another sign was lit in the meantime it must stay lit, so only Pickup is put out.
    if (isLit) {
        SetButtonSign(eSwipeSign::None, right);
    }
}

void UITouchToStickScreenEasy1::PointAt(int right, const Gadget& gadget) const {
    const Arm& arm = _arms[right];
    const Vector3 viewport = _mainPlayer->Input()->battleCamera()->WorldToViewportPoint(gadget.centerPosition());
    Vector3 place;
    UtilUI::CalcLocalPos(viewport, *_canvas, true, place);
    arm._gadgetMarker->SetPosition(_canvas->transform().PointToWorld(place));

    // In the arrow's own units, which are mirrored on the right.
    const Vector3 way =
        (arm._gadgetMarker->position() - arm._pickupDirections->position()) / arm._pickupDirections->worldScale().x;
    // The arrow stops 100 units short of the marker: at a distance of 350, 250 are left and the
    // child is scaled to 2.5. Closer than 100, the length is held at 0 so that the scale cannot
    // turn negative.
    const float length = std::max(0.0f, way.magnitude() - kArrowLength);
    arm._pickupDirections->SetLocalEulerAngles({0, 0, std::atan2(way.y, way.x) * kRadToDeg});
    arm._pickupDirections->child(0).SetLocalScale({length / kArrowLength, 1, 1});
}

bool UITouchToStickScreenEasy1::CustomTargetPosition(Vector3& target) const {
    const auto& [left, right] = _arms;
    // Both timers start from the same value, so the one with more time left was started later: 4.2
    // s on the left beats 3.1 s on the right. On a tie the right is followed.
    const bool followsLeft = left._pickupTarget && (!right._pickupTarget || left._pickupTimer > right._pickupTimer);
    const Ref<Gadget> gadget = followsLeft ? left._pickupTarget : right._pickupTarget;
    // Without a gadget the result is false and target keeps the caller's value.
    if (gadget) {
        target = gadget->centerPosition();
    }
    return static_cast<bool>(gadget);
}

int UITouchToStickScreenEasy1::CheckPickup(Vector2 position) {
    const int right = PickupOfferTouched(_playerHud.get(), position, kPromptRadius);
    // A negative index means that no prompt was touched. Callers test the returned index to see
    // whether the touch was used up.
    if (right >= 0) {
        _arms[right].pickup = kRequestSteps;
    }
    return right;
}

void UITouchToStickScreenEasy1::UpdatePickup() const {
    for (int right = 0; right < kArmCount; ++right) {
        const UIPickup& prompt = *_playerHud->uiPickup()[right];
        SceneObject& button = *_arms[right]._pickupButton;
        button.SetActive(prompt.State() == UIPickup::eState::Pickup);
        button.transform().SetPosition(HudPosOnScreen(prompt, prompt.transform().position()));
    }
}

Vector3 UITouchToStickScreenEasy1::GetGadgetButtonPos(int right) const {
    return _arms.at(right)._gadgetButton->transform().position();
}

// Gives the arm whose button was hit, the left one first, or -1. A button whose image is disabled
// cannot be hit, and without a HUD there is nothing to test.
int UITouchToStickScreenEasy1::CheckTrigger(Vector2 position) const {
    for (int right = 0; _playerHud && right < kArmCount; ++right) {
        const Image& button = *_arms[right]._gadgetButton;
        if (button.enabled() && WorldPositionTochCheckCircle(position, button.transform().position(), kTriggerRadius)) {
            return right;
        }
    }
    return -1;
}

void UITouchToStickScreenEasy1::SetTrigger(int right, bool active) {
    Arm& arm = _arms[right];
    // The count restarts only when the trigger really changes, so setting the same state again
    // does not disturb the rhythm of GetTrigger.
    if (std::exchange(arm._trigger, active) != active) {
        arm._triggerCount = 0;
    }
    arm._gadgetButton->SetColor(ArmStick(right)->SetColor(active ? ArmColorState::Guarding : ArmColorState::Normal));
    arm._scissorImage->SetSprite(active ? _scissorCloseSprite : _scissorOpenSprite);
}

bool UITouchToStickScreenEasy1::GetTrigger(int right, bool& ret) {
    Arm& arm = _arms.at(right);
    // The answer is worked out once per fixed step and then repeated. Otherwise a second caller in
    // the same step would advance _triggerCount and get the opposite answer.
    if (!arm._triggers.isUpToDate(_fixedUpdateCount)) {
        // A gun that has the enemy in its sights is fired again and again.
        const bool rests = arm._trigger && arm._gunCastHit && ++arm._triggerCount % 2 == 1;
        // With an enemy in the sights, the count 1, 2, 3, 4 gives false, true, false, true, so the
        // trigger is released between shots. Without one the count stands still and a held trigger
        // stays true.
        arm._triggers.SetValue(arm._trigger && !rests, _fixedUpdateCount);
    }
    ret = arm._triggers.value();
    return ret;
}

void UITouchToStickScreenEasy1::StepGun(int right) {
    Arm& arm = _arms[right];
    const Ref<Gadget> gadget = _mainPlayer->armController()->GetGadget(right);
    arm._isGun = gadget && gadget->gadgetCategory() == eGadgetCategory::Gun;
    arm._gunCastHit = arm._isGun && gadget->HasFlag(eGadgetFlags::GunCastHit);
    // While the trigger is held, the colour chosen by SetTrigger must stay, so the aiming colour
    // is shown only at rest.
    if (!arm._trigger) {
        arm._gadgetButton->SetColor(arm._gunCastHit ? Color::green : UITouchStick::GetColor(ArmColorState::Normal));
    }
}

void UITouchToStickScreenEasy1::UpdateGadgetButton(int right) {
    bool isNeeded = false;
    // Both hands are asked, because a gadget held in one may have a trigger for the other arm.
    for (int holder = 0; holder < kArmCount; ++holder) {
        const Ref<Gadget> gadget = _mainPlayer->armController()->GetGadget(holder);
        isNeeded |= gadget && gadget->GetTriggerType(right) != eGadgetTriggerType::None;
    }

    Arm& arm = _arms[right];
    // The image, the cleared space and the label are touched only when the need changes, not on
    // every call.
    if (arm._gadgetButton->enabled() != isNeeded) {
        arm._gadgetButton->SetEnabled(isNeeded);
        arm._scissorImage->SetEnabled(isNeeded);
        // On a narrow screen it lies just below the enemies' portraits, where a marker pushed off them would go.
        UIDamageOthers::KeepClearOf(arm._gadgetButton->GetComponent<UiRect>(), isNeeded);
        arm._guardSign->SetText(
            Localization::Get(isNeeded ? LocalizedTextKey::TOUCH_TRIGGER : LocalizedTextKey::TOUCH_GUARD));
    }
    // Unlike the block above, this runs on every call, so while no held gadget has a trigger for
    // this arm the hold time is kept at zero.
    if (!isNeeded) {
        SetPurge(right, false);
    }
}

void UITouchToStickScreenEasy1::SetPurge(int right, bool active) {
    _arms[right]._purging = active;
    // Starting a purge leaves the time alone, so a repeated call with true does not restart the
    // hold.
    if (!active) {
        _arms[right]._purgStayTime = 0;
    }
}

}  // namespace zentrox
