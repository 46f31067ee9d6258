#include "menus/loadout/ui_equipment.h"

#include "engine/core/time.h"
#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/ui_group.h"
#include "framework/localization/text_localizer.h"
#include "framework/match/player_infos.h"
#include "framework/save/save_data_manager.h"
#include "input/control_manager.h"
#include "menus/details/ui_unit_param.h"
#include "menus/home/ui_home.h"
#include "menus/loadout/ui_skill_list.h"
#include "menus/pickers/ui_gadget_selector.h"
#include "menus/pickers/ui_unit_selector.h"
#include "online/network_coop.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

SaveDataManager& manager() { return *SaveDataManager::Instance(); }
Savedata& save() { return manager().currentSavedata(); }

bool IsTwoHand(eGadgetType type) { return GadgetDictionary::Instance()->GetGadgetInfo(type)->isTwoHand(); }

}  // namespace

REGISTER_COMPONENT(UIEquipmentElement);
REGISTER_COMPONENT(UIEquipment);

void UIEquipmentElement::ListFields(FieldList& fields) {
    UIEquipmentElementBase::ListFields(fields);
    fields.Add("_equipment", _equipment);
    fields.Add("_number", _number);
    fields.Add("_selectables", _selectables);
    fields.Add("_skillList", _skillList);
}

void UIEquipmentElement::ListActions(ActionList& actions) {
    actions.Add("StartUnitSelect", this, &UIEquipmentElement::StartUnitSelect);
    actions.Add("StartGadgetSelect", this, &UIEquipmentElement::StartGadgetSelect);
}

UnitParamForSave* UIEquipmentElement::GetUnit() const {
    return _currentUnit > 0 && SaveDataManager::isExists() ? save().GetUnit(_currentUnit) : nullptr;
}

void UIEquipmentElement::SetPartyIndex(int slot) {
    _index = slot;
    _number->SetText(Format("{0}", slot + 1));
    if (_skillList) {
        _skillList->partyIndex = slot;
    }
}

void UIEquipmentElement::OnEnable() { _equipment->ShowMember(*this); }

void UIEquipmentElement::StartUnitSelect() { _equipment->StartUnitSelect(_index); }

void UIEquipmentElement::StartGadgetSelect(int hand) {
    if (GetUnit()) {
        _equipment->StartGadgetSelect(_index, hand);
    }
}

eGadgetType UIEquipmentElement::GetGadget(int hand) const {
    const UnitParamForSave* unit = GetUnit();
    const GadgetParamForSave* entry = unit ? save().GetGadget(unit->_equipment.at(hand)) : nullptr;
    return entry ? entry->_gadget : eGadgetType::None;
}

void UIEquipmentElement::SetGadgetReal(int hand, eGadgetType type) {
    UIEquipmentElementBase::SetGadgetReal(hand, type);
    if (type == eGadgetType::None) {
        if (UnitParamForSave* unit = GetUnit()) {
            unit->_equipment.at(hand) = 0;
        }
    }
}

void UIEquipmentElement::RemoveGadgets(eGadgetType type, int hand) {
    if (!SaveDataManager::isExists()) {
        return;
    }
    const auto entry = std::ranges::find(save()._gadgetParamForSave, type, &GadgetParamForSave::_gadget);
    if (entry != save()._gadgetParamForSave.end() && entry->_count > 0) {
        entry->RemoveEquipment(_currentUnit, hand);
    }
}

void UIEquipmentElement::SetUnit(UnitParamForSave* unit) {
    const int id = unit ? unit->_id : 0;
    if (id != _currentUnit) {
        Clear();
    }
    if (unit) {
        _currentUnit = id;
        SetCreatureName(unit);
        GadgetParamForSave* left = unit->GetGadgetParam(0);
        GadgetParamForSave* right = unit->GetGadgetParam(1);
        SetGadget(0, left, false);
        SetGadget(1, right, false);
        return;
    }
    // The unit that leaves keeps what it holds.
    _currentUnit = 0;
    SetGadget(0, nullptr, false);
    SetGadget(1, nullptr, false);
    SetCreatureName(nullptr);
    SetGadgetName(0, std::string());
    SetGadgetName(1, std::string());
}

