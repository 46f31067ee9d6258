/*
 * Trails a creature with a rig that turns only about the yaw read from a human player's input. The
 * start routine registers the camera, then waits for the target's input component and hands itself
 * to it; until then the rig follows without turning.
 */
#include "battle/cameras/manual_camera.h"

#include "creatures/body/creature_body.h"
#include "engine/render/camera.h"
#include "input/player/input_human_player.h"

namespace zentrox {

REGISTER_COMPONENT(ManualCamera);

Quaternion ManualCamera::realCameraRotation() const { return _camera->transform().rotation(); }

Vector3 ManualCamera::targetPosition() {
    // With no opponent to aim at, a point far along the view stands in for one.
    constexpr float kLookAhead = 100;
    return transform().position() + transform().forward() * kLookAhead;
}

Quaternion ManualCamera::GetMoveRotation(Vector3 normal) {
    return Quaternion::FromTo(transform().up(), normal) * transform().rotation();
}

float ManualCamera::armLength() { return _camera->transform().localPosition().magnitude(); }

Routine ManualCamera::OnStartRoutine() {
    angles = transform().localEulerAngles();
    co_await Register();

    // The input component may arrive later than the creature, so this looks again each frame and
    // gives up if the target goes away.
    while (_target && !_target->GetComponent<InputHumanPlayer>()) {
        co_await NextFrame{};
    }
    if (_target) {
        _inputHuman = _target->GetComponent<InputHumanPlayer>();
        _inputHuman->SetBattleCamera(this);
    }
}

void ManualCamera::OnLateFrame() {
    constexpr float kFollowRate = 10;  // per second
    constexpr float kTurnSpeed = 30;   // degrees per second
    constexpr float kDeadZone = 0.5f;
    if (!_target) {
        return;
    }

    // At 60 frames per second this closes about a sixth of the remaining gap per frame.
    transform().SetPosition(Lerp(transform().position(), _target->centerPos(), kFollowRate * Time::delta()));
    transform().SetLocalScale(_target->transform().localScale());

    const float turn = _inputHuman && !_inputHuman->suspendRot() ? _inputHuman->inputCamRotY() : 0;
    if (std::abs(turn) > kDeadZone) {
        angles.y += turn * kTurnSpeed * Time::kStepSeconds;
    }
    transform().SetLocalEulerAngles(angles);
}

}  // namespace zentrox
