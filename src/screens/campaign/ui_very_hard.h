#pragma once

#include "engine/scene/component.h"
#include "menus/home/ui_home.h"

namespace zentrox {

class TextLocalizerBase;
class UIDialogLevel;

/// Picks one of the three very hard levels of a campaign level, which the difficulty encodes as 3, 5 and 7.
class UIVeryHard : public Component {
public:
    static constexpr int VHARD_COUNT = 3;
    static constexpr int VHARD_BASEDIFFIC = 3;
    static constexpr int VHARD_DIFFICINT = 2;
    /// The slot's preference of the very hard level last chosen.
    static constexpr std::string_view kPrefsKey = "VHardLevel";

    /// 0, 1 or 2 for the difficulties 3, 5 and 7; truncated toward zero, so below 3 it is 0 or less.
    static int GetVeryHardLevel(int difficulty) { return (difficulty - VHARD_BASEDIFFIC) / VHARD_DIFFICINT; }
    static int GetDifficulty(int veryHardLevel) { return veryHardLevel * VHARD_DIFFICINT + VHARD_BASEDIFFIC; }

    void Next();
    void Back();
    /// Decides the level's difficulty on the dialog.
    void Decide();
    int VHardLevel() const { return _vhardLevel; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    void Step(int by);
    void Refresh();

    Ref<TextLocalizerBase> _level;
    Ref<SceneObject> _check;     ///< shown when the level chosen is cleared already
    Ref<UIDialogLevel> _dialog;  ///< the dialog it lies in, unless set
    int _vhardLevel = 0;
    UIHome::BackAction backAction;
};

}  // namespace zentrox
