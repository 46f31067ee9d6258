#include "touch/widgets/touch_skill.h"

#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "engine/ui/image.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_text_key.h"
#include "framework/localization/text_localizer.h"
#include "gadgets/skills/skill_assault_armor.h"
#include "gadgets/skills/skill_dictionary.h"
#include "input/ai/vosk_ai.h"
#include "touch/layouts/touch_screen_vosk_base.h"
#include "touch/touch_helpers.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

constexpr Color activeColor{1, 1, 0.7f, 1};
constexpr Color selectColor{0, 0.7f, 1, 1};
constexpr Color nonactiveColor{1, 1, 1, 0.3f};
constexpr Color litMarkColor{0.04f, 0.05f, 0.14f, 1};  ///< the theme's ink, on the pale lit plate

constexpr int kPlaces = std::ssize(UITouchSkill::bindedSkills);
constexpr float kSectorRadians = 2 * kPi / kPlaces;
constexpr float kOpenSeconds = 0.25f;
constexpr float kHalfOpen = 0.5f;
constexpr float kChoosingPush = 0.5f;
constexpr float kGaugeToShow = 0.33f;  ///< the button appears once the hyper gauge is this full

eSkills ChosenSkill() {
    return UITouchToStick::isExists() ? UITouchToStick::Instance()->selectedSkill() : eSkills::None;
}

Ref<VoskAi> PlayerAi() { return TouchPlayer() ? TouchPlayer()->voskAi() : nullptr; }

}  // namespace

REGISTER_COMPONENT(UITouchSkillElement);
REGISTER_COMPONENT(UITouchSkill);

void UITouchSkillElement::ListFields(FieldList& fields) {
    fields.Add("_text", _text);
    fields.Add("_image", _image);
    fields.Add("_mark", _mark);
    fields.Add("_marks", _marks);
}

void UITouchSkillElement::SetSkill(eSkills skill) const {
    _text->SetText(UITouchSkill::GetSkillName(skill));
    const int mark = ToInt(skill) - 1;
    if (_mark && mark >= 0 && mark < std::ssize(_marks)) {
        _mark->SetSprite(_marks[mark]);
    }
}

void UITouchSkillElement::SetTextEnabled(bool shown) const { _text->object().SetActive(shown); }

void UITouchSkillElement::SetLook(Color color, const Sprite& sprite, Color markColor) const {
    _image->SetColor(color);
    _image->SetSprite(sprite);
    if (_mark) {
        _mark->SetColor(markColor);
    }
}

void UITouchSkill::ListFields(FieldList& fields) {
    fields.Add("_text", _text);
    fields.Add("_tapHint", _tapHint);
    fields.Add("_center", _center);
    fields.Add("_fillHex", _fillHex);
    fields.Add("_default", _default);
    fields.Add("_selected", _selected);
    fields.Add("_skill", _skill);
    fields.Add("_radius", _radius);
}

std::string UITouchSkill::GetSkillName(eSkills skill) {
    return skill == eSkills::HYPER ? Localization::Get(LocalizedTextKey::SKL_EXPLODE)
                                   : SkillDictionary::GetSkillName(skill);
}

bool UITouchSkill::skillReady() {
    const Ref<ISkill> skill = PlayerAi() ? PlayerAi()->GetSkill(ChosenSkill()) : nullptr;
    return skill && skill->RequestTap();
}

void UITouchSkill::OnCreate() {
    _skill->object().SetActive(false);
    _textState.Subscribe(this, &UITouchSkill::OnChangeTextState);
    StartRoutine(BuildRing());
}

Routine UITouchSkill::BuildRing() {
    co_await Until([] { return PlayerAi() && PlayerAi()->skillSetuped(); });
    for (int place = 0; place < kPlaces; ++place) {
        if (PlayerAi()->GetSkill(bindedSkills[place])) {
            _skills[place] = Instantiate(_skill, _skill->transform().parent());
            _skills[place]->SetSkill(bindedSkills[place]);
            SetHighlight(place, false);
        }
    }
}

void UITouchSkill::SetActive(bool active) {
    if (std::exchange(_activated, active) != active) {
        _center->SetColor(active ? selectColor : nonactiveColor);
    }
    if (!active && !skillReady()) {
        SetSelectedSkill(kNoSkill);
    }
}

