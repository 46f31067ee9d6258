/*
 * Composes stage name and level into one text line and sets it only when the string has changed.
 * OnEnable draws the line afresh and registers its rectangle with UIDamageOthers, which OnDisable
 * withdraws. OnStart records the resting offset from which OnLateFrame then moves the rectangle
 * clear.
 */
#include "screens/tips/ui_campaign_desc.h"

#include "battle/battle_initializer.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/text_localizer.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "screens/results/ui_result.h"

namespace zentrox {

REGISTER_COMPONENT(UICampaignDesc);

void UICampaignDesc::ListFields(FieldList& fields) { fields.Add("_localizer", _localizer); }

bool UICampaignDesc::isActive() {
    return CampaignManager::isCampaign() && BattleInitializer::battleMode != BattleInitializer::BattleMode::PRACTICE;
}

void UICampaignDesc::OnCreate() {
    if (!isActive()) {
        object().SetActive(false);
    }
}

// The markers over the creatures keep clear of it in turn.
void UICampaignDesc::OnEnable() {
    // Emptying the remembered string makes ShowLevel set the text again even if stage and level
    // are the same.
    _shown.clear();
    ShowLevel();
    UIDamageOthers::KeepClearOf(GetComponent<UiRect>(), true);
}

void UICampaignDesc::OnDisable() { UIDamageOthers::KeepClearOf(GetComponent<UiRect>(), false); }

void UICampaignDesc::ShowLevel() {
    if (!isActive()) {
        return;
    }
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    const LevelDictionary::Stage* stage = catalogue ? catalogue->GetStage(CampaignManager::stageIndex()) : nullptr;
    // Without a catalogue or a stage for the index, the line keeps its last text.
    if (!stage) {
        return;
    }
    std::string text = Format("{0}:{1}", stage->StageName(), UIResult::GetLevelString());
    if (text != _shown) {
        _localizer->SetText(text);
        _shown = std::move(text);
    }
}

void UICampaignDesc::OnStart() {
    _rect = &UiRect::Of(object());
    // Read once, so that each late frame starts from the resting place and the shifts don't add
    // up.
    _offset = _rect->offset();
}

void UICampaignDesc::OnLateFrame() { KeepClear(); }

void UICampaignDesc::KeepClear() {
    if (!_rect) {
        return;
    }
    UIDamageOthers::MoveClearOfTheOthers(*_rect, _offset, _clearance);
}

}  // namespace zentrox
