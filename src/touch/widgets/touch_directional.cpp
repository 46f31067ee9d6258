/*
 * Turns touches on a walk pad into a direction and a walk state, and keeps both in step with the
 * player's creature. The caller reports a finger with `SetActive`, then its position with
 * `SetBeginPosition`; the first position on a button counts as the press, and later ones only tell
 * whether a dash is still held. `OnFrame` then compares the state with what the creature really
 * does, using the time counted in `OnStep`. The pad in a row changes only how a finger is matched
 * to a button and which direction it starts with.
 */
#include "touch/widgets/touch_directional.h"

#include "battle/battle_manager.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/body/creature_body.h"
#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "input/input_base.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "touch/screen_area.h"
#include "touch/touch_helpers.h"

namespace zentrox {
namespace {

using ButtonState = DirectionButton::ButtonState;

constexpr float kRoundPadRadius = 220;  ///< reference units
constexpr float kButtonRadius = 75;
// Limits the wait for the creature to begin a dash, and also how long a begun dash is remembered
// once the finger is off the pad.
constexpr float kDashPatienceSeconds = 2;
constexpr float kWallSignFadeSeconds = 0.5f;

bool MayWalk() { return !Tutorial::HasProhibitWalk(ePROHIBIT_WALK::AUTO); }

}  // namespace

REGISTER_COMPONENT(UITouchDirectional);
REGISTER_COMPONENT(UITouchDirectionalHorizontal);

void DirectionButton::SetState(ButtonState state) {
    constexpr std::array kAnimations{"loop", "selected", "active", "deactivate", "stay"};
    // Starts the animation only on a change, so setting the same state in every frame does not
    // restart it.
    if (std::exchange(_state, state) != state) {
        _anim->Play(kAnimations.at(ToInt(state)));
    }
}

// Plays "stop" even if the state was `Normal` already. Since the state is now `Normal`, a later
// `SetState(Normal)` does not start "loop" over it.
void DirectionButton::Stop() {
    _state = ButtonState::Normal;
    _anim->Play("stop");
}

void UITouchDirectional::ListFields(FieldList& fields) {
    fields.Add("_directionals", _directionals);
    fields.Add("_jump", _jump);
    fields.Add("_jumpCanvas", _jumpCanvas);
    fields.Add("_wallChangeImage", _wallChangeImage);
}

void UITouchDirectional::OnCreate() {
    for (const Ref<Animator>& anim : _directionals) {
        directionButtons.emplace_back(anim);
        // The markers of the HUD keep clear of the buttons while they show.
        UIDamageOthers::KeepClearOf(anim->GetComponent<UiRect>(), true);
    }
    directionButtons.front().SetState(ButtonState::Selected);
}

bool UITouchDirectional::TouchCheck(Vector2 pos) const {
    return MayWalk() && WorldPositionTochCheckCircle(pos, transform().position(), kRoundPadRadius);
}

// The longer offset decides: (30, -80) is down and (-90, 20) is left. A tie goes to the vertical,
// so (50, 50) is up. This version always finds one of the four ways and never the middle.
std::optional<eDirection> UITouchDirectional::GetDirection(Vector2 pos) const {
    const Vector2 offset = pos - ScreenArea::WorldPosToScreenPos(transform().position());
    if (std::abs(offset.x) > std::abs(offset.y)) {
        return offset.x >= 0 ? eDirection::RIGHT : eDirection::LEFT;
    }
    return offset.y >= 0 ? eDirection::UP : eDirection::DOWN;
}

Vector2 UITouchDirectional::direction() const {
    constexpr std::array<Vector2, kButtonCount> kWays{{{0, 0}, {0, 1}, {1, 0}, {-1, 0}, {0, -1}}};
    return ToInt(_currentDirection) < kButtonCount ? kWays[ToInt(_currentDirection)] : Vector2::zero;
}

// A short tap is enough while the dash is awaited, but once the creature dashes the finger must be
// on the pad.
bool UITouchDirectional::isDash() const {
    return (_state == State::Dashing && _active) ||
           (_state == State::WaitDash && _currentDirection != eDirection::NONE);
}

Vector3 UITouchDirectional::GetButtonPos(int index) const { return _directionals.at(index)->transform().position(); }

Vector3 UITouchDirectional::GetButtonTop(int index) const {
    const Ref<UiRect> button = _directionals.at(index)->GetComponent<UiRect>();
    if (!button) {
        return GetButtonPos(index);
    }
    const Rect bounds = button->worldBounds();
    return {bounds.center().x, bounds.y + bounds.height, GetButtonPos(index).z};
}

// Only the change from no finger to a finger arms `_firstUpdate`, so repeated calls with true do
// not press a button again.
void UITouchDirectional::SetActive(bool active) {
    if (active && !_active) {
        _firstUpdate = true;
    } else if (!active && _currentDirection == eDirection::NONE) {
        directionButtons.front().SetState(ButtonState::Selected);
    }
    _active = active;
}

void UITouchDirectional::SetBeginPosition(Vector2 pos) {
    const std::optional<eDirection> button = GetDirection(pos);
    // Worked out before `PressButton` changes the state, so the touch that asks for the dash is
    // not taken for the one that jumps. An empty `button` equals no direction.
    const bool holdsDash = isDashState() && button == _currentDirection;
    SetWallChange(holdsDash);
    // The order matters: a finger that lands between buttons leaves `_firstUpdate` set, and the
    // first button it slides onto is pressed.
    if (!button || !std::exchange(_firstUpdate, false)) {
        return;
    }

    if (!holdsDash) {
        AcknowledgeTouch(pos);
        PressButton(*button);
        return;
    }
    _rising = true;
    if (_jump) {
        _jump->SetEnabled(true);
    }
}

// From a standstill, right gives `Walk` and right again gives `WaitDash`. The middle gives `Walk`
// with `NONE`, and touched again gives `None` with `INVARID`, which `OnFrame` leaves alone.
void UITouchDirectional::PressButton(eDirection button) {
    if (button != _currentDirection || _state == State::None) {
        SetWalkState(State::Walk);
        SetCurrentDirection(button);
    } else if (button == eDirection::NONE) {
        SetWalkState(State::None);
        SetCurrentDirection(eDirection::INVARID);
    } else {
        SetWalkState(State::WaitDash);
        SetButtons(ButtonState::Dash, ButtonState::Disable);
    }
}

void UITouchDirectional::Stop() {
    if (ToInt(_currentDirection) < kButtonCount) {
        directionButtons[ToInt(_currentDirection)].Stop();
    }
    _currentDirection = eDirection::NONE;
    directionButtons.front().SetState(ButtonState::Selected);
}

void UITouchDirectional::SetCurrentDirection(eDirection direction) {
    if (std::exchange(_currentDirection, direction) != direction) {
        _stateTime = 0;
        // Has to come after the exchange, because `SetButtons` finds the chosen button by
        // `_currentDirection`.
        StopAnim();
    }
}

void UITouchDirectional::SetWalkState(State state) {
    if (std::exchange(_state, state) != state) {
        _stateTime = 0;
        // A jump outlasts the step from `WaitDash` to `Dashing`, but ends with any change to
        // `Walk` or `None`.
        _rising &= isDashState();
    }
}

void UITouchDirectional::SetButtons(ButtonState chosen, ButtonState others) {
    for (int index = 0; index < kButtonCount; ++index) {
        directionButtons[index].SetState(index == ToInt(_currentDirection) ? chosen : others);
    }
}

void UITouchDirectional::StopAnim() { SetButtons(ButtonState::Selected, ButtonState::Normal); }

// Acts only when the hold ends, and then takes the jump and its sign away with it. The sign is
// switched on in `SetBeginPosition`.
void UITouchDirectional::SetWallChange(bool change) {
    if (std::exchange(_wallChange, change) && !change) {
        _rising = false;
        if (_jump) {
            _jump->SetEnabled(false);
        }
    }
}

void UITouchDirectional::OnFrame() {
    if (!BattleManager::isExists()) {
        return;
    }
    const Ref<CreatureBody> player = TouchPlayer();
    if (isDashState()) {
        FollowDash(player);
    } else {
        SetWallChange(false);
    }
    // Without a walk state the direction falls back to the middle, unless it is `INVARID`.
    if (_state == State::None && _currentDirection != eDirection::INVARID) {
        SetCurrentDirection(eDirection::NONE);
    }
    UpdateDashState(player);
}

void UITouchDirectional::FollowDash(Ref<CreatureBody> player) {
    const bool isDashing = player && player->isDash();
    const bool isLate = _stateTime > kDashPatienceSeconds;
    if (_state == State::WaitDash && isDashing) {
        SetWalkState(State::Dashing);
    } else if (_state == State::WaitDash ? isLate : (player && !isDashing) || (isLate && !_active)) {
        SetWalkState(State::Walk);
        StopAnim();
    }
}

void UITouchDirectional::UpdateDashState(Ref<CreatureBody> player) const {
    if (player && player->isDash() && player->Input()->wallChange()) {
        const float side = player->Input()->desiredLocalDirection().x;
        const ROTSTATE lean = side > 0 ? ROTSTATE::RIGHT : ROTSTATE::LEFT;
        _wallChangeImage->transform().SetLocalRotation(LeanOf(side == 0 ? ROTSTATE::DEFAULT : lean));
        // Fades in over half a second: a frame of 0.1 seconds adds 0.2. The sign goes out at once
        // when the condition ends.
        _wallChangeImage->SetOpacity(_wallChangeImage->opacity() + Time::delta() / kWallSignFadeSeconds);
    } else {
        _wallChangeImage->SetOpacity(0);
    }
    if (_jump && _jump->enabled()) {
        _jumpCanvas->SetOpacity(_wallChangeImage->opacity());
    }
}

void UITouchDirectionalHorizontal::ListFields(FieldList& fields) {
    UITouchDirectional::ListFields(fields);
    fields.Add("_directionalsTut", _directionalsTut);
}

void UITouchDirectionalHorizontal::OnCreate() {
    UITouchDirectional::OnCreate();
    // Keeps `OnFrame` from choosing the middle before the first touch.
    SetCurrentDirection(eDirection::INVARID);
}

bool UITouchDirectionalHorizontal::TouchCheck(Vector2 pos) const {
    // Measured each time, since the window may have changed its size.
    Vector2 min = Vector2::one * kMaxFloat;
    // The bounds start inside out, so that the first button replaces both. The box also takes in
    // the gaps between buttons, where `GetDirection` finds nothing.
    Vector2 max = -min;
    for (int index = 0; index < kButtonCount; ++index) {
        GetWorldPositionTochCheckSquareBottomRect(min, max, GetButtonPos(index), kButtonRadius);
    }
    return MayWalk() && min.x < pos.x && pos.x < max.x && min.y < pos.y && pos.y < max.y;
}

// Where squares overlap, the lowest index wins.
std::optional<eDirection> UITouchDirectionalHorizontal::GetDirection(Vector2 pos) const {
    for (int index = 0; index < kButtonCount; ++index) {
        if (WorldPositionTochCheckSquareBottom(pos, GetButtonPos(index), kButtonRadius)) {
            return eDirection{index};
        }
    }
    return std::nullopt;
}

}  // namespace zentrox
