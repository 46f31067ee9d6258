#pragma once

#include "engine/assets/asset.h"
#include "menus/loadout/ui_equipment_element_base.h"
#include "menus/versus/stage_background.h"
#include "menus/viewers/model_viewer_creature.h"

namespace zentrox {

class Animator;
class ControlledUI;
class PlayerInfo;
class RawImage;
class UIGadgetSelector;
class UIGridSelector;
class UISelector;
class UIUnitSelector;
class UiGroup;

/// One player's panel on the versus selection: the creature and gadgets of a slot, a live preview, and the two pickers.
/// It covers the part of the screen that the slot's view would have in a split-screen battle.
class UISelectorElement : public UIEquipmentElementBase {
public:
    int playerIndex() const { return _playerIndex; }
    void SetPlayerIndex(int slot);
    eTEAM_ID teamId() const { return _creatureViewModel.teamId; }
    void SetTeamId(eTEAM_ID team);
    int splitCount() const { return _creatureViewModel.cameraSplitCount; }
    /// Takes place `index` of `count`: even places are in the top row, and places from 2 on at the right.
    void SetSplit(int index, int count);

    /// Null for a slot beyond the list.
    PlayerInfo* GetPlayerInfo() const;
    bool isNetworkPlayer() const;
    void Reflesh() override;

    /// A panel that is not visible lies under its cover.
    bool isVisible() const { return _isVisible; }
    void SetVisible(bool visible);
    void SetChecked(bool checked);
    void SetOwnerName(std::string text);
    void SetBlocksPointer(bool blocks);

    const ModelViewerCreature& creatureViewModel() const { return _creatureViewModel; }
    Ref<Camera> viewModelCamera() const { return _creatureViewModel.viewCamera(); }
    void SetCameraVisible(bool visible);
    bool LoadCreature(eCreatureType type, Callback<> onFinish = {});
    void LoadGadget(eGadgetType type, int hand);
    eGadgetType GetGadget(int hand) const override;
    eGadgetType GetPrevGadget(int hand) const override { return prevGadget.at(hand); }

    void ChangeColor(int step);
    /// Only a computer slot has a level.
    void ChangeCpuLevel(int step);
    void OnClickedAiLevel() { ChangeCpuLevel(+1); }
    void KnockDownCount();
    void SetKnockDownCount(int count);
    /// From a local player to the computer, and back.
    void ChangeInput();
    void RefleshInput();

    /// These open a picker for that pad.
    void StartCreatureSelect(int pad);
    void StartGadgetSelect(int hand, int pad);
    /// A click is the first player's, who leaves alone the panel of a player with a pad of his own.
    void OnClickedName();
    void OnClickedGadget(int hand);
    void OnClickedFigure();
    void OnCancelGadgetSelect();
    void CancelSelector();
    /// One of its pickers is open.
    bool isGridSelecting() const;

    /// Online, the panel shows the stage that its player's device shows, unless all devices agree. -1 for none.
    int stageIndex() const { return _stageIndex; }
    void LoadBg(int stage);
    void Clear();
    void SetBgSame(bool same);
    bool isBackGroundVisible() const;
    void SetBackGroundVisible(bool visible);

    int instantiateIndex = 0;  ///< its place in the order of making
    int clientId = 0;          ///< the device of a remote slot

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override { _creatureViewModel.SetVisible(true); }
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetGadgetReal(int hand, eGadgetType type) override;

private:
    bool isPointersPanel() const;
    void DrawPreviewWith(Ref<Camera> camera);
    void FitPreview();
    void OpenPicker(UIGridSelector& picker, int pad);
    void PlacePickers();
    void ShowBackButton(bool shown);
    Routine LoadBackGround();
    bool hasBackGround() const;

    Ref<UISelector> _uiSelector;
    Ref<Animator> _layout;  ///< has a state for each place: "Half0", "Half1", "Quarter0" to "Quarter3"
    Ref<UiGroup> _canvasGroup;
    Ref<TextLocalizerBase> _input;
    Ref<TextLocalizerBase> _knockDownCount;  ///< optional
    Ref<SceneObject> _changeAiLevel;
    Ref<SceneObject> _check;
    Ref<SceneObject> _watchingScreen;  ///< optional
    Ref<ControlledUI> _fade;
    Ref<RawImage> _renderTex;
    Ref<RawImage> _bg;
    Ref<UiRect> _backRect;  ///< holds the pickers
    Ref<UIUnitSelector> _unitSelector;
    Ref<UIGadgetSelector> _gadgetSelector;

    ModelViewerCreature _creatureViewModel{*this};
    std::array<eGadgetType, 2> prevGadget{};  ///< the last that took one hand and was no ride
    int _playerIndex = 0;
    bool hasChange = true;  ///< the slot or the team has, since the last refresh
    bool _isVisible = false;

    StageBackground _background;
    RoutineHandle _loadingBackground;
    int _stageIndex = -1;
    bool _isBgSame = false;
};

}  // namespace zentrox
