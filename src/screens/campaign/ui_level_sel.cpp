/*
 * Builds a grid of level buttons, a row for each listed stage, and leads from the button under the
 * cursor to the battle. A pointer reaches `OnHover` through the button and its row, a pad through
 * the cursor that `OnFrame` polls, and both update the description and side panels. Choosing a
 * level opens the dialog, whose decide action stores the level in the campaign before the battle
 * loads. Throughout, a button's position in its line equals its level index, and row r of the grid
 * is line r + 1 of the pad selection.
 */
#include "screens/campaign/ui_level_sel.h"

#include "battle/campaign/campaign_manager.h"
#include "creatures/creature_dictionary.h"
#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/save_data_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "menus/home/ui_home.h"
#include "menus/widgets/util_ui.h"
#include "net/network_manager.h"
#include "online/network_coop.h"
#include "screens/campaign/ui_dialog_level.h"
#include "screens/campaign/ui_enemies_info.h"
#include "screens/lobby/ui_home_ranking.h"
#include "screens/results/ui_result.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

/// Stage 0's levels from the sixth on carry the "new" badge until they are cleared.
constexpr int kFirstNewLevel = 5;

// Without a save manager nothing counts as unlocked.
eUnlockFeatures SavedFeatures() {
    const Ref<SaveDataManager> save = SaveDataManager::Instance();
    return save ? save->unlockFeatures() : eUnlockFeatures::None;
}

}  // namespace

REGISTER_COMPONENT(UILevelSelElementButton);
REGISTER_COMPONENT(UILevelSelElement);
REGISTER_COMPONENT(UILevelSel);

// --- A level's button ---------------------------------------------------------------------------------------------

void UILevelSelElementButton::ListFields(FieldList& fields) {
    uGuiPadSelectionElement::ListFields(fields);
    fields.Add("stageselElement", stageselElement);
    fields.Add("button", button);
    fields.Add("check", check);
    fields.Add("_checkHard", _checkHard);
    fields.Add("_checkHard2", _checkHard2);
    fields.Add("_noob", _noob);
    fields.Add("_check", _check);
    fields.Add("_new", _new);
    fields.Add("_caption", _caption);
}

void UILevelSelElementButton::OnCreate() {
    uGuiPadSelectionElement::OnCreate();
    if (!stageselElement) {
        stageselElement = GetComponentInParent<UILevelSelElement>();
    }
}

void UILevelSelElementButton::ListActions(ActionList& actions) {
    actions.Add("OnSelected", this, &UILevelSelElementButton::OnSelected);
}

void UILevelSelElementButton::SetIndex(int index, eClearState state) {
    _index = index;
    // Shifted by one, so level 0 takes sibling place 1 and place 0 is left to another child.
    transform().SetSiblingIndex(index + 1);
    if (check) {
        check->object().SetActive(state != eClearState::None);
        // Tested for equality and not as a flag: `Noob` together with any other flag shows the
        // ordinary check.
        check->SetSprite(state == eClearState::Noob ? _noob : _check);
    }
    if (_checkHard) {
        _checkHard->SetActive(HasFlag(state, eClearState::Hard));
    }
    if (_checkHard2) {
        _checkHard2->SetActive(HasFlag(state, eClearState::VeryHard));
    }
}

void UILevelSelElementButton::SetNew(bool active) {
    if (_new) {
        _new->SetActive(active);
    }
}

void UILevelSelElementButton::SetCaption(const std::string& text) {
    if (_caption) {
        _caption->SetText(text);
    }
}

// The button knows only its index. The row adds its stage before it passes the hover on to the
// screen.
void UILevelSelElementButton::OnPointerEnter(const PointerEvent& event) {
    uGuiPadSelectionElement::OnPointerEnter(event);
    if (stageselElement) {
        stageselElement->OnHover(_index);
    }
}

void UILevelSelElementButton::OnSelected() {
    if (stageselElement) {
        stageselElement->OnSelected(_index);
    }
}

// --- A stage's row ------------------------------------------------------------------------------------------------

void UILevelSelElement::ListFields(FieldList& fields) {
    fields.Add("uiStageSel", uiStageSel);
    fields.Add("_stageText", _stageText);
    fields.Add("_levelButton", _levelButton);
    fields.Add("_infinitButton", _infinitButton);
}

