/*
 * Turns sticks, mouse and touch into arm movement. `ReadStick` picks the source, and `GetStick`
 * keeps its answer for the frame and derives the velocity from it. `GetArmInput` then either
 * passes the stick on as a direction or, through `GetArmMove` and `GetArmTarget`, steers towards
 * the place it names. Touch controls that are active for a player replace the pad's sticks and the
 * mouse.
 */
#include "battle/battle_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/creature_body.h"
#include "engine/input/controllers/controllers.h"
#include "input/control_manager.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

constexpr int kMouseStick = 1;
constexpr float kSameStickSquared = 1e-10f;
constexpr float kFullPush = 0.9f;  ///< from here on a stick is a direction, and drives the arm past its reach

/// From -1, 0 and 1 to 0, the shifted middle and 1.
float PlaceOnAxis(float stick, float center) {
    // Each side gets its own slope, so both ends stay reachable when the middle shifts. With a
    // center of 0.2, -0.5 gives 0.3, 0 gives 0.6 and 0.5 gives 0.8.
    const float travel = stick >= 0 ? 1 - center : 1 + center;
    return (1 + center + stick * travel) / 2;
}

bool HasMainPlayerCaughtBody(int right) {
    const Ref<CreatureBody> body = BattleManager::isExists() ? BattleManager::Instance()->mainPlayer() : nullptr;
    if (!body || !body->isAliveNormal()) {
        return false;
    }
    const Ref<AttackSensorScissor> claw = body->armController()->GetAttackSensorScissor(right);
    return claw && claw->castHit == AttackSensorScissor::eScissorHit::Body;
}

}  // namespace

Vector2 ControlManager::ReadStick(int index, int stick) const {
    if (UITouchToStick::IsActiveFor(index)) {
        return UITouchToStick::Instance()->GetStick(stick);
    }
    const Vector2 value = Controllers::Player(index).Axis2D(2 * stick, 2 * stick + 1);
    return index == 0 && stick == kMouseStick ? ClampMagnitude(value + _mouseStick.value(), 1) : value;
}

Vector2 ControlManager::GetStick(int index, int stick) {
    StickState& state = stickInputs.at(index).at(stick);
    const int frame = Time::frameCount();
    if (std::exchange(state.prevGetFrame, frame) == frame) {
        return state.value;
    }

    const Vector2 value = ReadStick(index, stick);
    // The new value is not stored in this case, so a slow drift adds up against the old one until
    // it counts as a change.
    if ((value - state.value).sqrMagnitude() < kSameStickSquared) {
        state.velocity = {};
    } else {
        // The change is spread over the frames since the last one: from 0.2 to 0.5 after 3 frames
        // is 0.1 for each step. The minimum of 1 avoids a division by zero in frame 0.
        const int frames = std::max(1, frame - std::exchange(state.prevGetFrameInputed, frame));
        state.velocity = (value - state.value) / (Time::kStepSeconds * static_cast<float>(frames));
        state.value = value;
    }
    return state.value;
}

Vector2 ControlManager::GetStickVelocity(int index, int stick) const {
    if (UITouchToStick::IsActiveFor(index)) {
        return UITouchToStick::Instance()->GetStickVelocity(stick);
    }
    return stickInputs.at(index).at(stick).velocity;
}

Vector3 ControlManager::GetArmInput(int index, int right, Vector3 currentPosRatio, Vector3 centerOfs, bool center) {
    const Ref<UITouchToStick> touch = UITouchToStick::ActiveFor(index);
    const bool easy = IsEasyControl(index);

    Vector2 stick = touch ? touch->GetStick(right) : GetStick(index, easy ? kMouseStick : right);
    // The mouse moves both arms, so the one that has to cross over lags and leaves the other room.
    if (const bool crosses = right ? stick.x < 0 : stick.x > 0; easy && crosses) {
        stick.x *= std::abs(stick.x);
    }

    Vector3 move{stick.x, stick.y, -1};
    // The length is taken after the lag, so a sideways mouse push of 0.94 is 0.8836 for the
    // crossing arm and still names a place.
    if (center && stick.magnitude() < kFullPush) {
        GetArmMove(move, right, stick, currentPosRatio, centerOfs);
    }

    if (GetButtonBool(index, TriggerOf(right)) || (touch && touch->GetArmStreaching(right))) {
        move.z = 1;
    } else if (touch && touch->CrawCloseAuto(right) && HasMainPlayerCaughtBody(right)) {
        // The arm neither stretches nor draws back while its claw has a body; the trigger, tested
        // first, still wins.
        move.z = 0;
    }
    return move;
}

Vector3 ControlManager::GetArmTarget(Vector3 move, int right, Vector3 centerOfs) {
    // The offset is given for the left arm and mirrored for the right: with an x of 0.2 they rest
    // at 0.6 and 0.4.
    return {PlaceOnAxis(move.x, right ? -centerOfs.x : centerOfs.x), PlaceOnAxis(move.y, centerOfs.y), 0};
}

void ControlManager::GetArmMove(Vector3& move, int right, Vector2 stick, Vector3 currentPosRatio, Vector3 centerOfs) {
    const Vector3 way = GetArmTarget(move, right, centerOfs) - currentPosRatio;
    // The gain grows with the push, from 1.5 in the middle. At a stick length of 0.5 it is 2, so
    // an arm 0.3 short of its place moves at 0.6 and slows as it arrives.
    const float gain = 2 * stick.sqrMagnitude() + 1.5f;
    move.x = Clamp(way.x * gain, -1, 1);
    move.y = Clamp(way.y * gain, -1, 1);
}

void ControlManager::GetStruggleArmInput(int playerId, Vector3& armL, Vector3& armR, bool isPunchingL, bool isPunchingR,
                                         float playerStruggleMax) {
    const auto flail = [&](int right, bool isPunching) {
        const Vector2 stick = GetStick(playerId, right);
        return Vector3{stick.x, stick.y, isPunching || GetButtonBool(playerId, TriggerOf(right)) ? 1.0f : 0.0f};
    };
    armL = flail(0, isPunchingL);
    armR = flail(1, isPunchingR);

    if (const Ref<UITouchToStick> touch = UITouchToStick::ActiveFor(playerId)) {
        touch->GetStruggleArmInput(armL, armR);
    }
    // Comes last so that the touch controls are limited too. The length includes z, so a punch
    // shrinks as well: at a limit of 1, y 1 and z 1 become about 0.71 each.
    if (playerStruggleMax != kMaxFloat) {
        armL = ClampMagnitude(armL, playerStruggleMax);
        armR = ClampMagnitude(armR, playerStruggleMax);
    }
}

bool ControlManager::GetAccelerationPunching(int index, int right) {
    return UITouchToStick::IsActiveFor(index) && UITouchToStick::Instance()->GetPunching(right);
}

}  // namespace zentrox
