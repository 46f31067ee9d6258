/*
 * Runs the menu that turns owned units and gadget pieces into souls. A choice opens a picker, the
 * picked item is put to the player in a question with its price, and agreeing leads to SellUnit or
 * SellGadget. Items without a store instance are paid for on the spot; the others are first
 * consumed through Accounts, and OnConsumed pays once the store has agreed. Between these steps
 * only the item's id is carried, and the save is searched again each time. The menu group is
 * hidden meanwhile, and OnFrame brings it back when nothing covers it.
 */
#include "menus/shop/ui_sell.h"

#include "creatures/creature_dictionary.h"
#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "framework/localization/localization.h"
#include "framework/save/save_data_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "menus/dialogs/ui_dialog.h"
#include "menus/home/ui_home.h"
#include "menus/pickers/ui_gadget_selector.h"
#include "menus/pickers/ui_unit_selector.h"
#include "online/account/accounts.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network_waiting.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

constexpr Color kUnavailable{1, 1, 1, 0.05f};

SaveDataManager& manager() { return *SaveDataManager::Instance(); }
Savedata& save() { return manager().currentSavedata(); }

/// Nothing cancels a sale that the store is making.
const UINetworkWaiting::CancelAction& StoreWait() {
    // Kept for the whole run, so Activate and Deactivate are handed the same pointer.
    static const UINetworkWaiting::CancelAction wait = std::make_shared<const std::function<void()>>([] {});
    return wait;
}

void SetButtonInteractable(const Ref<uGuiPadSelection>& cursor, int index, bool interactable) {
    if (const Ref<Control> control = cursor->GetSelectable(0, index)) {
        control->SetInteractable(interactable);
    }
}

}  // namespace

REGISTER_COMPONENT(UISell);

void UISell::ListFields(FieldList& fields) {
    fields.Add("_unitSelector", _unitSelector);
    fields.Add("_gadgetSelector", _gadgetSelector);
    fields.Add("_dialog", _dialog);
    fields.Add("_buyOrSel", _buyOrSel);
    fields.Add("_thisGroup", _thisGroup);
    fields.Add("_creatureImage", _creatureImage);
    fields.Add("_gadgetImage", _gadgetImage);
}

void UISell::ListActions(ActionList& actions) {
    actions.Add("StartUnitSelect", this, &UISell::StartUnitSelect);
    actions.Add("StartGadgetSelect", this, &UISell::StartGadgetSelect);
    actions.Add("Fadeout", this, &UISell::Fadeout);
}

void UISell::OnCreate() { _padSelection = GetComponent<uGuiPadSelection>(); }

int UISell::UnitPrice(const UnitParamForSave& unit) {
    // The halves are divided separately, so in whole numbers a price of 101 and upgrades of 51
    // give 50 + 25 = 75, not 76.
    return CreatureDictionary::Instance()->GetCreatureInfo(unit._creature)->Price() / 2 + unit.GetAllSouls() / 2;
}

int UISell::GadgetPrice(const GadgetParamForSave& entry) {
    return GadgetDictionary::Instance()->GetGadgetInfo(entry._gadget)->Price() / 2;
}

void UISell::OnEnable() {
    RefleshInterective();
    if (_buyOrSel) {
        _buyOrSel->SetOpacity(0);
    }
    if (UIHome::isExists()) {
        // Kept as a member so that OnDisable can hand UIHome the same pointer it was given here.
        _backAction = std::make_shared<const std::function<void()>>([this] { Fadeout(); });
        UIHome::Instance()->AddBackAction(_backAction);
    }
}

void UISell::OnDisable() {
    if (_buyOrSel) {
        _buyOrSel->SetOpacity(1);
    }
    if (UIHome::isExists() && _backAction) {
        UIHome::Instance()->RemoveBackAction(_backAction);
    }
    _backAction.reset();
    // A sale may have hidden the group; it must not stay at 0 for the next opening.
    _thisGroup->SetOpacity(1);
}

// However a picker or the question closed, the menu comes back.
void UISell::OnFrame() {
    // The wait for the store counts as busy too, so the menu stays hidden after the question has
    // closed until the store has answered.
    const bool busy = _unitSelector->object().activeSelf() || _gadgetSelector->object().activeSelf() ||
                      _dialog->object().activeSelf() || UINetworkWaiting::isActive();
    if (!busy && _thisGroup->opacity() < 1) {
        Restore();
    }
}

void UISell::Fadeout() {
    if (_padSelection->isActive()) {
        _padSelection->FadeOut();
    } else {
        object().SetActive(false);
    }
}

void UISell::RefleshInterective() {
    // At least one unit must remain beyond the party: with a second member chosen, two units leave
    // nothing to sell and a third enables the button.
    const int party = manager().GetCampaignSelectedUnitId(1) > 0 ? 2 : 1;
    const bool units = std::ssize(save()._unitParams) > party;
    const bool gadgets = !save()._gadgetParamForSave.empty();
    SetButtonInteractable(_padSelection, 0, units);
    SetButtonInteractable(_padSelection, 1, gadgets);
    _creatureImage->SetColor(units ? Color::white : kUnavailable);
    _gadgetImage->SetColor(gadgets ? Color::white : kUnavailable);
}

void UISell::Restore() {
    _thisGroup->SetOpacity(1);
    RefleshInterective();
}

