#pragma once

#include "menus/dialogs/ui_dialog.h"

namespace zentrox {

class UIStageSel;

/// Asks before a practice battle, and lets the player choose its stage and its opponent.
class UIDialogPractice : public UIDialog {
public:
    /// Opens the stage grid.
    void NextStage();
    void SwitchOpponent();
    void Reflesh();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override { Reflesh(); }
    void OnFrame() override;

private:
    void SetStage(int stage);
    void StepStage(int step);

    Ref<TextLocalizerBase> _stageText;
    Ref<TextLocalizerBase> _opponentText;
    Ref<UIStageSel> _stageSel;
};

}  // namespace zentrox
