#pragma once

#include "battle/campaign/stage_type.h"
#include "battle/levels/level_dictionary.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"
#include "framework/pools/object_array.h"
#include "touch/cursor/pad_selection_element.h"

namespace zentrox {

class Button;
class Control;
class ScrollView;
class Image;
class TextLocalizerBase;
class UIDialogLevel;
class UIEnemiesInfo;
class UIHomeRanking;
class UILevelSel;
class UILevelSelElement;
class uGuiPadSelection;

/// One level's button in a stage's row, with its clear marks and the badge of a level not yet played.
class UILevelSelElementButton : public uGuiPadSelectionElement {
public:
    /// Its place in the row, and the marks of `state`.
    void SetIndex(int index, eClearState state);
    void SetNew(bool active);
    void SetCaption(const std::string& text);
    int index() const { return _index; }
    Ref<Button> selectable() const { return button; }

    void OnPointerEnter(const PointerEvent& event) override;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;

private:
    void OnSelected();

    Ref<UILevelSelElement> stageselElement;  ///< the row it lies in, unless set
    Ref<Button> button;
    Ref<Image> check;                 ///< optional: the clear mark
    Ref<SceneObject> _checkHard;      ///< optional
    Ref<SceneObject> _checkHard2;     ///< optional
    Sprite _noob;                     ///< the clear mark of a level cleared only with a helper
    Sprite _check;                    ///< and of one cleared alone
    Ref<SceneObject> _new;            ///< optional
    Ref<TextLocalizerBase> _caption;  ///< optional
    int _index = 0;
};

/// One stage's row: its name, a button for each level that the player may enter, and the endless level's "X".
class UILevelSelElement : public Component {
public:
    /// Fills the row; false when the stage has no level to offer, and the row then shows nothing.
    bool Set(const LevelDictionary::Stage& stage);
    /// The row's buttons in order, the endless one last.
    void GetSelectables(std::vector<Ref<Control>>& controls) const;
    void RefleshName();
    void OnHover(int index);
    void OnSelected(int index);

    eStages stageId() const { return _stageId; }
    /// Where the level buttons lie.
    Ref<Transform> levelButtonParent() const { return _levelButton->transform().parent(); }
    std::string StageText() const;
    void SetStageText(const std::string& text);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    Ref<UILevelSel> uiStageSel;  ///< the screen it lies in, unless set
    Ref<TextLocalizerBase> _stageText;
    Ref<UILevelSelElementButton> _levelButton;  ///< the model of the level buttons
    Ref<UILevelSelElementButton> _infinitButton;

    eStages _stageId = eStages::Invarid;
    const LevelDictionary::Stage* _stages = nullptr;
    ObjectArray<UILevelSelElementButton> _levelButtons;
};

/// The campaign as a grid: a row for each stage that is open, in the order in which they are shown. Hovering a level
/// shows its description and its enemies (or the endless level's leaderboard); choosing one opens the level dialog,
/// which sets the difficulty and starts the battle.
///
/// It is a page of the home menu, and opens in any scene: without a home menu to start the battle, it starts the level
/// itself.
class UILevelSel : public Component {
public:
    /// The level on which the cursor opens; -1 for none, and then the first unfinished one.
    static inline eStages prevStage = eStages::Invarid;
    static inline int prevLevel = -1;

    void OnHover(eStages stage, int level);
    /// A level's button was pressed.
    void OnSelected(eStages stage, int level);
    /// Opens the dialog of the level under the cursor.
    void OnBUttonDecide();
    void RecordLevel();
    /// The battle is being started: nothing more is hovered.
    void Done() { _done = true; }
    void SetDialogButtonPos(bool on);
    void HiLightButton();

    eStages hoveredStage() const { return _stage; }
    int hoveredLevel() const { return _level; }
    int rowCount() const { return stageSelElements.ActiveCount(); }
    Ref<UILevelSelElement> row(int index) const { return stageSelElements[index]; }
    bool isDone() const { return _done; }
    bool isDialogOpen() const;

    /// The stage under the cursor has changed: the home menu shows its picture.
    Event<eStages> onChangeBackGround;
    /// Starts the chosen level, which the campaign manager holds; the argument tells whether it is played alone. With
    /// no subscriber the screen starts it.
    Event<bool> onToBattleScene;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Build();
    void OnSelectedInternal(eStages stage, int level);
    void ToBattleScene(bool forceSolo);
    /// Scrolls the grid so that the cursor's row is in view.
    void FollowCursor();

    Ref<UILevelSelElement> _stageselElement;
    Ref<uGuiPadSelection> _uguiPadSelection;
    Ref<UIEnemiesInfo> uIEnemies;
    Ref<UIHomeRanking> uIHomeRanking;  ///< optional
    Ref<SceneObject> _fixedCreature;   ///< optional
    Ref<Image> _fixedCreatureImage;    ///< optional
    Ref<TextLocalizerBase> _desc;
    Ref<SceneObject> _decideButton;  ///< optional
    Ref<TextLocalizerBase> _checkText;
    Ref<UIDialogLevel> _dialog;
    Ref<ScrollView> _scroll;  ///< optional: the grid, when it shows fewer rows than there may be
    int _visibleRows = 5;

    ObjectArray<UILevelSelElement> stageSelElements;
    eStages _stage = eStages::Invarid;
    int _level = -1;
    int _firstVisibleRow = 0;
    bool awaked = false;
    bool _done = false;
};

}  // namespace zentrox
