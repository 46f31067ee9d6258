#include "touch/widgets/touch_stick.h"

#include "battle/tutorial/tutorial.h"
#include "creatures/body/creature_body.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "input/input_base.h"
#include "touch/touch_helpers.h"

namespace zentrox {
namespace {

constexpr float DEFAULTSCALE = 1.5f;       ///< of the ring, at rest
constexpr float FIRSTSCALE = 0.5f;         ///< of the ring, as a finger lands
constexpr float MAX_MAG = 1.5f;            ///< the longest push that is drawn
constexpr float NONZERO_THRESOULD = 0.1f;  ///< the shortest push that has a direction
constexpr float kFullPush = 0.98f;
constexpr float kRingGrowthPerSecond = 5;
constexpr float kRippleSeconds = 0.5f;

}  // namespace

REGISTER_COMPONENT(UITouchStickBase);
REGISTER_COMPONENT(UITouchStickBasic);
REGISTER_COMPONENT(UITouchStick);
REGISTER_COMPONENT(UITouchStickWalk);

Quaternion LeanOf(ROTSTATE state) {
    constexpr std::array kDegrees{0.0f, -50.0f, 50.0f};
    return Quaternion::Euler(0, 0, kDegrees.at(ToInt(state)));
}

Color UITouchStickBase::GetColor(ArmColorState state) {
    if (state == ArmColorState::Guarding) {
        return {0, 1, 1, 1};
    }
    return state == ArmColorState::Punching ? Color::red : Color::white;
}

Color UITouchStickBase::SetColor(ArmColorState state) {
    const Color color = GetColor(state);
    if (std::exchange(_stateColor, state) != state) {
        SetStickColor(color);
    }
    return color;
}

void UITouchStickBasic::ListFields(FieldList& fields) {
    fields.Add("_baseStick", _baseStick);
    fields.Add("_overStick", _overStick);
    fields.Add("_radius", _radius);
}

void UITouchStickBasic::SetActive(bool active) {
    _active = active;
    _baseStick->SetEnabled(active);
    _overStick->SetEnabled(active);
}

void UITouchStickBasic::SetStickValue(Vector2 value) {
    if (!IsPresentValue(value)) {
        _stickValue = value;
        SetOverStickPosition(value);
    }
}

void UITouchStickBasic::SetStickColor(Color color) {
    _baseStick->SetColor(color);
    _overStick->SetColor(color);
}

void UITouchStickBasic::SetOverStickPosition(Vector2 value) const { _overStick->uiRect().SetOffset(value * _radius); }

void UITouchStick::ListFields(FieldList& fields) {
    UITouchStickBasic::ListFields(fields);
    fields.Add("_baseSprite", _baseSprite);
    fields.Add("_overSprite", _overSprite);
    fields.Add("_effectStick", _effectStick);
    fields.Add("_effectGroup", _effectGroup);
    fields.Add("_direction", _direction);
    fields.Add("_childStick", _childStick);
    fields.Add("_stateObjects", _stateObjects);
}

void UITouchStick::OnCreate() {
    UITouchStickBasic::OnCreate();
    _state.Subscribe(this, &UITouchStick::OnChangeState);
    _valueState.Subscribe(this, &UITouchStick::OnStickValuseState);
    HideStatePictures();
}

void UITouchStick::OnFrame() {
    if (_tapRatio < 1) {
        _tapRatio += Time::delta() / kRippleSeconds;
        Transform& ripple = _effectStick->transform();
        ripple.SetLocalScale(Vector3{Sign(ripple.localScale().x), 1, 1} * (1 + _tapRatio));
        _effectGroup->SetOpacity(1 - _tapRatio);
    }

    const float scale = _baseStick->transform().localScale().x;
    if (isActive() && valueState() == eSticckValueState::Zero && scale < DEFAULTSCALE) {
        _direction->SetEnabled(false);
        SetRingScale(MoveTowards(scale, DEFAULTSCALE, kRingGrowthPerSecond * Time::delta()));
    }
}

void UITouchStick::SetActive(bool active) {
    if (active == isActive()) {
        return;
    }
    if (active) {
        _valueState.Set(eSticckValueState::Zero);
        SetRingScale(FIRSTSCALE);
    } else {
        SetOverStickPosition(_stickValue);
        HideStatePictures();
        _direction->SetEnabled(false);
    }
    UITouchStickBasic::SetActive(active);
}

void UITouchStick::Tap() {
    _tapRatio = 0;
    _effectGroup->SetOpacity(1);
}

bool UITouchStick::IsTapedEffect() const { return _effectGroup->opacity() > 0; }

void UITouchStick::SetStickValue(Vector2 value) {
    const Vector2 drawn = ClampMagnitude(value, MAX_MAG);
    const float push = drawn.magnitude();
    if (push > NONZERO_THRESOULD) {
        _valueState.Set(push > kFullPush ? eSticckValueState::OverOne : eSticckValueState::UnderOne);
        UpdateArrow();
    } else {
        _valueState.Set(eSticckValueState::Zero);
    }

    SetRingScale(DEFAULTSCALE - push / 2);
    _baseStick->transform().SetLocalEulerAngles({0, 0, std::atan2(value.y, value.x) * kRadToDeg});
    SetOverStickPosition(drawn);

    _stickValue = ClampMagnitude(drawn, 1);
    if (_childStick) {
        _childStick->SetStickValue(_stickValue);
    }
}

void UITouchStick::SetStickColor(Color color) {
    UITouchStickBasic::SetStickColor(color);
    _direction->SetColor(color);
    if (_childStick) {
        _childStick->SetStickColor(color);
    }
}

void UITouchStick::SetSpriteType(int index) const { _overStick->SetSprite(_overSprite.at(index)); }

void UITouchStick::OnChangeState(eSTATE state) {
    if (Tutorial::tutorialExec() || ToInt(state) >= std::ssize(_stateObjects)) {
        return;
    }
    HideStatePictures();
    SceneObject& picture = *_stateObjects[ToInt(state)];
    picture.SetActive(true);
    if (state == eSTATE::CAMROT) {
        picture.transform().SetLocalEulerAngles({0, 0, _touchType == eTouchType::Left ? 90.0f : -90.0f});
    }
}

void UITouchStick::OnStickValuseState(eSticckValueState state) {
    UpdateArrow();
    _baseStick->SetSprite(_baseSprite[ToInt(state)]);
}

void UITouchStick::UpdateArrow() const {
    _direction->SetEnabled(isActive() && _stickValue.magnitude() > NONZERO_THRESOULD);
}

void UITouchStick::HideStatePictures() const {
    for (const Ref<SceneObject>& picture : _stateObjects) {
        picture->SetActive(false);
    }
}

void UITouchStick::SetRingScale(float scale) const { _baseStick->transform().SetLocalScale(Vector3::one * scale); }

void UITouchStickWalk::SetRotState(ROTSTATE state) const { _baseStick->transform().SetLocalRotation(LeanOf(state)); }

void UITouchStickWalk::OnFrame() {
    const Ref<CreatureBody> player = TouchPlayer();
    if (!isActive() || !player) {
        return;
    }
    if (player->isDash() && player->Input()->wallChange()) {
        SetRotState(player->Input()->desiredLocalDirection().x > 0 ? ROTSTATE::RIGHT : ROTSTATE::LEFT);
    } else {
        SetRotState(ROTSTATE::DEFAULT);
    }
}

}  // namespace zentrox