void UILevelSelElement::OnCreate() {
    if (!uiStageSel) {
        uiStageSel = GetComponentInParent<UILevelSel>();
    }
    if (const Ref<UiRect> rect = _levelButton->GetComponent<UiRect>()) {
        // Done before the array is built from this model, so that the buttons get the same width.
        // A ratio of 0 gives 120, 0.5 gives 115 and 1 gives 110.
        rect->SetWidth(Lerp(120.0f, 110.0f, UtilUI::Aspect4_3Ratio()));
    }
    _levelButtons = ObjectArray(_levelButton);
}

// Shows the finished levels and the next one, and returns false when there is nothing to show. The
// row keeps the address of `stage` to read its name again later, so the stage has to outlive the
// row or be replaced by another `Set`.
bool UILevelSelElement::Set(const LevelDictionary::Stage& stage) {
    _stages = &stage;
    _stageId = stage.id();
    SetStageText(stage.StageName());

    int progress = stage.Progress();
    if (_stageId == eStages::Ring) {
        const eUnlockFeatures features = SavedFeatures();
        // Unlocked features can open ring levels ahead of progress but never close any. `Hyper`
        // lifts progress to at least 5, which allows six buttons; `Vorsuhameha` counts only
        // together with it and allows seven.
        if (HasFlag(features, eUnlockFeatures::Hyper)) {
            progress = std::max(5, progress);
            if (HasFlag(features, eUnlockFeatures::Vorsuhameha)) {
                progress = std::max(6, progress);
            }
        }
    }
    const int offered = static_cast<int>(stage.levelDataForUI().size());
    // With progress 3 and ten levels offered, four buttons show. With progress 10 the limit holds
    // it at ten.
    const int count = std::min(progress + 1, offered);
    if (count <= 0) {
        if (const Ref<Text> caption = _stageText->element()) {
            caption->SetColor(caption->color().WithAlpha(0));
        }
        _levelButton->object().SetActive(false);
        _levelButtons.Deactivate();
        _infinitButton->object().SetActive(false);
        return false;
    }
    const int difficulty = CampaignManager::difficulty();
    for (int level = 0; level < count; ++level) {
        const LevelSpawnData* data = stage.GetLevelSpawnData(level, difficulty);
        const eClearState cleared = stage.GetCleared(level);
        const Ref<UILevelSelElementButton> button = _levelButtons.Get(level);
        button->SetIndex(level, cleared);
        button->SetNew(_stageId == eStages::Ring && level >= kFirstNewLevel && cleared == eClearState::None);
        // A level without data for the current difficulty still gets its button, but it cannot be
        // pressed.
        button->selectable()->SetInteractable(data && data->IsSelectable());
        button->SetCaption(std::to_string(level + 1));
    }
    // Hides buttons left from an earlier call that showed more levels.
    _levelButtons.SetActiveCount(count);

    // The endless level opens once all the stage's levels are finished. It also needs the number
    // offered to equal `levelCount`, because its index is `levelCount`: after ten levels with
    // indices 0 to 9 it is index 10 and directly follows the last button.
    const bool endless = !stage.disableInfinit() && stage.Progress() >= stage.levelCount() &&
                         stage.levelCount() == offered && _stageId != eStages::Ring;
    _infinitButton->object().SetActive(endless);
    if (endless) {
        _infinitButton->SetIndex(stage.levelCount(), stage.GetCleared(stage.levelCount()));
        _infinitButton->SetCaption("X");
        _infinitButton->SetNew(false);
    }
    return true;
}

// The order matters, because the screen takes a position in this list for the level index. The
// buttons come in level order, and the endless one goes last, where its position equals its index.
void UILevelSelElement::GetSelectables(std::vector<Ref<Control>>& controls) const {
    for (const Ref<UILevelSelElementButton>& button : _levelButtons.elements()) {
        if (button->object().activeSelf()) {
            controls.push_back(button->selectable());
        }
    }
    if (_infinitButton->object().activeSelf()) {
        controls.push_back(_infinitButton->selectable());
    }
}

void UILevelSelElement::RefleshName() {
    if (_stages) {
        SetStageText(_stages->StageName());
    }
}

std::string UILevelSelElement::StageText() const { return _stageText->text(); }

void UILevelSelElement::SetStageText(const std::string& text) { _stageText->SetText(text); }

