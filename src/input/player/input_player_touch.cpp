/*
 * Answers arm, claw, guard and hyper-mode queries from the touch controls while these belong to
 * the player, and falls back on `InputPlayer` otherwise. `activeTouch()` is that switch, so its
 * result has to be tested before use. For steering, punches, triggers and guard, a skill that
 * `chargingSkill()` finds is asked too, and its answer outranks the finger's. `OnFrame` keeps the
 * per-arm state that `KeepsArmOut` later reads to hold an arm extended.
 */
#include "input/player/input_player_touch.h"

#include "battle/tutorial/tutorial_basic.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/creature_body.h"
#include "gadgets/gadget.h"
#include "gadgets/skills/skill_interface.h"
#include "input/ai/vosk_ai.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

using eArmState = ArmController::eArmState;

// Leaves `z`, the outward part, alone, so steering can turn an arm without cutting short a punch
// that is under way.
void SetSteering(Vector3& velocity, Vector3 steering) { velocity = {steering.x, steering.y, velocity.z}; }

}  // namespace

REGISTER_COMPONENT(InputPlayerTouch);

Ref<UITouchToStick> InputPlayerTouch::activeTouch() const { return UITouchToStick::ActiveFor(playerId()); }

// False as well when the touch controls are not this player's, so callers that get true may use
// `activeTouch()` without another test.
bool InputPlayerTouch::isAutoLayout() const {
    return activeTouch() && UITouchToStick::battleScreenMode() != UITouchToStick::ScreenMode::Vosk;
}

Ref<CreatureBody> InputPlayerTouch::touchTarget() const { return activeTouch() ? activeTouch()->tapTarget() : nullptr; }

// Yields 0 while a `TutorialBasic` is frozen, whatever the player presses. Otherwise a touch yaw
// of 0 counts as no input and lets the buttons decide.
float InputPlayerTouch::manualInputRotY() {
    if (Tutorial::tutorialExec() && Tutorial::Instance().As<TutorialBasic>() && Tutorial::Instance()->isFreezed()) {
        return 0;
    }
    const int yaw = activeTouch() ? activeTouch()->cameraRotY() : 0;
    return yaw != 0 ? static_cast<float>(yaw) : InputPlayer::manualInputRotY();
}

eSkills InputPlayerTouch::skillCharging() const {
    return activeTouch() && _myBody->isHyper() ? activeTouch()->selectedSkill() : eSkills::None;
}

Ref<ISkill> InputPlayerTouch::chargingSkill() const {
    if (!m_VoskAi) {
        return nullptr;
    }
    // The body's current skill comes before the one selected on the ring, so it wins if both are
    // charging. `GetSkill` may yield nothing for a kind, hence the test before `isCharging()`.
    for (const eSkills kind : {_myBody->currentSkill(), skillCharging()}) {
        if (const Ref<ISkill> skill = m_VoskAi->GetSkill(kind); skill && skill->isCharging()) {
            return skill;
        }
    }
    return nullptr;
}

// The question changes with the body's state: outside hyper mode a tap on the skill control asks
// for it, while inside only `eSkills::HYPER` selected on the ring does. The buttons of
// `InputPlayer` can ask in either state.
bool InputPlayerTouch::hyperMode() {
    const Ref<UITouchToStick> touch = activeTouch();
    const bool isAsked = touch && (_myBody->isHyper() ? skillCharging() == eSkills::HYPER : touch->skillTaped());
    return isAsked || InputPlayer::hyperMode();
}

bool InputPlayerTouch::stayHyper() { return activeTouch() ? activeTouch()->skillStay() : InputPlayer::stayHyper(); }

// Decides for each arm whether it stays out. If a claw starts closing in the manual layout while
// its arm is in `AFTERPUNCH`, `_streach` becomes true; it stays true in later frames even once the
// arm is back in `Default`, and falls when the claw stops closing. A current punch sets it in
// either layout.
void InputPlayerTouch::OnFrame() {
    if (activeTouch() && _myBody) {
        _deeds.Watch(*_myBody);
    }
    for (int right = 0; right < ArmController::kArmCount; ++right) {
        const bool closes = IsTouchCrawClose(right);
        if (!closes) {
            _streach[right] = false;
        } else if (!_isTouchActive[right] && !isAutoLayout()) {
            // The arm state is sampled just in the frame where closing starts. Sampling it again
            // later would drop the arm as soon as the punch had ended.
            const eArmState state = _armController->GetArmState(right);
            _streach[right] = state == eArmState::PUNCHING || state == eArmState::AFTERPUNCH;
        }
        _streach[right] |= IsPunching(right);
        // Has to come after the test above, which compares this frame with the last one to find
        // the start of the closing.
        _isTouchActive[right] = closes;
    }
}

// Builds the velocity in layers: the base input, then touch steering, then the skill. A skill that
// has a wish replaces the whole vector and also skips the step that keeps the arm out.
Vector3 InputPlayerTouch::ArmVelocityRatio(int right, Vector3& currentPosRatio, eGadgetType gadget,
                                           Vector3& centerOffset, bool center) {
    Vector3 velocity = InputPlayer::ArmVelocityRatio(right, currentPosRatio, gadget, centerOffset, center);
    if (const Ref<UITouchToStick> touch = activeTouch()) {
        SteerArm(velocity, right, *touch);
    }

    const Ref<ISkill> skill = chargingSkill();
    if (Vector3 wanted; skill && skill->AiArmVerocityRatio(wanted, right, currentPosRatio)) {
        return wanted;
    }
    if (KeepsArmOut(right)) {
        // Mirrors a weak reach around one half: 0.2 becomes 0.8 and 0 becomes 1, while 0.7 stays.
        // The result is therefore at least 0.5.
        velocity.z = std::max(velocity.z, 1 - velocity.z);
    }
    return velocity;
}