void UISell::StartUnitSelect() {
    // Marks from an earlier opening go first, since the party may have changed; then its present
    // members are barred.
    _unitSelector->ClearDisableUnit();
    for (int member = 0; member < 2; ++member) {
        if (const int id = manager().GetCampaignSelectedUnitId(member); id > 0) {
            _unitSelector->AddDisableUnit(id);
        }
    }
    _unitSelector->disableSelected = false;
    _unitSelector->SetSelectedUnit(-1);
    _unitSelector->object().SetActive(true);
    _unitSelector->onSelected = {this, &UISell::OnSelectedUnit};
    _unitSelector->additiveBackAction = {this, &UISell::Restore};
    _thisGroup->SetOpacity(0);
}

void UISell::StartGadgetSelect() {
    _gadgetSelector->disableSelected = true;
    _gadgetSelector->object().SetActive(true);
    _gadgetSelector->onSelected = {this, &UISell::OnSelectedGadget};
    _gadgetSelector->additiveBackAction = {this, &UISell::Restore};
    _thisGroup->SetOpacity(0);
}

void UISell::OnSelectedUnit(UnitParamForSave* unit) {
    if (!unit) {
        return;
    }
    // The question is answered later, so it carries the id instead of the pointer, and SellUnit
    // looks the unit up again.
    const int id = unit->_id;
    const std::string name = CreatureDictionary::Instance()->GetCreatureInfo(unit->_creature)->Name();
    _unitSelector->object().SetActive(false);
    _dialog->Put(Format(Localization::Get(LocalizedTextKey::UI_SELL_CONFIRM), name, UnitPrice(*unit)),
                 {this, [this, id] { SellUnit(id); }}, {this, &UISell::StartUnitSelect});
    _dialog->SetIcon(nullptr);
}

void UISell::OnSelectedGadget(GadgetParamForSave* entry) {
    if (!entry) {
        return;
    }
    const int id = entry->_id;
    const std::string name = GadgetDictionary::Instance()->GetGadgetInfo(entry->_gadget)->GetName();
    _gadgetSelector->object().SetActive(false);
    _dialog->Put(Format(Localization::Get(LocalizedTextKey::UI_SELL_CONFIRM), name, GadgetPrice(*entry)),
                 {this, [this, id] { SellGadget(id); }}, {this, &UISell::StartGadgetSelect});
    _dialog->SetIcon(nullptr);
}

void UISell::SellUnit(int unitId) {
    UnitParamForSave* unit = save().GetUnit(unitId);
    if (!unit) {
        return;
    }
    if (!unit->isSp()) {
        // UnitPrice reads the unit, so the souls are credited before it is deleted.
        manager().SetSouls(manager().souls() + UnitPrice(*unit));
        save().DeleteUnit(*unit);
        Restore();
        return;
    }
    // The exchange sets the flag and returns its old value, so a second store sale stops here
    // until OnConsumed clears it.
    if (std::exchange(_selling, true)) {
        return;
    }
    UINetworkWaiting::Activate(StoreWait(), true);
    Accounts::ComsumeShopItem(unit->_inst, Callback<bool, std::string>{this, [this, unitId](bool success, std::string) {
                                                                           OnConsumed(success, unitId, true);
                                                                       }});
}

void UISell::SellGadget(int entryId) {
    GadgetParamForSave* entry = save().GetGadget(entryId);
    if (!entry) {
        return;
    }
    // _inst lists only the pieces that came from the store, and the others are sold first. With a
    // count of 3 and one instance, two sales are settled here (3 > 1, 2 > 1) and the third (1 > 1
    // fails) goes to the store.
    if (entry->_count > std::ssize(entry->_inst)) {
        manager().SetSouls(manager().souls() + GadgetPrice(*entry));
        entry->_count > 1 ? void(--entry->_count) : save().DeleteGadget(*entry);
        Restore();
        return;
    }
    // The empty test comes first, so returning for it does not leave _selling set.
    if (entry->_inst.empty() || std::exchange(_selling, true)) {
        return;
    }
    UINetworkWaiting::Activate(StoreWait(), true);
    Accounts::ComsumeShopItem(entry->_inst.front(),
                              Callback<bool, std::string>{this, [this, entryId](bool success, std::string) {
                                                              OnConsumed(success, entryId, false);
                                                          }});
}

void UISell::OnConsumed(bool success, int id, bool isUnit) {
    // Cleared on failure as well, or no later store sale could start.
    _selling = false;
    UINetworkWaiting::Deactivate(StoreWait());
    if (!success) {
        UIDialogNetwork::Instance()->PutConfirm(Localization::Get(LocalizedTextKey::UI_SPMONEY_ERROR), nullptr);
        Restore();
        return;
    }
    if (isUnit) {
        if (UnitParamForSave* unit = save().GetUnit(id)) {
            manager().SetSouls(manager().souls() + UnitPrice(*unit));
            save().DeleteUnit(*unit);
        }
    } else if (GadgetParamForSave* entry = save().GetGadget(id)) {
        manager().SetSouls(manager().souls() + GadgetPrice(*entry));
        if (entry->_count < 2) {
            save().DeleteGadget(*entry);
        } else {
            // SellGadget sent the front instance to the store, so the front is the one to drop;
            // UIShop::BuyGadget adds new ones at the back.
            entry->_inst.erase(entry->_inst.begin());
            --entry->_count;
        }
    }
    // The store has already used up the instance, so the save is written at once to match it.
    manager().Save();
    Restore();
}

}  // namespace zentrox
