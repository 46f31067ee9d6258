/*
 * Aims the object along its line to slot 0's rig after the frame's updates, and keeps its last
 * rotation while that slot is empty.
 */
#include "battle/cameras/billboard.h"

#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"

namespace zentrox {

REGISTER_COMPONENT(Billboard);

void Billboard::OnLateFrame() {
    if (const auto camera = CameraManager::isExists() ? CameraManager::Instance()->GetCamera(0) : nullptr) {
        transform().SetRotation(
            Quaternion::Look((camera->transform().position() - transform().position()) * _backface));
    }
}

}  // namespace zentrox
