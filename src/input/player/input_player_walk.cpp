/*
 * Turns d-pad, stick and touch input into a walking direction in the creature's own frame.
 * `UpdateAutoWalk` watches d-pad presses and keeps `_autoDirection`, a walk that goes on after the
 * button is released; `moveLocalInput` puts a dash first, then the stick, then the pad, and falls
 * back on that automatic walk. `forceRatio` finally turns the result from the camera's frame into
 * the body's. `_dashDirection` remembers the last stick direction for a dash.
 */
#include "battle/cameras/battle_camera.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "input/ai/vosk_ai.h"
#include "input/control_manager.h"
#include "input/player/input_player.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

constexpr float kStickDeadZone = 0.1f;
constexpr float kLatchSeconds = 0.4f;  ///< a d-pad direction held this long becomes the automatic walk
// The largest share of the target's direction that is blended into a straight walk.
constexpr float kLeanToTarget = 0.25f;
constexpr int kWalkStick = 2;  ///< of the touch controls

// Ties together the three forms of one direction, so that a lookup by any of them yields the
// others.
struct Way {
    eDIRECTION bit;
    eBUTTONS button;
    Vector3 axis;
};

constexpr Way kUp{eDIRECTION::UP_MASK, eBUTTONS::DirecUp, Vector3::forward};
constexpr Way kRight{eDIRECTION::RIGHT_MASK, eBUTTONS::DirecRight, Vector3::right};
constexpr Way kDown{eDIRECTION::DOWN_MASK, eBUTTONS::DirecDown, Vector3::back};
constexpr Way kLeft{eDIRECTION::LEFT_MASK, eBUTTONS::DirecLeft, Vector3::left};
// Stands for no direction: its axis adds no movement, and its button is `eBUTTONS::Num`.
constexpr Way kNoWay{eDIRECTION::NONE, eBUTTONS::Num, Vector3::zero};

/// Orders in which one way is chosen out of several.
using Ways = std::array<Way, 4>;
// The order counts when several bits are set: up and right together give up here, but right with
// `kSidewaysFirst`. Loops that visit all four ways use this table too.
constexpr Ways kClockwise{kUp, kRight, kDown, kLeft};
constexpr Ways kAheadFirst{kUp, kDown, kRight, kLeft};
constexpr Ways kSidewaysFirst{kRight, kLeft, kUp, kDown};

Way FirstWay(eDIRECTION bits, const Ways& order) {
    const auto found = std::ranges::find_if(order, [bits](const Way& way) { return HasFlag(bits, way.bit); });
    return found == order.end() ? kNoWay : *found;
}

bool MayAutoWalk() { return !Tutorial::HasProhibitWalk(ePROHIBIT_WALK::AUTO); }

}  // namespace

// Reacts to changes of the held buttons, not to their state. The first press from rest starts the
// walk, and letting go does not end it, since an empty `held` is not acted on.
void InputPlayer::UpdateAutoWalk() {
    if (!MayAutoWalk()) {
        _autoDirection = eDIRECTION::NONE;
        return;
    }

    eDIRECTION held{};
    for (const Way& way : kClockwise) {
        zentrox::SetFlag(held, way.bit, IsHeld(way.button));
    }

    if (held != eDIRECTION::NONE && held != prevDirectionInput) {
        if (_autoDirection == eDIRECTION::NONE && prevDirectionInput == eDIRECTION::NONE) {
            _autoDirection = FirstWay(held, kClockwise).bit;
            if (Tutorial::isExists()) {
                Tutorial::Instance()->WalkInputAuto();
            }
        } else if (_bodyController->isWalking()) {
            RedirectAutoWalk(held);
        }
    }
    // Has to come last: the tests above and `RedirectAutoWalk` compare the new buttons with the
    // previous ones.
    prevDirectionInput = held;
}

void InputPlayer::RedirectAutoWalk(eDIRECTION held) {
    // Pressing the walk's own direction again after a release starts a dash.
    if (prevDirectionInput == eDIRECTION::NONE && held == _autoDirection) {
        _dash = true;
        ClearDashDirection();
    } else if (HasFlag(held, _autoDirection)) {
        // A larger value is taken as a button added, and just the new one counts: going from up to
        // up and right turns the walk right. Going from up and right back to right while walking
        // right keeps right.
        _autoDirection = prevDirectionInput < held ? held & ~prevDirectionInput : held;
    } else {
        // A press that leaves out the walk's direction, such as down while walking up, stops the
        // walk.
        _autoDirection = eDIRECTION::NONE;
    }
}

// The cache also keeps repeated reads from running the side effects of `moveLocalInput` again,
// such as adding to `_stickInputTime`. Without a camera the move is taken as already in the body's
// frame.
Vector3 InputPlayer::forceRatio() {
    return _forceRatioCache.Get([&] {
        const Vector3 move = moveLocalInput();
        return _camera ? _myBody->cachedInvRot() * (_camera->GetMoveRotation(_myBody->cachedUp()) * move) : move;
    });
}

// `isDash` and `GetJoyconMoveDirection` are virtual, so a derived input can decide both here. A
// stick move ends the automatic walk; if there is none, the d-pad gets its turn.
Vector3 InputPlayer::moveLocalInput() {
    if (ControlManager::IsEasyControl(_playerId) || UITouchToStick::IsActiveFor(_playerId)) {
        if (isDash()) {
            return _dashDirection;
        }
        if (Vector3 move; GetJoyconMoveDirection(move)) {
            _autoDirection = eDIRECTION::NONE;
            _joyconDir = move;
            // Before the walk has begun, the unit-length direction is used instead: a sideways
            // push of 0.3 counts as 1 until the body is walking.
            return _bodyController->isWalking() ? move : _dashDirection;
        }
    }
    _joyconDir = {};
    return DirectionPadMove();
}

