#pragma once

#include "gadgets/skills/skill_type.h"
#include "input/player/deed_log.h"
#include "input/player/input_player.h"
#include "touch/touch_types.h"

namespace zentrox {

class ISkill;
class UITouchToStick;

/// The input of every human player. It answers from the touch controls while they are the player's, and as an
/// `InputPlayer` otherwise. Two thumbs are busy with the arms, so the creature keeps its distance to the target by
/// itself, and a skill that is charging works the arms.
class InputPlayerTouch : public InputPlayer {
public:
    /// The enemy that the player has chosen by touch.
    Ref<CreatureBody> touchTarget() const;
    /// The skill chosen on the ring, during hyper mode.
    eSkills skillCharging() const;
    Ref<ISkill> chargingSkill() const;
    bool IsTouchCrawClose(int right) const;
    /// The way along the ground in which the finger drags a creature on its back.
    Vector3 riseupDirection() const;
    /// From the camera's frame into the creature's, flattened, and as long as before.
    Vector3 CameraToLocal(Vector3 vector) const;

    float manualInputRotY() override;

    Vector3 forceRatio() override;
    bool isDash() override;
    bool isJumping() override;
    void GetDashDirection(Vector3& direction) override;
    bool wallChange() override;

    void GetStruggleTorque(Vector3& torque) override;
    bool doResurrect() override;

    Vector3 ArmVelocityRatio(int right, Vector3& currentPosRatio, eGadgetType gadget, Vector3& centerOffset,
                             bool center) override;
    bool IsPunching(int right) override;
    bool ArmStreaching(int right) override;
    bool IsShoulderTrigger(int right) override;
    bool IsGuard(int right) override;
    bool IsCrawClose(int right) override;
    bool IsPickingUp(int right, eGadgetType gadType, Ref<AttackSensorScissor> scissor) override;
    bool Purge(int right) override;

    bool hyperMode() override;
    bool stayHyper() override;

protected:
    void OnStep() override;
    void OnFrame() override;
    bool GetJoyconMoveDirection(Vector3& direction) override;

private:
    /// Empty unless the touch controls are this player's.
    Ref<UITouchToStick> activeTouch() const;
    bool isAutoLayout() const;
    /// What a charging skill wants of a claw, if it has a wish.
    std::optional<bool> SkillTrigger(int right) const;

    void UpdateFightingRange(eDirection request);
    Vector3 AutoWalkForce(const UITouchToStick& touch);
    Vector3 AdjustedBySkill(Vector3 force) const;
    void SteerArm(Vector3& velocity, int right, const UITouchToStick& touch);
    bool KeepsArmOut(int right) const;

    std::array<bool, 2> _isTouchActive{};  ///< each claw was closing by itself in the last frame
    std::array<bool, 2> _streach{};        ///< each arm stays out after a punch
    std::array<TimeCache<bool>, 2> isGuard;
    float _fightingRange = 0;  ///< the distance to keep from the target; 0 until one is seen
    Ref<CreatureBody> _currentTarget;
    float _forceRatioAcc = 0;  ///< the automatic walk's strength, which builds up from 0 to 1
    DeedLog _deeds;            ///< while the touch controls are this player's
};

}  // namespace zentrox
