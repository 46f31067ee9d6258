/*
 * Turns the campaign's buffer of newly opened features into notices, one for each call of
 * `CheckInform`. Partner, hyper mode and the first hyper skill each have a notice of their own, in
 * that order, and the remaining skills share the last one. Closing a notice takes the player to
 * where the feature is used, through the home menu's loadout page or level selection.
 */
#include "menus/home/ui_unlock_inform.h"

#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "framework/localization/localization.h"
#include "framework/save/save_data_manager.h"
#include "gadgets/skills/skill_dictionary.h"
#include "menus/dialogs/ui_dialog.h"
#include "menus/home/ui_home.h"
#include "menus/loadout/ui_equipment.h"
#include "net/network_manager.h"

namespace zentrox {
namespace {

/// The skills of the shared notice, in the order in which it names them.
constexpr std::array<std::pair<eUnlockFeatures, eSkills>, 4> kSkillFeatures{{
    {eUnlockFeatures::Genkidama, eSkills::DAMA},
    {eUnlockFeatures::Impact, eSkills::ENCHANT},
    {eUnlockFeatures::Kaioh, eSkills::KAIOH},
    {eUnlockFeatures::Copter, eSkills::COPTER},
}};

/// Of the first stage, the levels that the notices of hyper mode and of the first hyper skill lead to.
constexpr int kHyperLevel = 5;
constexpr int kSkillLevel = 6;

}  // namespace

REGISTER_COMPONENT(UIUnlockInform);

void UIUnlockInform::ListFields(FieldList& fields) {
    fields.Add("_dialog", _dialog);
    fields.Add("_home", _home);
}

bool UIUnlockInform::CheckInform() {
    using enum LocalizedTextKey;
    SaveDataManager& manager = *SaveDataManager::Instance();
    const eUnlockFeatures buffer = manager.unlockBuffer();
    if (buffer == eUnlockFeatures::None) {
        return false;
    }
    Savedata& save = manager.currentSavedata();
    // Features that the save already records are masked out, so a notice is not repeated while the
    // buffer still holds its bit. With Hyper and Impact buffered, the first call announces Hyper
    // and records it, the second finds only Impact pending and clears the buffer, and a third
    // returns at the first test.
    const eUnlockFeatures pending = buffer & ~save._unlockFeatures;

    // Records just the one feature and leaves the buffer as it is, which is how the others survive
    // for later calls. The captures by reference are sound because it runs only within this call;
    // what outlives the call is `onClose`.
    const auto announce = [&](eUnlockFeatures feature, LocalizedTextKey text, Callback<> onClose) {
        save.SetFeatureUnlocked(feature);
        _dialog->PutConfirm(Localization::Get(text), std::move(onClose));
        return true;
    };
    if ((pending & eUnlockFeatures::TwoParty) != eUnlockFeatures::None && !NetworkManager::isOnline()) {
        return announce(eUnlockFeatures::TwoParty, UNLOCK_PARTNER, {this, &UIUnlockInform::OnPartnerClosed});
    }
    if ((pending & eUnlockFeatures::Hyper) != eUnlockFeatures::None) {
        return announce(eUnlockFeatures::Hyper, UNLOCK_HYPER, {this, [this] { OpenLevel(kHyperLevel); }});
    }
    if ((pending & eUnlockFeatures::Vorsuhameha) != eUnlockFeatures::None) {
        return announce(eUnlockFeatures::Vorsuhameha, UNLOCK_HYPERSKILL, {this, [this] { OpenLevel(kSkillLevel); }});
    }

    std::string names;
    eSkills last = eSkills::None;
    for (const auto& [feature, skill] : kSkillFeatures) {
        if ((pending & feature) != eUnlockFeatures::None) {
            // Impact and Copter together give the two skill names joined by a comma, and `last`
            // ends as the later one in the table, COPTER. That is the skill selected when the
            // notice closes.
            names += (names.empty() ? "" : ",") + SkillDictionary::GetSkillName(skill);
            last = skill;
        }
    }
    save.SetFeatureUnlocked(pending);
    manager.SetUnlockBuffer(eUnlockFeatures::None);
    if (names.empty()) {
        return false;
    }
    _dialog->PutConfirm(Format(Localization::Get(UNLOCK_COMMON), names),
                        {this, [this, last] {
                             OpenLoadout();
                             if (const Ref<UIEquipment> loadout = _home->GetEquipment()) {
                                 loadout->SetSkillSelect(last);
                             }
                         }});
    return true;
}

// The second notice waits for the first to close: an action runs before its dialog closes.
// The level selection opens on the level where the feature is first of use, when the catalogue has it.
void UIUnlockInform::OpenLevel(int level) {
    // The range is tested before `IsAvailable` is asked, so level 5 needs a stage of at least six
    // levels. If a test fails, the campaign keeps the level it holds and the selection opens on
    // that.
    if (const LevelDictionary::Stage* ring = LevelDictionary::Instance()->GetStage(eStages::Ring);
        ring && level < ring->levelCount() && ring->IsAvailable(level)) {
        CampaignManager::SetLevel(eStages::Ring, level);
    }
    _home->SelectBattle();
}

void UIUnlockInform::OpenLoadout() {
    // `OnSelectMenu` closes a page that is already open, so calling it without this test would
    // shut the loadout instead of showing it.
    if (_home->openPage() != eHomeMenu::Equip) {
        _home->OnSelectMenu(ToInt(eHomeMenu::Equip));
    }
}

void UIUnlockInform::OnPartnerClosed() {
    OpenLoadout();
    if (const Ref<UIEquipment> loadout = _home->GetEquipment()) {
        loadout->SetPartnerSelect();
    }
    // The dialog is passed as a parameter because a coroutine copies its parameters into its own
    // frame. A capture would live in the temporary lambda, which is gone once this statement ends,
    // while the routine is still waiting.
    StartRoutine([](Ref<UIDialog> dialog) -> Routine {
        co_await While([dialog] { return dialog && dialog->object().activeSelf(); });
        if (dialog) {
            dialog->PutConfirm(Localization::Get(LocalizedTextKey::UNLOCK_PARTNER_2), nullptr);
        }
    }(_dialog));
}

}  // namespace zentrox