void UITouchSkill::SetStickValue(Vector2 value) {
    if (IsPresentValue(value)) {
        return;
    }
    _stickValue = value;

    if (value.magnitude() > kChoosingPush) {
        const float angle = Repeat(std::atan2(value.x, value.y), 2 * kPi);
        const int sector = FloorToInt(angle / kSectorRadians + 0.5f);
        if (sector == kPlaces || _activatedRatio >= kHalfOpen) {
            SetSelectedSkill(sector % kPlaces);
        }
    } else if (!skillReady()) {
        SetSelectedSkill(kNoSkill);
    }
}

void UITouchSkill::SetSelectedSkill(int index) {
    if (index == selectedSkill || (index != kNoSkill && !_skills[index])) {
        return;
    }
    if (selectedSkill != kNoSkill && _state != eState::Selected) {
        SetHighlight(selectedSkill, false);
    }
    if (index != kNoSkill) {
        SetHighlight(index, true);
    }
    selectedSkill = index;
}

void UITouchSkill::SetHighlight(int index, bool highlighted) const {
    _skills[index]->SetLook(highlighted ? activeColor : selectColor, highlighted ? _selected : _default,
                            highlighted ? litMarkColor : selectColor);
}

void UITouchSkill::OnFrame() {
    const Ref<CreatureBody> player = TouchPlayer();
    UpdateOpening(player);
    PlaceIcons();
    if (player) {
        UpdateButton(*player);
        UpdateGauge(*player);
    }
}

void UITouchSkill::UpdateOpening(Ref<CreatureBody> player) {
    const Ref<HyperMode> hyper = player ? player->hyperMode() : nullptr;
    const bool opens = _state != eState::Selected && _activated && hyper && hyper->isHyperMode() && !hyper->consumed();
    _activatedRatio = MoveTowards(_activatedRatio, opens ? 1.0f : 0.0f, Time::delta() / kOpenSeconds);
    if (_state == eState::Selected && ChosenSkill() == eSkills::None) {
        _state = eState::None;
    }
}

void UITouchSkill::PlaceIcons() const {
    const bool isOpen = _activatedRatio > 0 && !skillReady();
    const bool isChoosing = _state != eState::Selected;
    for (int place = 0; place < kPlaces; ++place) {
        const Ref<UITouchSkillElement> icon = _skills[place];
        if (icon && isOpen) {
            const bool isChosen = bindedSkills[place] == ChosenSkill();
            const float angle = kSectorRadians * static_cast<float>(place);
            icon->object().SetActive(isChoosing || isChosen);
            icon->SetTextEnabled(isChosen || (isChoosing && _activatedRatio > kHalfOpen));
            UiRect::Of(icon->object()).SetOffset(Vector2{std::sin(angle), std::cos(angle)} * _radius * _activatedRatio);
        } else if (icon && icon->object().activeSelf()) {
            icon->object().SetActive(false);
            SetHighlight(place, false);
        }
    }
}

void UITouchSkill::UpdateButton(CreatureBody& player) {
    const bool isAble = player.hasHyper() && player.isAliveNormal();
    const bool awaitsTap = skillReady();
    const bool offersHyper = !_activated && !player.isHyper() && player.isHyperAvailable() && selectedSkill == kNoSkill;
    const bool isLabelled = isAble && (awaitsTap || offersHyper);

    _text->object().parent()->SetActive(isLabelled);
    if (_tapHint) {
        _tapHint->SetActive(isAble && awaitsTap);
    }
    if (awaitsTap) {
        _textState.Set(TextState::Skillready);
    } else {
        _textState.Set(offersHyper ? TextState::HyperRedy : TextState::None);
    }

    _center->SetEnabled(isAble && (player.isHyper() ? player.currentSkill() == eSkills::None
                                                    : isLabelled || player.hyperMode()->hyperRatio() > kGaugeToShow));
}

void UITouchSkill::UpdateGauge(const CreatureBody& player) const {
    const Ref<SkillAssaultArmor> burst = player.voskAi()->GetSkill(eSkills::HYPER).As<SkillAssaultArmor>();
    _fillHex->SetEnabled(_center->enabled() && (!burst || burst->pushHyperRatio() > 0));
    if (burst) {
        _fillHex->SetFillAmount(burst->pushHyperRatio());
    }
}

void UITouchSkill::OnChangeTextState(TextState state) {
    if (state == TextState::Skillready) {
        _text->SetText(GetSkillName(ChosenSkill()));
    } else if (state == TextState::HyperRedy) {
        _text->SetText(Localization::Get(LocalizedTextKey::HYPER_READY));
    }
}

}  // namespace zentrox
