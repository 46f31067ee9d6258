/*
 * Shows the first two targetable enemies as portraits and lets a touch pick one. In each late
 * frame the list is filtered, the group is shown or hidden, and the cursor moves to the enemy that
 * the player's `voskAi` is fighting. `CheckTarget` answers from the bodies stored by that pass, so
 * it always speaks of the portraits last set.
 */
#include "touch/widgets/touch_enemy_sel.h"

#include "battle/battle_manager.h"
#include "creatures/body/creature_body.h"
#include "creatures/creature_dictionary.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "input/ai/vosk_ai.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "touch/screen_area.h"
#include "touch/touch_helpers.h"

namespace zentrox {

REGISTER_COMPONENT(UITouchEnemySel);

void UITouchEnemySel::ListFields(FieldList& fields) {
    fields.Add("_enemies", _enemies);
    fields.Add("_names", _names);
    fields.Add("_cursor", _cursor);
    fields.Add("_group", _group);
}

void UITouchEnemySel::SetActive(bool active) {
    _isActive = active;
    _group->SetOpacity(active ? 1 : 0);
    // The HUD's markers would slide under the portraits at the screen's corner.
    for (int marker = 0; marker < kMarkerCount; ++marker) {
        UIDamageOthers::KeepClearOf(_enemies[marker]->GetComponent<UiRect>(), active);
        UIDamageOthers::KeepClearOf(_names[marker]->GetComponent<UiRect>(), active);
    }
}

Ref<CreatureBody> UITouchEnemySel::CheckTarget(Vector2 position) const {
    constexpr float kMarkerRadius = 75;
    // Hidden markers give no target, although `_body` may still hold the last enemies.
    for (int marker = 0; _isActive && marker < kMarkerCount; ++marker) {
        if (WorldPositionTochCheckSquareBottom(position, _enemies[marker]->transform().position(), kMarkerRadius)) {
            return _body[marker];
        }
    }
    return nullptr;
}

// Flips 0 to 1 and 1 to 0, which works only for two markers.
Vector3 UITouchEnemySel::TargetUIPos() const { return _enemies[_targetIndex ^ 1]->transform().position(); }

void UITouchEnemySel::OnLateFrame() {
    const Ref<CreatureBody> player = TouchPlayer();
    const BattleManager::Members* members = player ? BattleManager::Instance()->GetMembers(eTEAM_ID::P1) : nullptr;
    if (!members) {
        return;
    }

    // A copy, so that the erasing leaves the manager's own list whole.
    BattleManager::Members targets = *members;
    std::erase_if(targets, [](const Ref<CreatureBody>& member) { return !member || !member->isTargetable(); });
    // Comes before the loop, which relies on `_isActive` to know that `targets` has an entry for
    // each marker.
    SetActive(targets.size() >= kMarkerCount);

    for (int marker = 0; _isActive && marker < kMarkerCount; ++marker) {
        const bool isFought = player->voskAi()->targetBody() == targets[marker];
        // If neither of the two is being fought, the cursor stays where it was.
        _targetIndex = isFought ? marker : _targetIndex;
        _names[marker]->SetEnabled(isFought);
        ShowEnemy(marker, targets[marker]);
    }
    _cursor->transform().SetPosition(_enemies[_targetIndex]->transform().position());
}

void UITouchEnemySel::ShowEnemy(int marker, Ref<CreatureBody> enemy) {
    // Picture and name are set only when the slot gets another enemy. A creature that the
    // dictionary does not know gets an empty sprite.
    if (std::exchange(_body[marker], enemy) == enemy) {
        return;
    }
    const auto* kind = CreatureDictionary::Instance()->GetCreatureInfo(enemy->creatureType());
    _enemies[marker]->SetSprite(kind ? kind->iconSprite() : Sprite{});
    _names[marker]->SetText(enemy->dispName());
}

}  // namespace zentrox
