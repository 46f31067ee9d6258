#pragma once

#include <optional>

#include "touch/widgets/touch_stick.h"

namespace zentrox {

class Animator;
class CreatureBody;

/// One button of a walk pad.
class DirectionButton {
public:
    /// In the order of the animator's states "loop", "selected", "active", "deactivate" and "stay".
    enum class ButtonState { Normal, Selected, Dash, Disable, Stay };

    explicit DirectionButton(Ref<Animator> anim) : _anim(anim) {}

    void SetState(ButtonState state);
    void Stop();

private:
    Ref<Animator> _anim;
    ButtonState _state = ButtonState::Normal;
};

/// A walk pad: four ways round a middle button. Touching a way walks there, touching it again dashes, and a third
/// touch during the dash jumps; a finger that stays runs up walls. The middle holds the distance to the enemy, and
/// touched again stands still.
class UITouchDirectional : public UITouchStickBase {
public:
    MEMBER_ENUM(State, int, None, Walk, WaitDash, Dashing);

    /// Whether a finger that lands here is the pad's.
    virtual bool TouchCheck(Vector2 pos) const;
    void SetActive(bool active) override;
    /// To be told the finger's position as it lands, and in every frame while it stays.
    void SetBeginPosition(Vector2 pos) override;
    void Stop();

    eDirection outputDirection() const { return _currentDirection; }
    /// The chosen way as a stick value.
    Vector2 direction() const;
    State WalkState() const { return _state; }
    bool isDash() const;
    bool isJump() const { return _rising; }
    bool wallChange() const { return _wallChange && _active; }
    Vector3 GetButtonPos(int index) const;
    /// The middle of a button's top edge, where a lesson's finger rests to press it.
    Vector3 GetButtonTop(int index) const;

protected:
    static constexpr int kButtonCount = 5;

    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStep() override { _stateTime += Time::kStepSeconds; }
    void OnFrame() override;

    /// The button under a finger, if there is one.
    virtual std::optional<eDirection> GetDirection(Vector2 pos) const;
    void SetCurrentDirection(eDirection direction);

private:
    bool isDashState() const { return _state == State::WaitDash || _state == State::Dashing; }
    void SetWalkState(State state);
    void PressButton(eDirection button);
    void SetButtons(DirectionButton::ButtonState chosen, DirectionButton::ButtonState others);
    void StopAnim();
    void SetWallChange(bool change);
    void FollowDash(Ref<CreatureBody> player);
    void UpdateDashState(Ref<CreatureBody> player) const;

    std::array<Ref<Animator>, kButtonCount> _directionals;  ///< by `eDirection`
    Ref<Image> _jump;
    Ref<UiGroup> _jumpCanvas;
    Ref<UiGroup> _wallChangeImage;

    std::vector<DirectionButton> directionButtons;
    eDirection _currentDirection = eDirection::UNDEF;
    State _state = State::None;
    float _stateTime = 0;
    bool _active = false;       ///< a finger is on the pad
    bool _firstUpdate = false;  ///< and has not chosen a button yet
    bool _wallChange = false;
    bool _rising = false;
};

/// A walk pad whose buttons lie in a row. Each is a square that stands on its object's position.
class UITouchDirectionalHorizontal : public UITouchDirectional {
public:
    bool TouchCheck(Vector2 pos) const override;
    /// Lights a button for a lesson.
    void SetBlight(int dir, bool active) const { _directionalsTut.at(dir)->SetActive(active); }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    std::optional<eDirection> GetDirection(Vector2 pos) const override;

private:
    std::array<Ref<SceneObject>, kButtonCount> _directionalsTut;
};

}  // namespace zentrox
