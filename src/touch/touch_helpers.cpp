/*
 * Finds the gadget, enemy or pick-up offer under a touch, and gives feedback for a hit. Touches
 * are in pixels: things in the world are found by a ray from the first camera, and HUD parts by
 * shifting their position by their canvas's view. PickupOfferTouched uses both ways.
 */
#include "touch/touch_helpers.h"

#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "framework/physics/layer_util.h"
#include "gadgets/gadget.h"
#include "input/devices/vibration_manager.h"
#include "screens/battle/hud/ui_pickup.h"
#include "screens/battle/ui_player_hud.h"
#include "touch/cursor/ui_touch_cursor.h"
#include "touch/screen_area.h"

namespace zentrox {

Ref<CreatureBody> TouchPlayer() {
    return BattleManager::isExists() ? BattleManager::Instance()->mainPlayer() : nullptr;
}

void AcknowledgeTouch(Vector2 position) {
    MobileVibrationMng::ShortVibration();
    if (UITouchCursor::isExists()) {
        UITouchCursor::Instance()->OnTouchHit(position);
    }
}

Vector3 HudPosOnScreen(const Component& hudPart, Vector3 position) {
    const Rect view = hudPart.GetComponentInParent<Canvas>()->view();
    // In a view that starts at x 960, a part at 200 lies at pixel 1160.
    return position + Vector3{view.x, view.y, 0};
}

Ref<Gadget> GadgetUnder(Vector2 position) {
    constexpr float kRayLength = 100;
    constexpr LayerMask kLooseThings = 1;
    // The camera manager, its first camera and that camera's realCamera must exist before the
    // call.
    const Ray ray = CameraManager::Instance()->GetCamera(0)->realCamera()->ScreenPointToRay(position);
    const RayHit hit = Physics::Raycast(ray.origin, ray.direction, kRayLength, kLooseThings);
    // The gadget is sought from the rigid body upwards, so a collider without a body yields
    // nothing.
    return hit.body ? hit.body->GetComponentInParent<Gadget>() : nullptr;
}

Ref<CreatureBody> EnemyUnder(Vector2 position) {
    constexpr float kRayLength = 100;
    const Ref<IBattleCamera> camera = CameraManager::isExists() ? CameraManager::Instance()->GetCamera(0) : nullptr;
    if (!camera || !camera->realCamera()) {
        return nullptr;
    }
    const Ray ray = camera->realCamera()->ScreenPointToRay(position);
    const RayHit hit = Physics::Raycast(ray.origin, ray.direction, kRayLength, LayerUtil::P1Mask);
    return hit ? hit.collider->GetComponentInParent<CreatureBody>() : nullptr;
}

int PickupOfferTouched(const UIPlayerHud* hud, Vector2 position, float promptRadius) {
    // Without a HUD the loop never runs and the result is -1. If more than one arm's offer is
    // touched, the lowest index wins.
    for (int right = 0; hud && right < ArmController::kArmCount; ++right) {
        const UIPickup& prompt = *hud->uiPickup()[right];
        // The state is tested first, so no ray is cast for an arm without an offer. GadgetUnder is
        // empty when it finds nothing, and the test of pickupGadget keeps that from matching an
        // empty offer.
        if (prompt.State() == UIPickup::eState::Pickup &&
            (WorldPositionTochCheckCircle(position, HudPosOnScreen(prompt, prompt.transform().position()),
                                          promptRadius) ||
             (prompt.pickupGadget() && GadgetUnder(position) == prompt.pickupGadget()))) {
            return right;
        }
    }
    return -1;
}

}  // namespace zentrox
