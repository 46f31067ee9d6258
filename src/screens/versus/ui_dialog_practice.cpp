/*
 * Shows and changes two choices for a practice battle, both kept in statics outside the dialog:
 * the stage index in TutorialPractice and the opponent flag in CreatureSpawnerPractice. The
 * buttons, left and right on the stage line, and the stage grid all write these statics and then
 * call Reflesh, which redraws both lines from them. A choice therefore outlasts the dialog.
 */
#include "screens/versus/ui_dialog_practice.h"

#include "battle/stage/stage_dictionary.h"
#include "battle/tutorial/tutorial_practice.h"
#include "creatures/spawning/creature_spawner_practice.h"
#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/save_data_manager.h"
#include "input/control_manager.h"
#include "screens/versus/ui_stage_sel.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIDialogPractice);

void UIDialogPractice::ListFields(FieldList& fields) {
    UIDialog::ListFields(fields);
    fields.Add("_stageText", _stageText);
    fields.Add("_opponentText", _opponentText);
    fields.Add("_stageSel", _stageSel);
}

void UIDialogPractice::ListActions(ActionList& actions) {
    UIDialog::ListActions(actions);
    actions.Add("NextStage", this, &UIDialogPractice::NextStage);
    actions.Add("SwitchOpponent", this, &UIDialogPractice::SwitchOpponent);
}

void UIDialogPractice::Reflesh() {
    using enum LocalizedTextKey;
    const std::string stage = StageDictionary::Instance()->GetStageInfo(TutorialPractice::levelIndex).stageName();
    _stageText->SetText(Format("{0}:{1}", Localization::Get(WORD_STAGE), stage));

    // Only a party of two can spar; where the opponent is a button, the button goes too. Where it is a plain line, as
    // before the versus selection's practice, which is the first player's alone, the opponent is always the dummy.
    const bool sparring = SaveDataManager::Instance()->numCampainUnitCount() > 1;
    _opponentText->object().SetActive(sparring);
    const Ref<Button> button = _opponentText->GetComponentInParent<Button>();
    if (button) {
        button->object().SetActive(sparring);
    }
    // The flag itself is left alone: without a button the line names the dummy even while the flag
    // is true.
    const bool partner = button && CreatureSpawnerPractice::opponentIsParter;
    _opponentText->SetText(Localization::Get(partner ? WORD_SPARRING : WORD_P_DUMMY));
}

void UIDialogPractice::OnFrame() {
    constexpr int kStageLine = 1;
    if (!_padSelection->isActive() || _padSelection->line() != kStageLine) {
        return;
    }
    ControlManager& controls = *ControlManager::Instance();
    if (controls.GetGuiInputDown(eGUI_INPUT::RIGHT, 0)) {
        StepStage(+1);
    }
    if (controls.GetGuiInputDown(eGUI_INPUT::LEFT, 0)) {
        StepStage(-1);
    }
}

void UIDialogPractice::StepStage(int step) {
    const StageDictionary& catalogue = *StageDictionary::Instance();
    const int count = catalogue.stageCount();
    int stage = TutorialPractice::levelIndex;
    // One full round at most, so a catalogue of nothing but random stages leaves the choice
    // unchanged.
    for (int tried = 0; tried < count; ++tried) {
        // Adding count keeps the sum from going negative: with 8 stages, a step of -1 from stage 0
        // gives (0 - 1 + 8) % 8 = 7.
        stage = (stage + step + count) % count;
        if (!catalogue.GetStageInfo(stage).isRandom()) {
            SetStage(stage);
            return;
        }
    }
}

void UIDialogPractice::SetStage(int stage) {
    TutorialPractice::levelIndex = stage;
    Reflesh();
}

void UIDialogPractice::NextStage() {
    // Set before Activate, which already reports the current stage through onHover as it places
    // the cursor. The same callback serves as the final pick, so the dialog follows the cursor and
    // the pick sets the stage once more.
    _stageSel->onHover = {this, &UIDialogPractice::SetStage};
    _stageSel->Activate(TutorialPractice::levelIndex, _stageSel->onHover);
}

void UIDialogPractice::SwitchOpponent() {
    CreatureSpawnerPractice::opponentIsParter = !CreatureSpawnerPractice::opponentIsParter;
    Reflesh();
}

}  // namespace zentrox
