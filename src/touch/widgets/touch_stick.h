#pragma once

#include <array>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"
#include "touch/touch_types.h"

namespace zentrox {

class Image;
class UiGroup;

NAMED_ENUM(ArmColorState, int, Normal, Punching, Guarding, Invarid);

/// The lean of a picture that shows a run along a wall.
NAMED_ENUM(ROTSTATE, int, DEFAULT, LEFT, RIGHT);
Quaternion LeanOf(ROTSTATE state);

/// Keeps the stick value of one role of a touch layout. Its subclasses also show it.
class UITouchStickBase : public Component {
public:
    static Color GetColor(ArmColorState state);

    /// Whether a finger has this role. The layout tells it in every frame.
    virtual void SetActive(bool /*active*/) {}
    virtual void Tap() {}
    Vector2 stickValue() const { return _stickValue; }
    virtual void SetStickValue(Vector2 value) { _stickValue = value; }
    /// Puts the widget under the finger.
    virtual void SetBeginPosition(Vector2 position) { transform().SetPosition({position.x, position.y, 0}); }

    /// Returns the colour of that state.
    Color SetColor(ArmColorState state);
    virtual void SetStickColor(Color /*color*/) {}
    void SetTouchType(eTouchType type) { _touchType = type; }

protected:
    /// Too near to the present value to count as a change.
    bool IsPresentValue(Vector2 value) const { return (value - _stickValue).sqrMagnitude() < 1e-10f; }

    eTouchType _touchType = eTouchType::Left;
    Vector2 _stickValue;

private:
    ArmColorState _stateColor = ArmColorState::Normal;
};

/// A ring and a knob, shown while a finger has them.
class UITouchStickBasic : public UITouchStickBase {
public:
    bool isActive() const { return _active; }
    void SetActive(bool active) override;
    void SetStickValue(Vector2 value) override;
    void SetStickColor(Color color) override;
    void SetOverStickPosition(Vector2 value) const;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override { UITouchStickBasic::SetActive(false); }

    Ref<Image> _baseStick;  ///< the ring
    Ref<Image> _overStick;  ///< the knob

private:
    float _radius = 200;  ///< how far the knob travels for a full push, in canvas units
    bool _active = false;
};

/// An arm's stick. Its ring tightens and points the way as it is pushed, and a tap leaves a ripple.
class UITouchStick : public UITouchStickBasic {
public:
    /// In `CAMROT` the finger turns the camera.
    MEMBER_ENUM(eSTATE, int, NORMAL, CAMROT);
    MEMBER_ENUM(eSticckValueState, int, Zero, UnderOne, OverOne);

    void SetActive(bool active) override;
    void Tap() override;
    bool IsTapedEffect() const;
    /// Keeps no more than a full push, though it draws up to one and a half.
    void SetStickValue(Vector2 value) override;
    void SetStickColor(Color color) override;

    eSTATE State() const { return _state.value(); }
    void SetState(eSTATE state) { _state.Set(state); }
    eSticckValueState valueState() const { return _valueState.value(); }
    /// The knob's picture: 0 at rest and 1 guarding.
    void SetSpriteType(int index) const;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    void OnChangeState(eSTATE state);
    void OnStickValuseState(eSticckValueState state);
    void UpdateArrow() const;
    void HideStatePictures() const;
    void SetRingScale(float scale) const;

    std::array<Sprite, 3> _baseSprite;  ///< by `eSticckValueState`
    std::array<Sprite, 2> _overSprite;
    Ref<Image> _effectStick;  ///< the ripple
    Ref<UiGroup> _effectGroup;
    Ref<Image> _direction;
    Ref<UITouchStickBase> _childStick;            ///< mirrors the value and the colour; may be empty
    std::vector<Ref<SceneObject>> _stateObjects;  ///< by `eSTATE`

    float _tapRatio = 1;  ///< the ripple's progress
    Observable<eSTATE> _state;
    Observable<eSticckValueState> _valueState;
};

/// A walking stick, which leans while the creature runs along a wall.
class UITouchStickWalk : public UITouchStickBasic {
public:
    void SetRotState(ROTSTATE state) const;

protected:
    void OnFrame() override;
};

}  // namespace zentrox