bool UIEquipmentElement::SetGadget(int hand, GadgetParamForSave* entry, bool checkTwoHand) {
    const int other = 1 - hand;
    const int entryId = entry ? entry->_id : 0;
    UnitParamForSave* unit = GetUnit();
    if (unit && unit->_equipment.at(hand) == entryId && _edited.at(hand)) {
        if (checkTwoHand && IsTwoHand(unit->GetGadgetType(other))) {
            SetGadget(other, nullptr, true);
            return true;
        }
        return false;
    }
    _edited.at(hand) = true;
    UIEquipmentElementBase::SetGadget(hand, entry ? entry->_gadget : eGadgetType::None, true, checkTwoHand);
    if (!unit) {
        return true;
    }
    unit->_equipment.at(hand) = entryId;

    // The entry may have moved in memory: find it again by its id.
    GadgetParamForSave* stock = save().GetGadget(entryId);
    if (!stock || stock->_count <= 0) {
        return true;
    }
    stock->AddEquipment(unit->_id, hand);
    while (stock->equipedCount() > stock->_count) {
        int holder = 0;
        int heldBy = 0;
        if (!stock->GetNextRemoveUnit(holder, heldBy)) {
            break;
        }
        if (holder == unit->_id && unit->_equipment.at(other) == entryId) {
            SetGadget(other, nullptr, true);
            continue;
        }
        if (_equipment->RemoveEquiment(entryId, holder, *this)) {
            continue;
        }
        if (holder != unit->_id) {
            if (UnitParamForSave* owner = save().GetUnit(holder)) {
                owner->RemoveEquipment(entryId);
            }
        }
        stock->RemoveAtZero();
    }
    return true;
}

void UIEquipmentElement::Reflesh() { UIEquipmentElementBase::Reflesh(); }

void UIEquipmentElement::ChangeColor(int step) {
    ModelViewerCreature* preview = UIHome::isExists() ? UIHome::Instance()->GetViewModel(_index) : nullptr;
    PlayerInfo* player = PlayerInfos::GetPlayerInfo(_index, eGameMode::Campaign);
    const int count = preview ? preview->altColorsCount() : 0;
    if (count <= 0 || !player) {
        return;
    }
    player->color = (player->color + step + count) % count;
    preview->SetAltColor(player->color);
}

void UIEquipment::ListFields(FieldList& fields) {
    fields.Add("_unitSelector", _unitSelector);
    fields.Add("_gadgetSelector", _gadgetSelector);
    fields.Add("_unitParams", _unitParams);
    fields.Add("_home", _home);
    fields.Add("_equipmentElements", _equipmentElements);
    fields.Add("_padSelection", _padSelection);
    fields.Add("_canvasGroup", _canvasGroup);
}

void UIEquipment::OnCreate() {
    _padSelection->ExpandColumn(2);
    for (int slot = 0; slot < std::ssize(_equipmentElements); ++slot) {
        _equipmentElements[slot]->SetPartyIndex(slot);
    }
}

bool UIEquipment::isPartnerShown() const {
    return !NetworkCoop::IsCoop() && save().HasFeatureUnlocked(eUnlockFeatures::TwoParty);
}

void UIEquipment::OnEnable() {
    SetCanvasAlpha(1);
    auto& line = _padSelection->selection().at(0)._selectable;
    line.clear();
    for (const Ref<UIEquipmentElement>& member : _equipmentElements) {
        member->object().SetActive(member->partyIndex() == 0 || isPartnerShown());
        if (member->object().activeSelf()) {
            line.insert(line.end(), member->selectables().begin(), member->selectables().end());
        }
    }
    _padSelection->CalcFeedback();
}

// A member's own hooks have run by then.
void UIEquipment::ShowMember(UIEquipmentElement& member) {
    const int slot = member.partyIndex();
    UnitParamForSave* unit = manager().GetCampaignSelectedUnit(slot);
    if (slot == 0 && !unit) {
        unit = UIHome::selectedUnitParam();
    }
    member.SetUnit(unit);
    if (const Ref<UIUnitParam>& panel = _unitParams[slot]) {
        panel->Reflesh(unit);
    }
    member.Reflesh();
    if (member.skillList()) {
        member.skillList()->Reflesh();
    }
}

void UIEquipment::OnDisable() {
    _unitSelector->object().SetActive(false);
    _gadgetSelector->object().SetActive(false);
}

bool UIEquipment::isPickerShown() const {
    return _unitSelector->object().activeSelf() || _gadgetSelector->object().activeSelf();
}

void UIEquipment::OnFrame() {
    if (!ControlManager::isExists() || isPickerShown()) {
        return;
    }
    ControlManager& controls = *ControlManager::Instance();
    const int step = controls.GetButtonDown(0, eBUTTONS::RB) ? 1 : (controls.GetButtonDown(0, eBUTTONS::LB) ? -1 : 0);
    if (step == 0) {
        return;
    }
    const bool onPartner = _equipmentElements[1]->object().activeSelf() && _padSelection->line() == 0 &&
                           _padSelection->currentIndex() >= kLeaderButtons;
    ChangeColor(onPartner ? 1 : 0, step);
}

void UIEquipment::ChangeColor(int slot, int step) { _equipmentElements.at(slot)->ChangeColor(step); }