// Each step overwrites the sideways and vertical steering of the one before, so the order is a
// ranking: homing on the target beats homing on a gadget, which beats the struggle of a creature
// that is being counted out.
void InputPlayerTouch::SteerArm(Vector3& velocity, int right, const UITouchToStick& touch) {
    if (const Vector3 shift = _myBody->isLoserCounting() ? struggleCenterOfMass() : Vector3::zero;
        shift != Vector3::zero) {
        // Pushes the arm down and to the side of the shift; flattening and normalizing keep just
        // its sideways direction, not its strength.
        SetSteering(velocity, {ProjectOnPlane(shift, Vector3::up).normalized().x, -1, 0});
    }
    if (const Ref<Gadget> wanted = touch.ArmPickupHoming(right)) {
        SetSteering(velocity, m_VoskAi->ArmVerocityRatioByHoming(right, wanted->centerPosition()));
    }

    const Ref<CreatureBody> target = currentTarget();
    const Ref<AttackSensorScissor> claw = _armController->GetAttackSensorScissor(right);
    // Once the claw has caught a body, homing on the target stops. An arm without such a sensor
    // counts as having caught nothing.
    const bool hasCaught = claw && claw->castHit == AttackSensorScissor::eScissorHit::Body;
    // The arm is stretching with no finger on its own control, so homing does not fight a finger
    // that is aiming.
    const bool reachesUnguided = touch.GetArmStreaching(right) && !touch.IsTouchActive(TouchOfArm(right));
    if (target && reachesUnguided && !hasCaught && isAutoLayout() && !Tutorial::tutorialExec()) {
        SetSteering(velocity, m_VoskAi->ArmVerocityRatioByHoming(right, target->centerPos()));
    }
}

// A gun arm at rest is held out just in the manual layout, whereas `_streach` counts in both.
// Neither holds unless `isAliveNormal()`.
bool InputPlayerTouch::KeepsArmOut(int right) const {
    const Ref<Gadget> gadget = GetGadget(right);
    const bool aimsGun = activeTouch() && !isAutoLayout() && gadget &&
                         gadget->gadgetCategory() == eGadgetCategory::Gun &&
                         _armController->GetArmState(right) == eArmState::Default;
    return _myBody->isAliveNormal() && (_streach[right] || aimsGun);
}

bool InputPlayerTouch::IsPunching(int right) {
    const Ref<ISkill> charging = chargingSkill();
    // Without a charging skill the current one is still asked, so a skill can work the arms after
    // its charge.
    const Ref<ISkill> skill = charging ? charging : m_VoskAi->GetSkill(_myBody->currentSkill());
    // The return value says whether the skill has an opinion and `punching` what it is. A skill
    // that answers with false therefore suppresses a punch that the player's input would have
    // started.
    if (bool punching = false; skill && skill->AiIsPunching(punching, right)) {
        return punching;
    }
    return InputPlayer::IsPunching(right);
}

bool InputPlayerTouch::ArmStreaching(int right) {
    return (activeTouch() && activeTouch()->GetArmStreaching(right)) || IsPunching(right);
}

// Keeps "no wish" apart from "wants the claw open": empty lets the caller go on to other inputs,
// while false is a final answer.
std::optional<bool> InputPlayerTouch::SkillTrigger(int right) const {
    const Ref<ISkill> skill = chargingSkill();
    bool trigger = false;
    return skill && skill->AiCrawTrigger(trigger, right) ? std::optional(trigger) : std::nullopt;
}

// The first source with an opinion decides: skill, then touch, then `InputPlayer`. A false from an
// earlier one is not overruled by a later one.
bool InputPlayerTouch::IsShoulderTrigger(int right) {
    if (const std::optional<bool> trigger = SkillTrigger(right)) {
        return *trigger;
    }
    if (bool trigger = false; activeTouch() && activeTouch()->GetTrigger(right, trigger)) {
        return trigger;
    }
    return InputPlayer::IsShoulderTrigger(right);
}

bool InputPlayerTouch::IsGuard(int right) {
    return isGuard.at(right).Get([&] {
        // Calls the base version by its qualified name, so that a trigger from `GetTrigger` does
        // not count as a guard.
        const bool guards = (activeTouch() && activeTouch()->GetGuard(right)) || InputPlayer::IsShoulderTrigger(right);
        // The skill's wish replaces `guards` even when it is false.
        return SkillTrigger(right).value_or(guards);
    });
}

bool InputPlayerTouch::IsTouchCrawClose(int right) const {
    return activeTouch() && activeTouch()->CrawCloseAuto(right);
}

// The touch controls' wish to close is not enough by itself: `ClawRatioPlayer` must agree or the
// sensor must be catching gadgets. Guarding closes the claw without that condition.
bool InputPlayerTouch::IsCrawClose(int right) {
    const Ref<AttackSensorScissor> claw = _armController->GetAttackSensorScissor(right);
    const bool bites =
        IsTouchCrawClose(right) && (m_VoskAi->ClawRatioPlayer(right) || (claw && claw->isCatchingGadgets()));
    return bites || IsGuard(right) || InputPlayer::IsCrawClose(right);
}

bool InputPlayerTouch::IsPickingUp(int right, eGadgetType gadType, Ref<AttackSensorScissor> scissor) {
    return (activeTouch() && activeTouch()->GetPickup(right)) || InputPlayer::IsPickingUp(right, gadType, scissor);
}

bool InputPlayerTouch::Purge(int right) {
    return (activeTouch() && activeTouch()->GetThrowing(right)) || InputPlayer::Purge(right);
}

}  // namespace zentrox
