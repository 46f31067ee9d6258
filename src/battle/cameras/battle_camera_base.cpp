/*
 * Passes activity and projection on to the engine camera, and enters and leaves the camera
 * manager.
 */
#include "battle/cameras/battle_camera_base.h"

#include "battle/cameras/camera_manager.h"
#include "engine/render/camera.h"

namespace zentrox {

bool BattleCameraBase::isActive() const { return _camera && _camera->object().activeSelf(); }

void BattleCameraBase::SetActive(bool active) { _camera->object().SetActive(active); }

Vector3 BattleCameraBase::WorldToViewportPoint(Vector3 point) const { return _camera->WorldToViewportPoint(point); }

Routine BattleCameraBase::Register() {
    while (!CameraManager::isExists()) {
        // The manager may come up later than this camera, so look again each frame.
        co_await NextFrame{};
    }
    CameraManager::Instance()->AddBattleCamera(_screenIndex, this);
}

void BattleCameraBase::OnDisable() {
    // On teardown the manager may already be gone.
    if (CameraManager::isExists()) {
        CameraManager::Instance()->RemoveCamera(this);
    }
}

}  // namespace zentrox
