/*
 * Fills the dialog of one level from the level catalogue and the marks it has earned, and writes
 * the chosen difficulty to the campaign when a button is pressed. `Set` has to run before `Put`,
 * because it stores whether harder play is offered, and the caption of the first button depends on
 * that. While the dialog is enabled it keeps a back action registered with the home screen, if
 * there is one, so that going back cancels it.
 */
#include "screens/campaign/ui_dialog_level.h"

#include "battle/campaign/campaign_manager.h"
#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "screens/campaign/ui_very_hard.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIDialogLevel);

void UIDialogLevel::ListFields(FieldList& fields) {
    UIDialog::ListFields(fields);
    fields.Add("_normal", _normal);
    fields.Add("_hard", _hard);
    fields.Add("_hard2", _hard2);
    fields.Add("_normalText", _normalText);
    fields.Add("_cleared", _cleared);
    fields.Add("_checkSprite", _checkSprite);
    fields.Add("_descText", _descText);
    fields.Add("_vhText", _vhText);
    fields.Add("_veryHard", _veryHard);
}

void UIDialogLevel::ListActions(ActionList& actions) {
    UIDialog::ListActions(actions);
    actions.Add("DecideNormal", this, &UIDialogLevel::DecideNormal);
    actions.Add("DecideHard", this, &UIDialogLevel::DecideHard);
    actions.Add("OpenVeryHard", this, &UIDialogLevel::OpenVeryHard);
}

void UIDialogLevel::OnEnable() {
    if (const Ref<UIHome> home = UIHome::InstanceIfExist()) {
        const Ref<UIDialogLevel> self = this;
        // The action tests its own reference before cancelling, so a call that comes after the
        // dialog is gone does nothing. The shared pointer is kept because `OnDisable` needs the
        // same one to remove the action.
        backAction = std::make_shared<const std::function<void()>>([self] {
            if (self) {
                self->Cancel();
            }
        });
        home->AddBackAction(backAction);
    }
}

void UIDialogLevel::OnDisable() {
    UIDialog::OnDisable();
    if (const Ref<UIHome> home = UIHome::InstanceIfExist(); home && backAction) {
        home->RemoveBackAction(backAction);
    }
    backAction = nullptr;
    // Without this the very hard panel would still be active when the dialog opens again.
    if (_veryHard) {
        _veryHard->object().SetActive(false);
    }
}

void UIDialogLevel::Set(eStages stage, int level) {
    _stage = stage;
    _level = level;
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    _clearState = catalogue ? catalogue->GetCleared(stage, level) : eClearState::None;
    const LevelSpawnData* data = catalogue ? catalogue->GetLevelSpawnData(stage, level) : nullptr;
    // A level without spawn data counts as finite, so outside the ring it still offers the harder
    // buttons.
    _hardOffered = stage != eStages::Ring && !(data && data->IsInfinit());
    UpdateCleard(_hardOffered ? _clearState : eClearState::None);
    _hard->object().SetActive(_hardOffered);
    _hard2->object().SetActive(_hardOffered &&
                               HasFlag(_clearState, eClearState::Cleared | eClearState::Hard | eClearState::VeryHard));
    // Has to follow the `SetActive` of `_hard2`, whose state decides the fallback: difficulty 2
    // starts the cursor at index 2 while that button shows, else at 1.
    if (_hardOffered && _padSelection) {
        const int difficulty = CampaignManager::difficulty();
        if (difficulty == 1) {
            _padSelection->SetFirstIndex(1);
        } else if (difficulty > 1) {
            _padSelection->SetFirstIndex(_hard2->object().activeSelf() ? 2 : 1);
        } else {
            _padSelection->SetFirstIndex(0);
        }
    }
    _normalText->SetText(NormalCaption());
}

std::string UIDialogLevel::NormalCaption() const {
    return Localization::Get(_hardOffered ? LocalizedTextKey::WORD_NORMAL : LocalizedTextKey::UI_GO);
}

void UIDialogLevel::Put(const std::string& text, Callback<> decide, Callback<> cancel, int selection) {
    UIDialog::Put(text, std::move(decide), std::move(cancel), selection);
    // Opening gives the first button the question's caption.
    _normalText->SetText(NormalCaption());
}

void UIDialogLevel::SetDescription(const std::string& text) {
    if (_descText) {
        _descText->SetText(text);
    }
}

void UIDialogLevel::DecideDiffic(int difficulty) {
    // Set first, so that the decide action already finds the new difficulty.
    CampaignManager::SetDifficulty(difficulty);
    Decide();
}

int UIDialogLevel::GetVeryHardLevel() const {
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    return catalogue && HasFlag(_clearState, eClearState::VeryHard) ? catalogue->GetVeryHardLevel(_stage, _level) : -1;
}

// The first mark serves two states, and a full clear wins over `Noob` when both flags are set.
void UIDialogLevel::UpdateCleard(eClearState state) {
    const bool cleared = HasFlag(state, eClearState::Cleared);
    _cleared[0]->object().SetActive(cleared || HasFlag(state, eClearState::Noob));
    _cleared[0]->SetSprite(_checkSprite[cleared ? 0 : 1]);
    _cleared[1]->object().SetActive(HasFlag(state, eClearState::Hard));
    const bool veryHard = HasFlag(state, eClearState::VeryHard);
    _cleared[2]->object().SetActive(veryHard);
    if (_vhText) {
        // `GetVeryHardLevel` reads `_clearState` and not `state`, which is why `Set` stores the
        // clear state before it calls this method. Levels count from 0, so a highest level of 0 is
        // shown as 1, and -1 hides the text.
        const int highest = veryHard ? GetVeryHardLevel() : -1;
        _vhText->object().SetActive(highest >= 0);
        if (highest >= 0) {
            _vhText->SetText(std::to_string(highest + 1));
        }
    }
}

void UIDialogLevel::OpenVeryHard() {
    if (_veryHard) {
        _veryHard->object().SetActive(true);
    }
}

}  // namespace zentrox
