/*
 * Answers questions about the view from the battle camera when one is set, and from the creature's
 * own transform otherwise.
 */
#include "input/input_base.h"

#include "battle/cameras/battle_camera.h"
#include "creatures/body/creature_body.h"
#include "engine/render/camera.h"

namespace zentrox {

REGISTER_COMPONENT(InputBase);

// An override must call this, or `_myBody` stays empty.
void InputBase::OnStart() { _myBody = GetComponent<CreatureBody>(); }

bool InputBase::isCameraActive() const {
    // A battle camera may have no real camera yet, which counts as inactive.
    const Ref<Camera> camera = _battleCamera ? _battleCamera->realCamera() : nullptr;
    return camera && camera->isActiveAndEnabled();
}

Vector3 InputBase::targetPosition() const {
    constexpr float kLookAhead = 10;
    return _battleCamera ? _battleCamera->targetPosition() : transform().PointToWorld(Vector3::forward * kLookAhead);
}

Vector3 InputBase::upVector() { return _battleCamera ? _battleCamera->armRotation() * Vector3::up : transform().up(); }

void InputBase::OnDamage(const Vector3& damage, eVibEvent /*vibEvent*/) {
    if (_battleCamera) {
        _battleCamera->OnDamage(damage);
    }
}

}  // namespace zentrox