void UIEquipment::SetCanvasAlpha(float alpha) {
    _canvasGroup->SetOpacity(alpha);
    for (int slot = 0; slot < std::ssize(_unitParams); ++slot) {
        if (const Ref<UIUnitParam>& panel = _unitParams[slot]) {
            if (const Ref<UiGroup> group = panel->canvasGroup()) {
                group->SetOpacity(slot == 1 && !_home->GetUnit(1) ? 0 : alpha);
            }
        }
    }
}

void UIEquipment::StartUnitSelect(int slot) {
    _unitSelector->SetInputId(0);
    _unitSelector->canSelectEmpty = slot > 0;
    _unitSelector->disableSelected = false;
    _unitSelector->SetSelectedUnit(manager().GetCampaignSelectedUnitId(slot));
    _unitSelector->ClearDisableUnit();
    if (slot > 0) {
        _unitSelector->AddDisableUnit(manager().GetCampaignSelectedUnitId(0));
    }
    _unitSelector->object().SetActive(false);
    _unitSelector->object().SetActive(true);
    _unitSelector->onSelected = {this, [this, slot](UnitParamForSave* unit) {
                                     SetCanvasAlpha(1);
                                     OnSelectedUnit(unit, slot);
                                 }};
    _unitSelector->additiveBackAction = {this, [this] { SetCanvasAlpha(1); }};
    _unitSelector->onCancel = {this, [this] { SetCanvasAlpha(1); }};
    SetCanvasAlpha(0);
}

void UIEquipment::OnSelectedUnit(UnitParamForSave* unit, int slot) {
    const Ref<UIEquipmentElement>& partner = _equipmentElements[1];
    if (unit && slot == 0 && partner->object().activeSelf() && partner->GetUnit() == unit) {
        OnSetUnit(_equipmentElements[0]->GetUnit(), 1);
    }
    OnSetUnit(unit, slot);
    _confirmEffect = StartRoutine(ConfirmEffect());
}

void UIEquipment::OnSetUnit(UnitParamForSave* unit, int slot) {
    _equipmentElements.at(slot)->SetUnit(unit);
    if (unit) {
        manager().SetCampaignSelectedUnit(slot, unit->_id);
    }
    _home->SetUnit(unit, slot);
}

void UIEquipment::StartGadgetSelect(int slot, int hand) {
    const UnitParamForSave* unit = _equipmentElements.at(slot)->GetUnit();
    _gadgetSelector->SetInputId(0);
    _gadgetSelector->SetSelectedGadget(unit ? unit->_equipment.at(hand) : 0);
    _gadgetSelector->disableSelected = false;
    _gadgetSelector->object().SetActive(false);
    _gadgetSelector->object().SetActive(true);
    SetCanvasAlpha(0);
    _gadgetSelector->onSelected = {this, [this, slot, hand](GadgetParamForSave* entry) {
                                       SetCanvasAlpha(1);
                                       OnSelectedGadget(entry, slot, hand);
                                   }};
    _gadgetSelector->additiveBackAction = {this, [this] { SetCanvasAlpha(1); }};
}

void UIEquipment::OnSelectedGadget(GadgetParamForSave* entry, int slot, int hand) {
    const Ref<UIEquipmentElement>& member = _equipmentElements.at(slot);
    if (member->SetGadget(hand, entry, true)) {
        manager().SetFlags(SavedataFlags::equipmentEdited);
        _home->SetUnit(member->GetUnit(), slot);
        _confirmEffect = StartRoutine(ConfirmEffect());
    }
}

bool UIEquipment::RemoveEquiment(int entryId, int unitId, const UIEquipmentElement& asking) {
    const Ref<UIEquipmentElement>& other = _equipmentElements.at(asking.partyIndex() ^ 1);
    UnitParamForSave* unit = other && other->object().activeSelf() ? other->GetUnit() : nullptr;
    if (!unit || unit->_id != unitId) {
        return false;
    }
    for (int hand = 0; hand < 2; ++hand) {
        if (unit->_equipment.at(hand) == entryId) {
            other->SetGadget(hand, nullptr, true);
            _home->SetUnit(unit, other->partyIndex());
            return true;
        }
    }
    return false;
}

void UIEquipment::SetPartnerSelect() { _padSelection->SetCursor(0, kLeaderButtons); }

void UIEquipment::SetSkillSelect(eSkills skill) {
    const Ref<UISkillList> skills = _equipmentElements[0]->skillList();
    if (!skills) {
        return;
    }
    skills->Reflesh();
    const int row = skills->GetElementIndex(static_cast<eSkillFlags>(1 << ToInt(skill)));
    if (row >= 0) {
        _padSelection->SetCursor(1, row);
    }
}

Routine UIEquipment::ConfirmEffect() {
    for (float t = 0; t < 1; t += 2 * Time::delta()) {
        _canvasGroup->SetOpacity(0.5f + 0.5f * t);
        co_await NextFrame{};
    }
    _canvasGroup->SetOpacity(1);
}

}  // namespace zentrox
