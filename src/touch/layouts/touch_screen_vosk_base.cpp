/*
 * Answers questions about tap effects, the skill button and the guard sticks from the layout's
 * widgets, and starts a finger's touch on the skill button.
 */
#include "touch/layouts/touch_screen_vosk_base.h"

#include "battle/battle_manager.h"
#include "creatures/body/creature_body.h"
#include "touch/screen_area.h"
#include "touch/touch_helpers.h"
#include "touch/widgets/touch_skill.h"

namespace zentrox {

void UITouchToStickScreenVoskBase::ListFields(FieldList& fields) {
    UITouchToStickScreenBase::ListFields(fields);
    fields.Add("_touchSkill", _touchSkill);
    fields.Add("_gurdStickBasic", _gurdStickBasic);
}

bool UITouchToStickScreenVoskBase::IsTappedEffect(eTouchType type) const {
    const Ref<UITouchStick> stick = Widget(type).As<UITouchStick>();
    return stick && stick->IsTapedEffect();
}

bool UITouchToStickScreenVoskBase::CheckSkill(Vector2 pos) const {
    constexpr float kSkillRadius = 130;
    const Ref<CreatureBody> player = TouchPlayer();
    // Without a battle manager the button can always be touched; with one it needs a player that
    // passes both tests.
    const bool isUsable = !BattleManager::isExists() || (player && player->hasHyper() && player->isAliveNormal());
    return isUsable && WorldPositionTochCheckCircle(pos, _touchSkill->transform().position(), kSkillRadius);
}

Vector3 UITouchToStickScreenVoskBase::GetGuardButtonPos(int right) const {
    return _gurdStickBasic.at(right)->transform().position();
}

void UITouchToStickScreenVoskBase::BeginSkillTouch(int fingerId, Vector2 position) {
    ScreenTouch touch{eTouchType::Skill, position};
    // Set before AddTouch stores the record. On a screen 1080 pixels high, a finger that lands 48
    // pixels right of the middle starts with a push of 0.25, as the radius is 192.
    touch.beginPosition = ScreenArea::WorldPosToScreenPos(_touchSkill->transform().position());
    AddTouch(fingerId, touch);
    SetSkillTaped(true);
}

}  // namespace zentrox
