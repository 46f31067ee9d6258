#include "touch/touch_helpers.h"

#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "gadgets/gadget.h"
#include "input/devices/vibration_manager.h"
#include "touch/cursor/ui_touch_cursor.h"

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
    return position + Vector3{view.x, view.y, 0};
}

Ref<Gadget> GadgetUnder(Vector2 position) {
    constexpr float kRayLength = 100;
    constexpr LayerMask kLooseThings = 1;
    const Ray ray = CameraManager::Instance()->GetCamera(0)->realCamera()->ScreenPointToRay(position);
    const RayHit hit = Physics::Raycast(ray.origin, ray.direction, kRayLength, kLooseThings);
    return hit.body ? hit.body->GetComponentInParent<Gadget>() : nullptr;
}

}  // namespace zentrox