// Straight directions can turn into the automatic walk, diagonals cannot, since they equal none of
// the axes. The timer measures how long the pad is held in whatever direction: 0.3 seconds of
// diagonal and then 0.2 of straight up are enough.
Vector3 InputPlayer::DirectionPadMove() {
    const Ref<ControlManager> controls = ControlManager::Instance();
    const Vector2 pad = controls ? controls->GetButtonDirection(_playerId) : Vector2::zero;
    const Vector3 move{pad.x, 0, pad.y};
    if (Tutorial::tutorialExec()) {
        Tutorial::Instance()->WalkInput(move);
    }

    if (move == Vector3::zero) {
        _stickInputTime = 0;
        // With the pad released, a latched walk carries on; without one this is zero.
        return autoLocalDirection();
    }

    _stickInputTime += Time::delta();
    const auto straight = std::ranges::find(kClockwise, move, &Way::axis);
    if (straight != kClockwise.end() && _stickInputTime > kLatchSeconds && MayAutoWalk()) {
        _autoDirection = straight->bit;
    }
    return move;
}

bool InputPlayer::GetJoyconMoveDirection(Vector3& direction) {
    const Ref<UITouchToStick> touch = UITouchToStick::ActiveFor(_playerId);
    const Vector2 stick = touch ? touch->GetStick(kWalkStick) : Stick(0);
    // Within the dead zone `_dashDirection` keeps its last value, so a dash can still follow the
    // stick's latest push.
    if (stick.magnitude() <= kStickDeadZone) {
        direction = {};
        if (_bodyController->isWalking()) {
            _joyConDirection = eBUTTONS::Num;
        }
        return false;
    }

    direction = {stick.x, 0, stick.y};
    // How much more the stick points ahead or back than sideways: (0.6, 0.8) gives 0.2 and so a
    // lean of 0.2 * 0.25 = 0.05 toward the target. Sideways and exact diagonals give 0 or less and
    // get no lean.
    const float straightness = std::abs(stick.y) - std::abs(stick.x);
    if (straightness <= 0) {
        _joyConDirection = stick.x > 0 ? eBUTTONS::DirecRight : eBUTTONS::DirecLeft;
    } else if (stick.y > 0) {
        _joyConDirection = eBUTTONS::DirecUp;
        // Touch input stays as the finger gave it; just the real stick is bent toward the target.
        direction = touch ? direction : GetForwardDirection(direction, straightness);
    } else {
        _joyConDirection = eBUTTONS::DirecDown;
        direction = touch ? direction : GetBackwardDirection(direction, straightness);
    }
    _dashDirection = direction.normalized();
    return true;
}

Vector3 InputPlayer::GetForwardDirection(Vector3 direction, float ratio) const {
    return Lerp(direction, m_VoskAi->GetForceRatioForward(true), ratio * kLeanToTarget);
}

Vector3 InputPlayer::GetBackwardDirection(Vector3 direction, float ratio) const {
    // Negated, so that walking back leads away along the same line to the target.
    return Lerp(direction, -m_VoskAi->GetForceRatioForward(false), ratio * kLeanToTarget);
}

// Passes a ratio of 1, so a walk ahead or back leans by the full quarter, while sideways ones
// follow the bare axis.
Vector3 InputPlayer::autoLocalDirection() const {
    const Way way = FirstWay(_autoDirection, kAheadFirst);
    if (way.bit == kUp.bit) {
        return GetForwardDirection(way.axis, 1);
    }
    return way.bit == kDown.bit ? GetBackwardDirection(way.axis, 1) : way.axis;
}

// Gives the intended direction without the lean toward the target. On a pad with no automatic walk
// this is zero, even while a button is held.
Vector3 InputPlayer::desiredLocalDirection() {
    if (_autoDirection == eDIRECTION::NONE && ControlManager::DeviceOf(_playerId) != eControlDevice::Pad) {
        return moveLocalInput();
    }
    return FirstWay(_autoDirection, kAheadFirst).axis;
}

eBUTTONS InputPlayer::hudDirectionButton() const {
    // A side walker shows the sideways button when several bits are set.
    return FirstWay(_autoDirection, sideWalker() ? kSidewaysFirst : kAheadFirst).button;
}

bool InputPlayer::isDash() { return !Tutorial::HasProhibitWalk(ePROHIBIT_WALK::DASH) && (_dash || wallChange()); }

bool InputPlayer::isJumping() {
    return HasFlag(prevDirectionInput, _autoDirection) ||
           (ControlManager::isExists() && ControlManager::Instance()->GetDash(_playerId));
}

void InputPlayer::GetDashDirection(Vector3& direction) {
    if (!HasFlag(prevDirectionInput, ~_prevDashDirectionInput)) {
        return;
    }
    _prevDashDirectionInput = prevDirectionInput;

    Vector3 sum;
    for (const Way& way : kClockwise) {
        sum += HasFlag(prevDirectionInput, way.bit) ? way.axis : Vector3::zero;
    }
    // Opposite buttons cancel out, and a diagonal such as (1, 0, 1) is cut to about (0.71, 0,
    // 0.71), as long as a straight one.
    direction = sum.normalized();
}

}  // namespace zentrox
