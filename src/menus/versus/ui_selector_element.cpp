/*
 * Runs one player's panel: the model preview, the labels, the pickers and the stage background.
 * UISelectorBase seats the panel through its setters and then calls Reflesh, which renews the
 * input label if the slot or team changed. Choices of colour and gadget go both to the slot's
 * PlayerInfo and to the view model, so that the preview matches the stored loadout. The background
 * loads in a routine of its own, and its visibility depends on the player's progress, the preview
 * camera and whether the backgrounds are the same.
 */
#include "menus/versus/ui_selector_element.h"

#include "battle/cameras/camera_manager.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/actions.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "framework/localization/text_localizer.h"
#include "framework/match/player_infos.h"
#include "menus/pickers/catalogue_display.h"
#include "menus/pickers/ui_gadget_selector.h"
#include "menus/pickers/ui_unit_selector.h"
#include "menus/versus/ui_selector.h"
#include "menus/viewers/ui_rt_viewer.h"
#include "online/network_manager_vosk.h"
#include "touch/cursor/controlled_ui.h"

namespace zentrox {

namespace {

/// Between neighbouring previews, so that no camera sees another's model.
constexpr Vector3 positionDiff{100, 100, 100};

// The second remainder brings negative values into range, since % keeps the sign in C++: -1 of 3
// gives (-1 + 3) % 3 = 2, and 3 of 3 gives 0. The count must not be zero.
constexpr int Wrapped(int value, int count) { return (value % count + count) % count; }

}  // namespace

REGISTER_COMPONENT(UISelectorElement);

void UISelectorElement::ListFields(FieldList& fields) {
    UIEquipmentElementBase::ListFields(fields);
    fields.Add("_uiSelector", _uiSelector);
    fields.Add("_layout", _layout);
    fields.Add("_canvasGroup", _canvasGroup);
    fields.Add("_input", _input);
    fields.Add("_knockDownCount", _knockDownCount);
    fields.Add("_changeAiLevel", _changeAiLevel);
    fields.Add("_check", _check);
    fields.Add("_watchingScreen", _watchingScreen);
    fields.Add("_fade", _fade);
    fields.Add("_renderTex", _renderTex);
    fields.Add("_bg", _bg);
    fields.Add("_backRect", _backRect);
    fields.Add("_unitSelector", _unitSelector);
    fields.Add("_gadgetSelector", _gadgetSelector);
}

void UISelectorElement::ListActions(ActionList& actions) {
    actions.Add("OnClickedName", this, &UISelectorElement::OnClickedName);
    actions.Add("OnClickedGadget", this, &UISelectorElement::OnClickedGadget);
    actions.Add("OnClickedAiLevel", this, &UISelectorElement::OnClickedAiLevel);
    actions.Add("OnCancelGadgetSelect", this, &UISelectorElement::OnCancelGadgetSelect);
    actions.Add("OnClickedFigure", this, &UISelectorElement::OnClickedFigure);
    actions.Add("KnockDownCount", this, &UISelectorElement::KnockDownCount);
    actions.Add("ChangeInput", this, &UISelectorElement::ChangeInput);
}

void UISelectorElement::OnCreate() {
    UIEquipmentElementBase::OnCreate();
    // The preview camera is made by the view model, so its texture is set up from this callback
    // once the camera exists.
    _creatureViewModel.onCameraCreated = {this, &UISelectorElement::DrawPreviewWith};
}

void UISelectorElement::OnFrame() {
    // The slot may have no player info. The panel hides then, and the rest of the frame's work is
    // skipped.
    if (!GetPlayerInfo()) {
        SetVisible(false);
        return;
    }
    SetButtonsInteractable(!isNetworkPlayer());
    SetCursorVisible(!isNetworkPlayer() && !isGridSelecting());
    ShowMark(_watchingScreen, _isVisible && !NetworkManagerVosk::CheckPlayerVariableJoin(_playerIndex));
    if (_bg->enabled()) {
        StageBackground::Crop(*_bg);
    }
    if (isGridSelecting()) {
        PlacePickers();
    }
}

void UISelectorElement::OnDisable() {
    Log::Info("Element Disabled:{0}", name());
    _creatureViewModel.SetVisible(false);
}

void UISelectorElement::OnDestroy() {
    _creatureViewModel.OnDestroy();
    _background.UnloadBg(-1);
}

void UISelectorElement::SetPlayerIndex(int slot) {
    constexpr int kFirstCameraDepth = -5;
    _creatureViewModel.cameraDepth = kFirstCameraDepth - slot;
    // The change is added to any that is still pending, so setting the same slot again cannot
    // clear it before Reflesh has seen it.
    hasChange |= std::exchange(_playerIndex, slot) != slot;
}

void UISelectorElement::SetTeamId(eTEAM_ID team) {
    hasChange |= std::exchange(_creatureViewModel.teamId, team) != team;
}

void UISelectorElement::SetSplit(int index, int count) {
    // The third panel, index 2, puts its model at (200, 200, 200).
    _creatureViewModel.position = positionDiff * static_cast<float>(index);
    _creatureViewModel.cameraSplitIndex = index;
    // Index 2 of four plays "Quarter2", and index 1 of two plays "Half1".
    _layout->Play(Format("{0}{1}", count > 2 ? "Quarter" : "Half", index));
    // Only the count is compared: GetElement passes a panel's place in _elements as the index,
    // which stays the same for that panel.
    if (std::exchange(_creatureViewModel.cameraSplitCount, count) != count) {
        UiRect::Of(object()).SetRegion(CameraUtil::CalcRect(index, count));
        FitPreview();
    }
}

void UISelectorElement::DrawPreviewWith(Ref<Camera> camera) {
    camera->SetTarget(std::make_shared<RenderTexture>(UIRTViewer::kHalfViewWidth, UIRTViewer::kHalfViewHeight));
    camera->SetPostProcessing(false);
    _renderTex->SetTexture(camera->target());
    _renderTex->SetEnabled(true);
    FitPreview();
}

void UISelectorElement::FitPreview() {
    // The image and the camera's aspect are narrowed by the same factor. The texture keeps its
    // full size, so the picture is stretched in it and squeezed back on screen, and the model
    // keeps its proportions.
    const float widthShare = splitCount() > 2 ? 0.5f : 1;
    _renderTex->transform().SetLocalScale({widthShare, 1, 1});
    if (const Ref<Camera> camera = viewModelCamera()) {
        camera->SetAspect(widthShare * UIRTViewer::kHalfViewWidth / UIRTViewer::kHalfViewHeight);
    }
}

PlayerInfo* UISelectorElement::GetPlayerInfo() const {
    return PlayerInfos::GetPlayerInfo(_playerIndex, UISelector::gameMode);
}

bool UISelectorElement::isNetworkPlayer() const {
    const PlayerInfo* slot = GetPlayerInfo();
    return slot && slot->inputType == eInputType::Netw;
}

void UISelectorElement::Reflesh() {
    // Taking the flag down here keeps repeated GetElement calls from rewriting the label when
    // nothing has changed.
    if (std::exchange(hasChange, false)) {
        RefleshInput();
    }
}

void UISelectorElement::RefleshInput() {
    // A network player's label is left alone, so a text given through SetOwnerName stays.
    if (const PlayerInfo* slot = GetPlayerInfo(); slot && !isNetworkPlayer()) {
        _input->SetText(EnumName(slot->inputType));
    }
}

void UISelectorElement::ChangeInput() {
    PlayerInfo& slot = *GetPlayerInfo();
    // Steps through the input types below LocalNum and wraps to the first, so the button cannot
    // reach LocalNum or anything after it.
    slot.SetInputType(static_cast<eInputType>((ToInt(slot.inputType) + 1) % ToInt(eInputType::LocalNum)));
    RefleshInput();
}

void UISelectorElement::SetOwnerName(std::string text) {
    _input->object().SetActive(true);
    _input->SetText(std::move(text));
    _changeAiLevel->SetActive(GetPlayerInfo()->inputType == eInputType::Cpu);
}

void UISelectorElement::SetVisible(bool visible) {
    // Acts on a change alone, as OnFrame may ask for the same state again in each frame and would
    // restart the fades.
    if (std::exchange(_isVisible, visible) == visible) {
        return;
    }
    if (visible) {
        Log::Info("SetVisible:{0}", instantiateIndex);
        _fade->FadeOut();
    } else {
        // An open picker must not outlast the panel it belongs to.
        _unitSelector->Fadeout();
        _gadgetSelector->Fadeout();
        _fade->object().SetActive(false);
        _fade->FadeIn();
    }
}

void UISelectorElement::SetChecked(bool checked) {
    _check->SetActive(checked);
    SetBackGroundVisible(checked && hasBackGround() && UISelector::isOnline());
}

void UISelectorElement::SetBlocksPointer(bool blocks) { _canvasGroup->SetBlocksPointer(blocks); }

void UISelectorElement::SetCameraVisible(bool visible) {
    if (!viewModelCamera()) {
        return;
    }
    _creatureViewModel.SetVisible(visible);
    _renderTex->SetEnabled(visible);
    // With the preview gone the stage picture takes its place, unless the backgrounds are marked
    // as the same.
    if (!visible && !_isBgSame && hasBackGround()) {
        SetBackGroundVisible(true);
    }
}

bool UISelectorElement::LoadCreature(eCreatureType type, Callback<> onFinish) {
    object().SetActive(true);
    _creatureViewModel.SetAltColor(GetPlayerInfo()->color);
    return _creatureViewModel.LoadCreature(type, std::move(onFinish));
}

void UISelectorElement::LoadGadget(eGadgetType type, int hand) {
    if (type != eGadgetType::None) {
        Log::Info("LoadGadget:{0}", type);
        const GadgetDictionary::GadgetInfo& info = *GadgetDictionary::Instance()->GetGadgetInfo(type);
        // Remembers the hand's last gadget that is neither two-handed nor a ride. If a one-handed
        // gadget is followed by a two-handed one, the first stays remembered.
        if (!info.isTwoHand() && info.gadgetCategory() != eGadgetCategory::Ride) {
            prevGadget.at(hand) = type;
        }
    }
    _creatureViewModel.LoadGadget(type, hand);
}

eGadgetType UISelectorElement::GetGadget(int hand) const { return GetPlayerInfo()->GetGadget(hand); }

void UISelectorElement::SetGadgetReal(int hand, eGadgetType type) {
    GetPlayerInfo()->SetGadget(hand, type);
    LoadGadget(type, hand);
}

void UISelectorElement::ChangeColor(int step) {
    const int count = _creatureViewModel.altColorsCount();
    // Skips a creature without alternative colours, for which Wrapped would divide by zero. With
    // four colours, a step of -1 from colour 0 gives 3.
    if (count > 0 && !isNetworkPlayer()) {
        const int color = Wrapped(_creatureViewModel.altColor() + step, count);
        _creatureViewModel.SetAltColor(color);
        GetPlayerInfo()->color = color;
    }
}

void UISelectorElement::ChangeCpuLevel(int step) {
    constexpr int kLevelCount = 3;
    if (PlayerInfo& slot = *GetPlayerInfo(); slot.inputType == eInputType::Cpu) {
        // Levels run from 0 to 2, so a step up from 2 returns to 0. The label is written again
        // afterwards to show the new level.
        slot._aiLevel = Wrapped(slot._aiLevel + step, kLevelCount);
        SetOwnerName(slot.GetInputDesc());
    }
}

void UISelectorElement::KnockDownCount() {
    constexpr int kChoices = 3;
    PlayerInfo& slot = *GetPlayerInfo();
    // Stored from 0 to 2 but shown one higher: a press at 2 stores 0, and the label reads 1.
    slot.knockDown = Wrapped(slot.knockDown + 1, kChoices);
    SetKnockDownCount(slot.knockDown);
}

void UISelectorElement::SetKnockDownCount(int count) {
    if (_knockDownCount) {
        _knockDownCount->SetText(Format("{0} Knock Down Count", count + 1));
    }
}

void UISelectorElement::LoadBg(int stage) {
    if (std::exchange(_stageIndex, stage) != stage) {
        // The earlier load is stopped first, or it could finish later and show the wrong stage. A
        // repeated request for the same stage leaves the running load alone.
        _loadingBackground.Stop();
        _loadingBackground = StartRoutine(LoadBackGround());
    }
}

Routine UISelectorElement::LoadBackGround() {
    constexpr Color kDimmed{0.8f, 0.8f, 0.8f, 1};
    co_await _background.Load(_stageIndex, _bg);
    _bg->SetColor(kDimmed);

    // Read after the wait, because the player may have moved on or gone back while the picture was
    // loading.
    const bool hasChosen =
        _check->activeSelf() || _uiSelector->GetPlayerState(_playerIndex) == UISelector::eSTATE::STAGE;
    SetBackGroundVisible(hasChosen && !_isBgSame && UISelector::isOnline());
}

void UISelectorElement::Clear() {
    // Stopped first, or a running load could put a picture back. The index of -1 lets LoadBg take
    // the same stage again: after LoadBg(3) and Clear, another LoadBg(3) starts a load.
    _loadingBackground.Stop();
    _stageIndex = -1;
    _bg->SetEnabled(false);
    _bg->SetTexture(nullptr);
}

void UISelectorElement::SetBgSame(bool same) {
    _isBgSame = same;
    SetBackGroundVisible(!same && hasBackGround());
}

bool UISelectorElement::hasBackGround() const { return static_cast<bool>(_bg->texture()); }

// An enabled picture is not enough: the view model must also report a clear camera background.
bool UISelectorElement::isBackGroundVisible() const { return _bg->enabled() && _creatureViewModel.clearCameraBg(); }

void UISelectorElement::SetBackGroundVisible(bool visible) { _bg->SetEnabled(visible); }

}  // namespace zentrox
