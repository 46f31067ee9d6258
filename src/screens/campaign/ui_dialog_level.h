#pragma once

#include <array>

#include "battle/campaign/stage_type.h"
#include "battle/levels/level_dictionary.h"
#include "menus/dialogs/ui_dialog.h"
#include "menus/home/ui_home.h"

namespace zentrox {

class UIVeryHard;

/// The dialog of one campaign level: its title and description, the marks it has earned, and a button for each
/// difficulty it offers. The ring and the endless levels are played at normal difficulty alone.
class UIDialogLevel : public UIDialog {
public:
    /// Takes the level and lays out its buttons and marks; `Put` then opens the dialog.
    void Set(eStages stage, int level);
    void Put(const std::string& text, Callback<> decide, Callback<> cancel, int selection = kDefaultSelection) override;
    /// Sets the campaign's difficulty, runs the decide action and closes.
    void DecideDiffic(int difficulty);
    /// The highest very hard level cleared, or -1 without a very hard clear.
    int GetVeryHardLevel() const;
    void UpdateCleard(eClearState clearState);
    void SetDescription(const std::string& text);

    eStages stage() const { return _stage; }
    int level() const { return _level; }
    bool hardOffered() const { return _hardOffered; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void DecideNormal() { DecideDiffic(0); }
    void DecideHard() { DecideDiffic(1); }
    void OpenVeryHard();
    std::string NormalCaption() const;

    Ref<Button> _normal;
    Ref<Button> _hard;
    Ref<Button> _hard2;
    Ref<TextLocalizerBase> _normalText;
    std::array<Ref<Image>, 3> _cleared;  ///< cleared, hard, very hard
    std::array<Sprite, 2> _checkSprite;  ///< cleared alone, cleared with a helper
    Ref<TextLocalizerBase> _descText;    ///< optional
    Ref<TextLocalizerBase> _vhText;      ///< optional: the highest very hard level cleared
    Ref<UIVeryHard> _veryHard;           ///< optional

    eStages _stage = eStages::Invarid;
    int _level = -1;
    eClearState _clearState{};
    bool _hardOffered = false;
    UIHome::BackAction backAction;
};

}  // namespace zentrox