void UILevelSelElement::OnHover(int index) { uiStageSel->OnHover(_stageId, index); }

void UILevelSelElement::OnSelected(int index) { uiStageSel->OnSelected(_stageId, index); }

// --- The screen ---------------------------------------------------------------------------------------------------

void UILevelSel::ListFields(FieldList& fields) {
    fields.Add("_stageselElement", _stageselElement);
    fields.Add("_uguiPadSelection", _uguiPadSelection);
    fields.Add("uIEnemies", uIEnemies);
    fields.Add("uIHomeRanking", uIHomeRanking);
    fields.Add("_fixedCreature", _fixedCreature);
    fields.Add("_fixedCreatureImage", _fixedCreatureImage);
    fields.Add("_desc", _desc);
    fields.Add("_decideButton", _decideButton);
    fields.Add("_checkText", _checkText);
    fields.Add("_dialog", _dialog);
    fields.Add("_scroll", _scroll);
    fields.Add("_visibleRows", _visibleRows);
}

void UILevelSel::ListActions(ActionList& actions) {
    actions.Add("OnBUttonDecide", this, &UILevelSel::OnBUttonDecide);
    actions.Add("RecordLevel", this, &UILevelSel::RecordLevel);
    actions.Add("Done", this, &UILevelSel::Done);
}

void UILevelSel::OnCreate() { Build(); }

// Runs once, from `OnCreate` or from a hover that arrives earlier. The flag is set before any
// work, so the `OnHover` call further down, which calls `Build` again, returns at once instead of
// recursing.
void UILevelSel::Build() {
    if (std::exchange(awaked, true)) {
        return;
    }
    prevStage = CampaignManager::stageIndex();
    prevLevel = CampaignManager::levelIndex();
    stageSelElements = ObjectArray(_stageselElement);

    const LevelDictionary* catalogue = LevelDictionary::Instance();
    int rows = 0;
    for (int position = 0; catalogue && position < catalogue->stageCount(); ++position) {
        const LevelDictionary::Stage* stage = catalogue->GetStageUIorder(position);
        // `rows` advances only for a stage that is taken, so skipped stages leave no gap between
        // rows.
        if (stage && stage->isListed() && !stage->levelDataForUI().empty()) {
            stageSelElements.Get(rows++)->Set(*stage);
        }
    }
    stageSelElements.SetActiveCount(rows);

    std::vector<uGuiPadSelection::Selection>& lines = _uguiPadSelection->selection();
    lines.resize(rows + 1);
    for (int row = 0; row < rows; ++row) {
        lines[row + 1]._selectable.clear();
        stageSelElements[row]->GetSelectables(lines[row + 1]._selectable);
    }
    _uguiPadSelection->SetButtonFeedBackIndex(true);
    _uguiPadSelection->CalcFeedback();

    if (_fixedCreature && rows > 0) {
        // Goes into the first row, after its buttons, and keeps its local placement because of the
        // `false`. `OnHover` then shows it for the ring only.
        _fixedCreature->transform().SetParent(stageSelElements[0]->levelButtonParent(), false);
        _fixedCreature->transform().SetAsLastSibling();
    }
    // A negative stage means that the campaign holds no chosen level, so the catalogue is asked
    // for one.
    if (ToInt(prevStage) < 0 && catalogue) {
        catalogue->GetLastLevel(prevStage, prevLevel);
    }
    // With every level finished the cursor starts on the first one, as a pad could not reach the grid from nowhere.
    for (int row = 0; ToInt(prevStage) < 0 && row < rows; ++row) {
        // Setting `prevStage` also ends the loop through its condition, so the first row with a
        // button wins.
        if (!lines[row + 1]._selectable.empty()) {
            prevStage = stageSelElements[row]->stageId();
            prevLevel = 0;
        }
    }
    if (ToInt(prevStage) >= 0) {
        _stage = prevStage;
        for (int row = 0; row < rows; ++row) {
            if (stageSelElements[row]->stageId() == prevStage) {
                // Here too the row is one less than its line.
                _uguiPadSelection->SetFirstColumn(row + 1);
            }
        }
        // Fills the description and panels at once, before the cursor has moved.
        OnHover(prevStage, prevLevel);
        if (prevLevel >= 0) {
            _uguiPadSelection->SetFirstIndex(prevLevel);
        }
    }
}

