/*
 * Turns a preview rig by itself, or by the sticks while the home screen exists with its menus
 * hidden. The choice is made anew each frame, and _manual tells Spin() that the player has had
 * control, so that it first puts back the rotation and field of view from before. The gadget
 * variant adds position and scale in the late frame.
 */
#include "battle/cameras/delta_rotate.h"

#include "engine/render/camera.h"
#include "gadgets/gadget.h"
#include "input/control_manager.h"
#include "menus/home/ui_home_root.h"

namespace zentrox {

REGISTER_COMPONENT(DeltaRotate);
REGISTER_COMPONENT(DeltaRotateGadgetCamera);

void DeltaRotate::OnFrame() {
    if (UIHomeRoot::isExists() && !UIHomeRoot::Instance()->isUiVisible()) {
        FollowSticks();
    } else {
        Spin();
    }
}

void DeltaRotate::Spin() {
    if (_manual) {
        _manual = false;
        transform().SetLocalRotation(_rotationCache);
        _camera->SetFieldOfView(_fov);
    }
    _rotationCache = (transform().localRotation() * Quaternion::Euler(_speed * Time::delta())).normalized();
    transform().SetLocalRotation(_rotationCache);
}

void DeltaRotate::FollowSticks() {
    constexpr float kSpeedFactor = 2;
    constexpr float kZoomSpeed = 4;  // degrees per second
    if (!_camera) {
        _camera = GetComponentInChildren<Camera>();
        _fov = _camera->fieldOfView();
    }
    _manual = true;

    ControlManager& controls = *ControlManager::Instance();
    // A full stick turns at twice the rig's own yaw speed: with _speed.y at 30, that is 60 degrees
    // per second.
    const Vector2 turn = controls.GetStick(0, 1) * (_speed.y * kSpeedFactor * Time::delta());
    transform().SetLocalEulerAngles(transform().localEulerAngles() + Vector3{turn.y, turn.x, 0});
    _camera->SetFieldOfView(_camera->fieldOfView() - controls.GetStick(0, 0).y * kZoomSpeed * Time::delta());
}

void DeltaRotateGadgetCamera::OnLateFrame() {
    if (_target) {
        transform().SetPosition(_target->viewerPosition());
        // The scale grows with the square root, so a range of 4 gives 1 and a range of 16 gives
        // only 2.
        transform().SetLocalScale(Vector3::one * (std::sqrt(_target->ViewerRange()) / 2));
    }
}

}  // namespace zentrox
