#include "screens/battle/hud/ui_damage.h"

#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/creature_dictionary.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "framework/settings/configure.h"
#include "menus/widgets/ui_configurations.h"
#include "online/network_manager_vosk.h"
#include "screens/battle/hud/ui_count_down.h"
#include "screens/battle/hud/ui_hyper_gauge.h"
#include "screens/battle/hud/ui_victory_counter.h"

namespace zentrox {

REGISTER_COMPONENT(UIDamage);

void UIDamage::ListFields(FieldList& fields) {
    fields.Add("_text", _text);
    fields.Add("_name", _name);
    fields.Add("_downMark", _downMark);
    fields.Add("_victory", _victory);
    fields.Add("_hyper", _hyper);
    fields.Add("_plate", _plate);
    fields.Add("_portrait", _portrait);
    fields.Add("_countDown", _countDown);
    fields.Add("_trunk", _trunk);
    fields.Add("_trunk2", _trunk2);
}

void UIDamage::OnCreate() {
    _intText = UtilUI::IntText(_text, "%");
    _textPos = _text->uiRect().offset();
}

void UIDamage::ColorAsFriend() {
    constexpr Color kCyan{0, 1, 1, 1};
    _name->SetColor(kCyan);
    _text->SetColor(kCyan);
}

void UIDamage::SetTargetBody(Ref<CreatureBody> body) {
    if (std::exchange(_body, body) == body || !body) {
        return;
    }
    _victory->SetTeam(body->teamId(), false);
    _hyper->SetCreature(body);
    _name->SetText(body->playerMark().empty() ? body->dispName()
                                              : Format("{0} {1}", body->playerMark(), body->dispName()));
    if (const auto* kind = CreatureDictionary::Instance()->GetCreatureInfo(body->creatureType()); kind && _portrait) {
        _portrait->SetSprite(kind->iconSprite());
    }
    object().SetActive(true);
}

bool UIDamage::isVisible() const { return _text->enabled(); }

void UIDamage::SetVisible(bool visible) {
    if (visible == isVisible()) {
        return;
    }
    _text->SetEnabled(visible);
    _victory->object().SetActive(visible);
    if (_plate) {
        _plate->SetActive(visible);
    }
}

int UIDamage::countDown() const {
    constexpr int kNotCounting = 4;
    return _countDown && _countDown->isActiveAndEnabled() ? _countDown->countDownInt() : kNotCounting;
}

void UIDamage::OnFrame() {
    if (_body && _body->isActiveAndEnabled()) {
        ShowDamage();
        if (const Ref<BodyController> controller = _body->bodyController()) {
            ShowPosture(*controller);
            ShowStruggle(*controller);
        }
        ShowCount();
        isDead = _body->isDead();
        _downMark->SetActive(isDead && isVisible());
    }
    Shake();
}

void UIDamage::ShowDamage() {
    const int64_t rise = _intText.SetInt(_body->damageInt());
    if (std::exchange(_hasShownDamage, true) && rise > 0) {
        shakeInfo.push_back({static_cast<int>(rise), Time::now()});
    }
}

void UIDamage::ShowCount() {
    if (_body->isDead()) {
        if (!isDead) {
            StartRoutine(Finish());
        }
    } else if (_countDown && !_body->isRecovering()) {
        _countDown->object().SetActive(_body->isLoserCounting());
        if (_body->isLoserCounting()) {
            _countDown->SetCountDown(_body->downTime());
        }
    } else if (_countDown && _countDown->isActiveAndEnabled() && !_countDown->isFinished()) {
        StartRoutine(_countDown->Finish());
    }
}

Routine UIDamage::Finish() {
    if (_countDown && !_countDown->isFinished()) {
        co_await _countDown->Finish();
    }
    OnFinished();
}

void UIDamage::ShowPosture(const BodyController& controller) {
    constexpr float kMostPerFrame = 0.2f;
    constexpr float kLongest = 4;
    constexpr float kGradientPerPosture = 0.75f;
    if (!_trunk) {
        return;
    }
    const bool isHidden = Configure::hidePosture() || _body->isDead() || !activeTarget;
    const float posture = isHidden ? 0 : controller.postureDamageRatio();
    prevBodyTrunk = posture == 0 ? 0 : Clamp(posture, prevBodyTrunk - kMostPerFrame, prevBodyTrunk + kMostPerFrame);

    _trunk->transform().SetLocalScale({std::min(prevBodyTrunk, kLongest), 1, 1});
    _trunk->SetColor(UIConfigurations::Instance()->_trunkGaugeColor.Evaluate(prevBodyTrunk * kGradientPerPosture));
}

void UIDamage::ShowStruggle(const BodyController& controller) {
    if (_trunk2) {
        _trunk2->object().SetActive(_body->isLoserCounting());
        _trunk2->SetLocalScale({1 - controller.struggleGauge(), 1, 1});
    }
}

/// Each rise lifts the percentage and lets it fall again. Later ones weigh more, by their place among the rises
/// that were under way as the frame began.
void UIDamage::Shake() {
    constexpr float kStrongest = 10;
    constexpr float kUnitsPerPercent = 5;
    const float count = static_cast<float>(shakeInfo.size());
    float shake = 0;
    for (size_t index = 0; index < shakeInfo.size();) {
        const float age = (Time::now() - shakeInfo[index].time) / SHAKE_TIME;
        if (age > 1) {
            shakeInfo.erase(shakeInfo.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        const float weight = static_cast<float>(index + 1) / count;
        shake += PingPong(2 * age, 1) * weight * static_cast<float>(shakeInfo[index].damage);
        ++index;
    }
    shake = std::min(shake, kStrongest);
    if (shake != std::exchange(_prevShake, shake)) {
        _text->uiRect().SetOffset(_textPos + Vector2{0, shake * kUnitsPerPercent});
    }
}

void UIDamage::OnLateFrame() {
    // Among four peers, the names are the only way to tell the players apart.
    const bool isNameNeeded = _body && _body->hasUniqueName() && NetworkManagerVosk::Is4Match();
    _name->object().SetActive(!Configure::hideHud() && (!Configure::hideName() || isNameNeeded));
    SetVisible(!Configure::hideHud());
}

}  // namespace zentrox