bool UILevelSel::isDialogOpen() const { return _dialog && _dialog->object().activeSelf(); }

void UILevelSel::OnHover(eStages stage, int level) {
    Build();
    // While the dialog is open, `_stage` and `_level` must stay those it was opened for, so hovers
    // behind it are ignored.
    if (_done || isDialogOpen()) {
        return;
    }
    _stage = stage;
    _level = level;
    if (_fixedCreature) {
        _fixedCreature->SetActive(stage == eStages::Ring);
        const CreatureDictionary* creatures = CreatureDictionary::Instance();
        const auto* shown =
            creatures ? creatures->GetCreatureInfo(level == 4 ? eCreatureType::Blue : eCreatureType::Zwi) : nullptr;
        if (stage == eStages::Ring && shown && _fixedCreatureImage) {
            _fixedCreatureImage->SetSprite(shown->iconSprite());
        }
    }
    // Raised on every accepted hover, so subscribers can receive the same stage several times in a
    // row.
    onChangeBackGround.Raise(stage);
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    const LevelDictionary::Stage* info = catalogue ? catalogue->GetStage(stage) : nullptr;
    _desc->SetText(info ? info->GetDesc(level) : "");

    const LevelSpawnData* data = catalogue ? catalogue->GetLevelSpawnData(stage, level) : nullptr;
    const bool endless = data && data->IsInfinit();
    // Either the enemies or the ranking shows, never both. A level without data counts as finite
    // and gets the enemies panel, which then shows that there are no waves.
    uIEnemies->object().SetActive(!endless);
    if (!endless) {
        uIEnemies->SetInfo(stage, level);
    }
    if (uIHomeRanking) {
        uIHomeRanking->object().SetActive(endless);
        if (endless) {
            uIHomeRanking->SetInfo(stage, level);
        }
    }
}

// The hover comes first because `OnBUttonDecide` works from `_stage` and `_level`, and a tap may
// arrive without a hover before it.
void UILevelSel::OnSelected(eStages stage, int level) {
    OnHover(stage, level);
    OnBUttonDecide();
}

void UILevelSel::OnBUttonDecide() {
    if (!_done && !isDialogOpen() && ToInt(_stage) >= 0 && _level >= 0) {
        OnSelectedInternal(_stage, _level);
    }
}

void UILevelSel::RecordLevel() {
    // With nothing chosen the earlier record stays as it is.
    if (ToInt(_stage) >= 0 && _level >= 0) {
        prevStage = _stage;
        prevLevel = _level;
    }
}

void UILevelSel::SetDialogButtonPos(bool on) {
    uIEnemies->SetSwitchDialogPosition(on);
    if (uIHomeRanking) {
        uIHomeRanking->SetSwitchDialogPosition(on);
    }
}

void UILevelSel::HiLightButton() {
    for (int row = 0; row < rowCount(); ++row) {
        if (stageSelElements[row]->stageId() == _stage) {
            // The line is capped at the last one that the selection has. `_level` can serve as the
            // position because buttons stand in level order.
            _uguiPadSelection->SetCursor(std::min(_uguiPadSelection->lineCount() - 1, row + 1), _level);
            _uguiPadSelection->Select();
            return;
        }
    }
}

void UILevelSel::OnEnable() {
    // Names are read again since the language may have changed while the screen was hidden.
    for (const Ref<UILevelSelElement>& row : stageSelElements.elements()) {
        row->RefleshName();
    }
    if (ToInt(_stage) >= 0 && _level >= 0) {
        // `OnDisable` switched both side panels off, so the last hover is repeated to bring back
        // the one that fits the level.
        OnHover(_stage, _level);
        HiLightButton();
    }
}

void UILevelSel::OnDisable() {
    uIEnemies->object().SetActive(false);
    if (uIHomeRanking) {
        uIHomeRanking->object().SetActive(false);
    }
}

