#pragma once

#include "creatures/arms/arm_controller.h"

namespace zentrox {

class InputHumanAi;
class PhysicsRotationSyncerSpine;
class Renderer;

/// Arms that end in antlers, each of which makes way while its arm carries something.
class ArmControllerDeer : public ArmController {
protected:
    void ListFields(FieldList& fields) override;
    void UpdateArmState(int index, bool& craw) override;

private:
    std::array<Ref<Renderer>, kArmCount> _antlers;
};

/// The arms of an upright fighter, which has palms and twists at the waist.
class ArmControllerWithAnimator : public ArmController {
protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;

    bool hasWaist() const { return _spine && _humanInput; }
    /// `share` of the full twist.
    Quaternion Twist(float share) const { return Quaternion::Euler(share * _waistAngle, 0, 0); }
    void ApplyWaist() const;
    /// Where a palm would point if nothing turned it.
    Quaternion RestRotation(int index) const;

    std::array<Ref<Transform>, kArmCount> _palms;
    Quaternion _waistRot;

private:
    Ref<PhysicsRotationSyncerSpine> _spine;
    float _waistAngle = 30;  ///< degrees
    Ref<InputHumanAi> _humanInput;
    std::array<Quaternion, kArmCount> _defaultPalmRot;
};

/// Guards with the left palm, and aims and swings a weapon with the right.
class ArmControllerWithAnimatorHuman : public ArmControllerWithAnimator {
protected:
    void OnStep() override;
    bool DoesResetToTargetBodyAfterPuch(int /*index*/) const override { return false; }

private:
    void TwistWaist();
    void TurnGuardPalm() const;
    void AimWeaponPalm();
    Vector3 AimClearOfGround(Vector3 aim) const;
    void SwingWeaponPalm() const;

    Quaternion _prevPalmRot;    ///< the right palm's last aimed pose
    Vector3 prevAimDirection;   ///< in the creature's frame
    Vector3 _prevArmDirection;  ///< the right arm's place in its box, from -1 to 1
};

/// Stands side on, and guards with whichever arm is not punching.
class ArmControllerWithAnimatorKarate : public ArmControllerWithAnimator {
protected:
    void ListFields(FieldList& fields) override;
    void OnStep() override;
    void UpdateGuardState(int index) override;

private:
    int kamateArm = 0;  ///< the leading arm
};

}  // namespace zentrox
