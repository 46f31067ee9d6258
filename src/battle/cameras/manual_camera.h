/*
 * Answers the battle camera's questions from a rig that follows one creature: the rig's own
 * transform serves as the arm, and the camera below it gives the real view.
 */
#pragma once

#include "battle/cameras/battle_camera_base.h"

namespace zentrox {

class InputHumanPlayer;

/// A plain follow camera for debugging, which only the player turns.
class ManualCamera : public BattleCameraBase {
public:
    void Follow(Ref<CreatureBody> creature) { _target = creature; }

    // There is no lock-on, so callers have to cope with null here.
    Ref<CreatureBody> targetBody() override { return nullptr; }
    Ref<CreatureBody> myBody() const override { return _target; }
    Quaternion realCameraRotation() const override;
    Vector3 targetPosition() override;
    Quaternion GetMoveRotation(Vector3 normal) override;
    Quaternion armRotation() const override { return transform().rotation(); }
    Vector3 armPosition() const override { return transform().position(); }
    float baseYRot() const override { return angles.y; }
    void OnDamage(const Vector3& /*direction*/) override {}
    float armLength() override;

protected:
    Routine OnStartRoutine() override;
    void OnLateFrame() override;

private:
    Ref<CreatureBody> _target;
    Ref<InputHumanPlayer> _inputHuman;
    // The rig's local angles in degrees, read once at start. They overwrite the transform every
    // late frame while there is a target, so a turn made elsewhere does not last.
    Vector3 angles;
};

}  // namespace zentrox
