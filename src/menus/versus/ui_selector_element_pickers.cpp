/*
 * Opens, places and closes a panel's creature and gadget pickers. A pad or a click leads to one of
 * the Start methods, which fills a picker, hangs callbacks on it and hands it to OpenPicker. A
 * choice is not stored here but goes to the shared UISelector with the slot number. Opening hides
 * the back button, so the ways out of a picker have to show it again.
 */
#include "creatures/creature_dictionary.h"
#include "engine/ui/ui_rect.h"
#include "framework/match/player_info.h"
#include "menus/pickers/ui_gadget_selector.h"
#include "menus/pickers/ui_unit_selector.h"
#include "menus/versus/ui_selector.h"
#include "menus/versus/ui_selector_element.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

bool UISelectorElement::isGridSelecting() const {
    return _unitSelector->isActiveAndEnabled() || _gadgetSelector->isActiveAndEnabled();
}

void UISelectorElement::StartCreatureSelect(int pad) {
    // An open picker would have its callbacks replaced under it, and a remote player chooses on
    // his own device, so both cases are ignored.
    if (isNetworkPlayer() || isGridSelecting()) {
        return;
    }
    _unitSelector->SetUnits(CreatureDictionary::Instance()->GetVersusAvailableCreatures());
    _unitSelector->SetSelectedUnit(ToInt(GetPlayerInfo()->creatureType));
    _unitSelector->onSelected = {this, [this](const UnitParamForSave* unit) {
                                     _uiSelector->SetCreature(_playerIndex, unit->GetCreatureType());
                                     ShowBackButton(true);
                                 }};
    _unitSelector->onCancel = {this, [this] { ShowBackButton(true); }};
    OpenPicker(*_unitSelector, pad);
}

void UISelectorElement::StartGadgetSelect(int hand, int pad) {
    if (isNetworkPlayer() || isGridSelecting()) {
        return;
    }
    _gadgetSelector->SetGadgets(GadgetDictionary::Instance()->GetVersusAvailableGadgets());
    _gadgetSelector->SetSelectedGadget(ToInt(GetGadget(hand)));
    _gadgetSelector->onSelected = {this, [this, hand](const GadgetParamForSave* entry) {
                                       // A null entry stands for an empty hand.
                                       const eGadgetType type = entry ? entry->_gadget : eGadgetType::None;
                                       _uiSelector->SetGadget(_playerIndex, hand, type, true, true);
                                       ShowBackButton(true);
                                   }};
    OpenPicker(*_gadgetSelector, pad);
}

bool UISelectorElement::isPointersPanel() const { return UISelector::IsEditedByFirstPad(_playerIndex); }

void UISelectorElement::OnClickedName() {
    if (isPointersPanel()) {
        StartCreatureSelect(0);
    }
}

void UISelectorElement::OnClickedGadget(int hand) {
    if (isPointersPanel()) {
        StartGadgetSelect(hand, 0);
    }
}

void UISelectorElement::OnClickedFigure() {
    if (isPointersPanel()) {
        ChangeColor(+1);
    }
}

void UISelectorElement::OpenPicker(UIGridSelector& picker, int pad) {
    // Place and pad are set before the picker becomes active, so it does not start with those of
    // its last use.
    PlacePickers();
    picker.SetInputId(pad);
    picker.splitCount = 1;
    picker.object().SetActive(true);
    ShowBackButton(false);
}

// A player who is alone gets the whole screen. With others, the picker shrinks into the panel and leaves them theirs.
void UISelectorElement::PlacePickers() {
    constexpr float kSharedScale = 0.5f;
    const UiRect& screen = UiRect::Of(_uiSelector->object());
    const bool isShared = _uiSelector->isSharedByPads();
    const UiRect& room = isShared ? UiRect::Of(object()) : screen;
    const float scale = isShared ? kSharedScale : 1;

    // The rect keeps the whole screen's size and is shrunk by scale, so the layout inside stays
    // the same. On a 1920 by 1080 screen with shared pads it covers 960 by 540 at the panel's
    // position.
    _backRect->SetSize(screen.size());
    _backRect->transform().SetLocalScale({scale, scale, 1});
    _backRect->transform().SetPosition(room.transform().position());
}

void UISelectorElement::OnCancelGadgetSelect() { ShowBackButton(true); }

void UISelectorElement::ShowBackButton(bool shown) {
    // The back button belongs to the whole screen and follows the first slot's pickers; those of
    // another slot leave it as it is.
    if (_playerIndex == 0) {
        _uiSelector->ShowBackButton(shown);
    }
}

void UISelectorElement::CancelSelector() {
    for (const Ref<UIGridSelector>& picker :
         {Ref<UIGridSelector>(_unitSelector), Ref<UIGridSelector>(_gadgetSelector)}) {
        if (picker->isActiveAndEnabled()) {
            picker->GetComponent<uGuiPadSelection>()->CancelTo();
        }
    }
}

}  // namespace zentrox