void UILevelSel::OnFrame() {
    if (_decideButton) {
        const bool show = ToInt(_stage) >= 0 && _level >= 0 && !isDialogOpen() && !_done;
        // The cursor is put back only at the moment the button reappears, for example after the
        // dialog closes. Doing it every frame would hold the cursor in place.
        if (show && !_decideButton->activeSelf()) {
            _decideButton->SetActive(true);
            HiLightButton();
        } else if (!show) {
            _decideButton->SetActive(false);
        }
    }
    // The host chooses the level; a partner's open dialogs close at once.
    if (NetworkManager::isOnlineClient()) {
        if (const Ref<UIHome> home = UIHome::InstanceIfExist()) {
            home->AllBackAction();
        }
    }
    FollowCursor();
    const int line = _uguiPadSelection->line();
    const int index = _uguiPadSelection->currentIndex();
    if (line >= 1 && line - 1 < rowCount() && index != -1) {
        const eStages stage = stageSelElements[line - 1]->stageId();
        // Only a change is passed on, otherwise the panels would be filled again every frame.
        if (stage != _stage || index != _level) {
            OnHover(stage, index);
        }
    }
}

// Scrolls just far enough to keep the cursor's row in view. It acts only for a button device, so
// it does not work against a finger or mouse that scrolls the list.
void UILevelSel::FollowCursor() {
    const int hidden = rowCount() - _visibleRows;
    const int row = _uguiPadSelection->line() - 1;
    if (!_scroll || hidden <= 0 || row < 0 || !uGuiPadSelection::isButtonDevice()) {
        return;
    }
    // The lower bound puts the row at the bottom of the view, the upper one at its top. With eight
    // rows, five visible, the view at row 0 and the cursor on row 6, the bounds are 2 and 6, so
    // the first visible row becomes 2. The scroll position counts from 1 at the top to 0 at the
    // bottom, which gives 1 - 2/3, about 0.33.
    const int first = std::clamp(_firstVisibleRow, row - _visibleRows + 1, row);
    // The second test also restores the view when something else has scrolled it; the 0.01
    // tolerance ignores rounding.
    if (first != _firstVisibleRow ||
        std::abs(_scroll->verticalPosition() - (1 - static_cast<float>(first) / hidden)) > 0.01f) {
        _firstVisibleRow = first;
        _scroll->SetVerticalPosition(1 - static_cast<float>(first) / static_cast<float>(hidden));
    }
}

void UILevelSel::OnSelectedInternal(eStages stage, int level) {
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    const LevelSpawnData* data = catalogue ? catalogue->GetLevelSpawnData(stage, level) : nullptr;
    const bool forceSolo = data && data->IsForceSolo();
    // The notice appears only to players whom the restriction can affect: those with `TwoParty`
    // unlocked or in co-op now. `forceSolo` itself is passed on whether or not it shows.
    const bool warn = forceSolo && (HasFlag(SavedFeatures(), eUnlockFeatures::TwoParty) || NetworkCoop::IsCoop());
    _checkText->object().SetActive(warn);
    if (warn) {
        _checkText->SetText(Localization::Get(LocalizedTextKey::UI_FORCE_SOLO));
    }
    SetDialogButtonPos(true);
    // `Set` before `Put`, as the dialog's caption depends on the level.
    _dialog->Set(stage, level);
    _dialog->SetDescription(_desc->text());
    const LevelDictionary::Stage* info = catalogue ? catalogue->GetStage(stage) : nullptr;
    // The actions copy the stage and level, so the battle starts with the ones the dialog was
    // opened for. `SetLevel` has to precede `ToBattleScene`, which reads the level back from the
    // campaign. Deciding and cancelling both return the side panels to their usual height.
    _dialog->Put(info ? info->GetStageTitle(level) : "",
                 {this,
                  [this, stage, level, forceSolo] {
                      prevStage = stage;
                      prevLevel = level;
                      CampaignManager::SetLevel(stage, level);
                      ToBattleScene(forceSolo);
                      SetDialogButtonPos(false);
                  }},
                 {this, [this] { SetDialogButtonPos(false); }});
}

void UILevelSel::ToBattleScene(bool forceSolo) {
    // A subscriber takes over the start completely: the steps below, including the loading, are
    // then left to it.
    if (onToBattleScene.hasSubscribers()) {
        onToBattleScene.Raise(forceSolo);
        return;
    }
    Done();
    UIResult::ClearContinueCount();
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    const LevelSpawnData* data =
        catalogue ? catalogue->GetLevelSpawnData(CampaignManager::stageIndex(), CampaignManager::levelIndex())
                  : nullptr;
    // Without level data no load is started.
    if (catalogue && data) {
        catalogue->LoadLevel(CampaignManager::stageIndex(), CampaignManager::levelIndex(), data->tips());
    }
}

}  // namespace zentrox
