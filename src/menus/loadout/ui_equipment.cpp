/*
 * Runs the page on which a leader (slot 0) and a partner (slot 1) get units and gadgets from the
 * save. Each `UIEquipmentElement` shows and edits one member, while `UIEquipment` owns the cursor,
 * the pickers and the link to the home menu. A button opens a picker through the page, and the
 * picker's callback brings the choice back to the element, which writes it to the save and takes
 * surplus copies from other holders. Slots must be numbered before members are shown, since
 * `ShowMember` looks up everything by slot.
 */
#include "menus/loadout/ui_equipment.h"

#include <algorithm>

#include "battle/battle_initializer.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/stage/stage_dictionary.h"
#include "battle/tutorial/tutorial_practice.h"
#include "creatures/spawning/creature_spawner_practice.h"
#include "engine/core/time.h"
#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/ui_group.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/prefs/player_prefs.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/sound/sound_manager.h"
#include "input/control_manager.h"
#include "menus/details/ui_param_cursor.h"
#include "menus/details/ui_unit_param.h"
#include "menus/dialogs/ui_dialog.h"
#include "menus/home/ui_home.h"
#include "menus/lists/ui_scroller.h"
#include "menus/loadout/ui_skill_list.h"
#include "menus/pickers/ui_gadget_selector.h"
#include "menus/pickers/ui_unit_selector.h"
#include "online/network_coop.h"
#include "touch/cursor/pad_selection.h"
#include "touch/cursor/ui_touch_cursor.h"

namespace zentrox {
namespace {

SaveDataManager& manager() { return *SaveDataManager::Instance(); }
Savedata& save() { return manager().currentSavedata(); }

// Gets asked about `None` too, as when both hands of a unit are empty, so the dictionary needs an
// entry for it.
bool IsTwoHand(eGadgetType type) { return GadgetDictionary::Instance()->GetGadgetInfo(type)->isTwoHand(); }

PlayerInfo* CampaignPlayer(int slot) { return PlayerInfos::GetPlayerInfo(slot, eGameMode::Campaign); }

eInputType InputOf(int slot) {
    const PlayerInfo* player = CampaignPlayer(slot);
    // A slot without player info counts as a computer, so callers need no null check of their own.
    return player ? player->inputType : eInputType::Cpu;
}

/// The first pad picks for the leader and for a computer partner, the second for a partner of its own.
constexpr int kSecondPad = 1;
/// Lines of cells that a picker shows at once, on the whole screen and on half of it.
constexpr int kFullPickerLines = 5;
constexpr int kSplitPickerLines = 2;

}  // namespace

REGISTER_COMPONENT(UIEquipmentElement);
REGISTER_COMPONENT(UIEquipment);

void UIEquipmentElement::ListFields(FieldList& fields) {
    UIEquipmentElementBase::ListFields(fields);
    fields.Add("_equipment", _equipment);
    fields.Add("_number", _number);
    fields.Add("_selectables", _selectables);
    fields.Add("_skillList", _skillList);
    fields.Add("_startFunction", _startFunction);
}

void UIEquipmentElement::ListActions(ActionList& actions) {
    actions.Add("StartUnitSelect", this, &UIEquipmentElement::StartUnitSelect);
    actions.Add("StartGadgetSelect", this, &UIEquipmentElement::StartGadgetSelect);
    actions.Add("OnStartButton", this, &UIEquipmentElement::OnStartButton);
}

UnitParamForSave* UIEquipmentElement::GetUnit() const {
    // Looked up by id on each call, so the element keeps no pointer into the save. Id 0 means an
    // empty slot and gives null, as does a missing save manager.
    return _currentUnit > 0 && SaveDataManager::isExists() ? save().GetUnit(_currentUnit) : nullptr;
}

void UIEquipmentElement::SetPartyIndex(int slot) {
    _index = slot;
    _number->SetText(Format("{0}", slot + 1));
    if (_skillList) {
        _skillList->partyIndex = slot;
    }
}

void UIEquipmentElement::OnCreate() {
    UIEquipmentElementBase::OnCreate();
    if (!_startFunction) {
        return;
    }
    // The streak that ties the start button to the screen's side, for fingers.
    const Ref<Button> start = _startFunction->GetComponentInParent<Button>();
    // A label that sits under no button takes the overlay itself.
    Transform& place = start ? start->transform() : _startFunction->transform();
    StartRoutine(UITouchCursor::CoAddSideButtonOverray(
        place, [](Ref<SceneObject> overlay) { overlay->transform().SetLocalScale({1.2f, 1.1f, 1}); }));
}

void UIEquipmentElement::OnEnable() { _equipment->ShowMember(*this); }

void UIEquipmentElement::OnStartButton() { _equipment->OnStartButton(_index); }

void UIEquipmentElement::SetInput(eInputType input) {
    _number->SetText(input == eInputType::Cpu ? std::string("CPU") : Format("{0}", _index + 1));
    // Only a partner can change hands between cursors. The leader stays on the page's own cursor
    // whatever the input is.
    if (_index > 0) {
        if (input == eInputType::Local) {
            if (!_multiPlayerSelection) {
                _multiPlayerSelection = object().AddComponent<uGuiPadSelection>();
                _multiPlayerSelection->SetPadIndex(kSecondPad);
                _multiPlayerSelection->ExpandColumn(2);
            }
            _multiPlayerSelection->selection().at(0)._selectable = _selectables;
            _multiPlayerSelection->selection().at(1)._selectable =
                _skillList ? _skillList->selectables() : std::vector<Ref<Control>>{};
            _multiPlayerSelection->SetEnabled(true);
            _multiPlayerSelection->CalcFeedback();
            _multiPlayerSelection->SetCursor(0, 0);
        } else if (_multiPlayerSelection) {
            _multiPlayerSelection->SetEnabled(false);
        }
        if (_skillList) {
            // The skill list follows whichever cursor drives the member: its own for a local
            // player, the page's otherwise.
            _skillList->SetPadSelection(input == eInputType::Local ? _multiPlayerSelection
                                                                   : _equipment->padSelection());
        }
    }
    UpdateStartFanctest();
}

void UIEquipmentElement::UpdateStartFanctest() {
    if (!_startFunction) {
        return;
    }
    using enum LocalizedTextKey;
    if (_index == 0) {
        _startFunction->SetText(Localization::Get(UI_VOSKTEST));
        return;
    }
    // The partner's label names what a press would do next: join while a computer plays, leave
    // otherwise. It reads the stored input, so `SetInputType` has to come before this.
    _startFunction->SetText(Localization::Get(InputOf(_index) == eInputType::Cpu ? UI_2P_ENTRY : UI_2P_QUIT));
}

void UIEquipmentElement::OnFrame() {
    if (!_startFunction) {
        return;
    }
    const Ref<Button> start = _startFunction->GetComponentInParent<Button>();
    if (!start) {
        return;
    }
    // The partner's start belongs to a second pad, and shows only while one is in use.
    const bool shown =
        _index == 0 ? !NetworkCoop::IsCoop() : ControlManager::isExists() && _index < ControlManager::playerCount();
    // Acts only when the state flips. The test runs on the member and not on the button, so a
    // button that was switched off can come back.
    if (shown != start->object().activeSelf()) {
        if (shown) {
            UpdateStartFanctest();
        }
        start->object().SetActive(shown);
    }
}

void UIEquipmentElement::StartUnitSelect() { _equipment->StartUnitSelect(_index); }

void UIEquipmentElement::StartGadgetSelect(int hand) {
    // An empty slot has no hands to fill, so the press is ignored.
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
    // Emptying a hand on the page also empties it in the save, where entry id 0 stands for nothing
    // held. With no current unit, only the display changes.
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
    // An entry whose count has run out is left alone, as is a type the save does not hold.
    if (entry != save()._gadgetParamForSave.end() && entry->_count > 0) {
        entry->RemoveEquipment(_currentUnit, hand);
    }
}

bool UIEquipmentElement::ShowsHandsOf(const UnitParamForSave& unit) const {
    for (int hand = 0; hand < std::ssize(unit._equipment); ++hand) {
        const eGadgetType held = unit.GetGadgetType(hand);
        const eGadgetType beside = unit.GetGadgetType(1 - hand);
        // A two-handed gadget is stored in one hand but shown in both. If hand 0 holds one and
        // hand 1 is empty, hand 1 must show the gadget of hand 0 as well; two ordinary or empty
        // hands are compared one to one.
        if (shownGadget(hand) != (held == eGadgetType::None && IsTwoHand(beside) ? beside : held)) {
            return false;
        }
    }
    return true;
}

void UIEquipmentElement::SetUnit(UnitParamForSave* unit) {
    const int id = unit ? unit->_id : 0;
    // The same unit may hold other gadgets by now, when the data page has brought in another save: it is shown anew.
    if (id != _currentUnit || (unit && !ShowsHandsOf(*unit))) {
        Clear();
    }
    if (unit) {
        // Set before the hands, because `SetGadget` finds the unit to write to through
        // `_currentUnit`.
        _currentUnit = id;
        SetCreatureName(unit);
        // Both entries are read before either is set, since setting one hand can empty the other
        // when a unit holds more copies than the stock has.
        GadgetParamForSave* left = unit->GetGadgetParam(0);
        GadgetParamForSave* right = unit->GetGadgetParam(1);
        // The two-hand check is off while a stored loadout is being shown; it belongs to a choice
        // made by the player.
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

// Puts a stock entry, or nothing for null, into one hand and returns whether anything changed. A
// unit may end up with the other hand emptied, and other units may lose their copy, so that no
// entry is held more often than it is in stock.
bool UIEquipmentElement::SetGadget(int hand, GadgetParamForSave* entry, bool checkTwoHand) {
    const int other = 1 - hand;
    const int entryId = entry ? entry->_id : 0;
    UnitParamForSave* unit = GetUnit();
    // A matching id alone is not enough to stop here: a hand not yet marked in `_edited` still has
    // to be shown, even if the save already agrees.
    if (unit && unit->_equipment.at(hand) == entryId && _edited.at(hand)) {
        // The hand may look full only because the other one holds a two-handed gadget. With such a
        // gadget in hand 1 and id 0 in hand 0, choosing nothing for hand 0 matches the stored id,
        // yet has to take the gadget out of hand 1.
        if (checkTwoHand && IsTwoHand(unit->GetGadgetType(other))) {
            SetGadget(other, nullptr, true);
            return true;
        }
        return false;
    }
    _edited.at(hand) = true;
    UIEquipmentElementBase::SetGadget(hand, entry ? entry->_gadget : eGadgetType::None, true, checkTwoHand);
    // Without a unit, as when `SetUnit` clears the slot, the work ends with the display and the
    // save stays as it was.
    if (!unit) {
        return true;
    }
    unit->_equipment.at(hand) = entryId;

    // The entry may have moved in memory: find it again by its id.
    GadgetParamForSave* stock = save().GetGadget(entryId);
    // Nothing in stock means nothing to share out, which is also the end for a hand that was just
    // emptied.
    if (!stock || stock->_count <= 0) {
        return true;
    }
    stock->AddEquipment(unit->_id, hand);
    // Takes copies back until holders and stock agree: with 2 copies and 3 holders, one has to
    // give its copy up. Each pass must lower `equipedCount`, or the loop would not end.
    while (stock->equipedCount() > stock->_count) {
        int holder = 0;
        int heldBy = 0;
        if (!stock->GetNextRemoveUnit(holder, heldBy)) {
            break;
        }
        // The unit holds the same entry in both hands and has to give up one, so the other hand is
        // emptied and the hand just filled keeps its copy.
        if (holder == unit->_id && unit->_equipment.at(other) == entryId) {
            SetGadget(other, nullptr, true);
            continue;
        }
        // A holder that is on the page as the other member is changed through its own element, so
        // its display and the home menu change along with the save.
        if (_equipment->RemoveEquiment(entryId, holder, *this)) {
            continue;
        }
        // Any other holder is not on the page, so changing the save is enough. The unit being
        // equipped is left out, as removing by entry id would strip the gadget it was just given.
        if (holder != unit->_id) {
            if (UnitParamForSave* owner = save().GetUnit(holder)) {
                owner->RemoveEquipment(entryId);
            }
        }
        stock->RemoveAtZero();
    }
    return true;
}

void UIEquipmentElement::Reflesh() {
    UIEquipmentElementBase::Reflesh();
    UpdateStartFanctest();
}

void UIEquipmentElement::ChangeColor(int step) {
    ModelViewerCreature* preview = UIHome::isExists() ? UIHome::Instance()->GetViewModel(_index) : nullptr;
    PlayerInfo* player = PlayerInfos::GetPlayerInfo(_index, eGameMode::Campaign);
    const int count = preview ? preview->altColorsCount() : 0;
    // Stops before the remainder when there is no preview or it has no colors, which would make
    // `count` zero.
    if (count <= 0 || !player || step == 0) {
        return;
    }
    // Wraps both ways: with 4 colors, a step of -1 from color 0 gives (0 - 1 + 4) % 4 = 3.
    player->color = (player->color + step + count) % count;
    preview->SetAltColor(player->color);
}

void UIEquipment::ListFields(FieldList& fields) {
    fields.Add("_unitSelector", _unitSelector);
    fields.Add("_gadgetSelector", _gadgetSelector);
    fields.Add("_unitParams", _unitParams);
    fields.Add("_home", _home);
    fields.Add("_cursor", _cursor);
    fields.Add("_equipmentElements", _equipmentElements);
    fields.Add("_padSelection", _padSelection);
    fields.Add("_canvasGroup", _canvasGroup);
    fields.Add("_dialog", _dialog);
}

void UIEquipment::OnCreate() {
    // Index 0 of each array is the picker placed in the scene; index 1 stays empty until a second
    // player first needs it, and is then cloned from it.
    _unitSelectors[0] = _unitSelector;
    _gadgetSelectors[0] = _gadgetSelector;
    _padSelection->ExpandColumn(2);
    // All slots are numbered before the next loop, which asks each member for its slot to find its
    // input.
    for (int slot = 0; slot < std::ssize(_equipmentElements); ++slot) {
        _equipmentElements[slot]->SetPartyIndex(slot);
    }
    for (const Ref<UIEquipmentElement>& member : _equipmentElements) {
        member->SetInput(InputOf(member->partyIndex()));
    }
}

bool UIEquipment::isPartnerShown() const {
    return !NetworkCoop::IsCoop() && save().HasFeatureUnlocked(eUnlockFeatures::TwoParty);
}

void UIEquipment::OnEnable() {
    // A picker that was open when the page closed may have left it faded out.
    SetCanvasAlpha(1);
    auto& line = _padSelection->selection().at(0)._selectable;
    line.clear();
    for (const Ref<UIEquipmentElement>& member : _equipmentElements) {
        member->object().SetActive(member->partyIndex() == 0 || isPartnerShown());
        // A second player moves over the partner with a cursor of its own.
        if (member->object().activeSelf() && (member->partyIndex() == 0 || InputOf(1) != eInputType::Local)) {
            line.insert(line.end(), member->selectables().begin(), member->selectables().end());
        }
    }
    // The line was built anew above, so the links from its controls to the cursor have to be
    // worked out again.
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
    const auto hide = [](const auto& picker) {
        if (picker) {
            picker->object().SetActive(false);
        }
    };
    std::ranges::for_each(_unitSelectors, hide);
    std::ranges::for_each(_gadgetSelectors, hide);
    // Menus elsewhere must not stay frozen by a page that has gone.
    SetParamCursorVisible(false);
}

void UIEquipment::OnApplicationQuit() {
    // Quitting saves from here only while the page is on screen; a hidden page leaves the save
    // untouched.
    if (object().activeInHierarchy() && SaveDataManager::isExists()) {
        SaveDataManager::Instance()->Save();
        PlayerPrefs::FinishWrites();
    }
}

bool UIEquipment::isParamCursorVisible() const { return _cursor && _cursor->object().activeSelf(); }

void UIEquipment::SetParamCursorVisible(bool visible) {
    // The suspension is shared by all cursors, not just this page's, so each showing must be
    // matched by a hiding. It is set even when the page has no `_cursor`.
    uGuiPadSelection::SetSuspended(visible);
    if (_cursor) {
        _cursor->object().SetActive(visible);
    }
}

bool UIEquipment::isPickerShown(int picker) const {
    // The second pad's pickers are null until first used, and count as not shown.
    const Ref<UIUnitSelector>& units = _unitSelectors.at(picker);
    const Ref<UIGadgetSelector>& gadgets = _gadgetSelectors.at(picker);
    return (units && units->object().activeSelf()) || (gadgets && gadgets->object().activeSelf());
}

bool UIEquipment::isPickerShown() const { return isPickerShown(0) || isPickerShown(kSecondPad); }

void UIEquipment::OnFrame() {
    // An open dialog holds back the whole page, including the check for a partner whose pad has
    // gone; that is caught up with once the dialog closes.
    if (!ControlManager::isExists() || (_dialog && _dialog->object().activeSelf())) {
        return;
    }
    ControlManager& controls = *ControlManager::Instance();
    if (!NetworkCoop::IsCoop() && controls.GetButtonDown(0, eBUTTONS::Back) && !isPickerShown()) {
        StartPractice();
        return;
    }

    const bool twoMembers = _equipmentElements[1]->object().activeSelf();
    const bool onComputerPartner = twoMembers && InputOf(1) == eInputType::Cpu && _padSelection->line() == 0 &&
                                   _padSelection->currentIndex() >= kLeaderButtons;
    if (onComputerPartner) {
        ChangeColor(0, 1);
    } else {
        ChangeColor(0, 0);
        if (InputOf(1) == eInputType::Local) {
            ChangeColor(kSecondPad, 1);
        }
    }

    // A local partner whose pad is no longer counted is turned back into a computer here, without
    // any press. Start on the second pad toggles the partner either way.
    if (twoMembers && ((ControlManager::playerCount() <= 1 && InputOf(1) == eInputType::Local) ||
                       controls.GetButtonDown(kSecondPad, eBUTTONS::Start))) {
        Change2P();
    }
}

void UIEquipment::ChangeColor(int pad, int slot) {
    // Picker and pad share their index, so a pad is held back only by its own picker while the
    // other player can go on changing colors.
    if (isPickerShown(pad)) {
        return;
    }
    const ControlManager& controls = *ControlManager::Instance();
    const int step =
        controls.GetButtonDown(pad, eBUTTONS::RB) ? 1 : (controls.GetButtonDown(pad, eBUTTONS::LB) ? -1 : 0);
    _equipmentElements.at(slot)->ChangeColor(step);
}

void UIEquipment::OnStartButton(int slot) {
    if (NetworkCoop::IsCoop()) {
        return;
    }
    slot == 0 ? StartPractice() : Change2P();
}

void UIEquipment::StartPractice() {
    if (!_dialog || SceneManager::IsSceneChanging()) {
        return;
    }
    _dialog->Put(Localization::Get(LocalizedTextKey::UI_VOSKTEST2), {this, &UIEquipment::LoadPractice}, {}, -1);
}

void UIEquipment::LoadPractice() {
    // Asked again here because the dialog may be answered after another scene change has begun.
    if (SceneManager::IsSceneChanging()) {
        return;
    }
    // These settings are static and outlive the scene, so they have to be in place before the load
    // starts.
    CreatureSpawnerPractice::isCampaign = true;
    CampaignManager::SetDifficulty(0);
    MatchInfos::ClearWinCount();
    PlayerInfos::CalcFromNetwork();
    BattleInitializer::battleMode = BattleInitializer::BattleMode::PRACTICE;
    SceneManager::LoadWithFade(StageDictionary::Instance()->GetStageInfo(TutorialPractice::levelIndex).sceneName());
}

void UIEquipment::Change2P() {
    const Ref<UIEquipmentElement>& partner = _equipmentElements[1];
    PlayerInfo* player = CampaignPlayer(1);
    if (!player) {
        return;
    }
    auto& members = _padSelection->selection().at(0)._selectable;
    if (player->inputType == eInputType::Local) {
        SoundManager::PlaySystemSound(SoundManager::eSystemSound::Cancel);
        player->SetInputType(eInputType::Cpu);
        members.insert(members.end(), partner->selectables().begin(), partner->selectables().end());
    } else {
        SoundManager::PlaySystemSound(SoundManager::eSystemSound::Decide);
        player->SetInputType(eInputType::Local);
        _unitSelectors[0]->SetRectScale({1, 1});
        // Taking the larger size first keeps the unsigned subtraction from wrapping: were
        // `kPartnerButtons` 4 and the line only 3 long, the result would be 0 and not a huge
        // number.
        members.resize(std::max<size_t>(members.size(), kPartnerButtons) - kPartnerButtons);
    }
    // The partner's skill rows move with it: `SetInput` hands them to the cursor that now drives it.
    partner->SetInput(player->inputType);
    _padSelection->CalcFeedback();
}

void UIEquipment::SetCanvasAlpha(float alpha) {
    _canvasGroup->SetOpacity(alpha);
    for (int slot = 0; slot < std::ssize(_unitParams); ++slot) {
        if (const Ref<UIUnitParam>& panel = _unitParams[slot]) {
            if (const Ref<UiGroup> group = panel->canvasGroup()) {
                // The partner's panel stays invisible while the home menu has no unit for it, even
                // when the rest of the page fades back in.
                group->SetOpacity(slot == 1 && !_home->GetUnit(1) ? 0 : alpha);
            }
        }
    }
}

int UIEquipment::PickerIndex(int slot) const {
    switch (InputOf(slot)) {
        case eInputType::Netw:
            // A player on the network picks elsewhere, and callers take -1 as a sign to open
            // nothing.
            return -1;
        case eInputType::Local:
            return slot;
        default:
            // A computer partner is set up by the first pad, with the first pad's picker.
            return 0;
    }
}

Ref<UIUnitSelector> UIEquipment::unitSelector(int picker) {
    Ref<UIUnitSelector>& units = _unitSelectors.at(picker);
    if (!units) {
        units = Instantiate(_unitSelector, _unitSelector->transform().parent());
        // Switched off at once, since a clone of a picker that is open would otherwise appear
        // before it has been set up.
        units->object().SetActive(false);
    }
    return units;
}

Ref<UIGadgetSelector> UIEquipment::gadgetSelector(int picker) {
    Ref<UIGadgetSelector>& gadgets = _gadgetSelectors.at(picker);
    if (!gadgets) {
        gadgets = Instantiate(_gadgetSelector, _gadgetSelector->transform().parent());
        gadgets->object().SetActive(false);
    }
    return gadgets;
}

// Two players who pick at once share the screen: the first pad's picker above, the second's below.
void UIEquipment::SetupVisibleColumnCount(UIGridSelector& picker, int index) {
    const bool split = _equipmentElements[1]->object().activeSelf() && InputOf(1) == eInputType::Local;
    if (const Ref<SelectionScroller> scroller = picker.GetComponent<SelectionScroller>()) {
        scroller->SetVisibleColumnCount(split ? kSplitPickerLines : kFullPickerLines);
    }
    if (split) {
        picker.SetRectHalf(index > 0);
    } else {
        picker.SetRectScale({1, 1});
    }
}

void UIEquipment::RefleshUnitSelector(int slot, int picker) {
    const Ref<UIUnitSelector> units = unitSelector(picker);
    units->ClearDisableUnit();
    // The partner may not take the leader's unit. The leader has no such limit, because
    // `OnSelectedUnit` swaps the two units instead.
    if (slot > 0) {
        units->AddDisableUnit(manager().GetCampaignSelectedUnitId(0));
    }
    if (units->object().activeSelf()) {
        units->Reflesh();
    }
}

void UIEquipment::StartUnitSelect(int slot) {
    const int index = PickerIndex(slot);
    if (index < 0) {
        return;
    }
    const Ref<UIUnitSelector> picker = unitSelector(index);
    if (index > 0) {
        picker->ClearBackButton();
    }
    picker->SetInputId(index);
    // Only the partner's slot may be left empty.
    picker->canSelectEmpty = slot > 0;
    picker->disableSelected = false;
    picker->SetSelectedUnit(manager().GetCampaignSelectedUnitId(slot));
    RefleshUnitSelector(slot, index);
    // Off and on again, so that the picker's enabling hooks run with the settings made above even
    // if it was already open.
    picker->object().SetActive(false);
    picker->object().SetActive(true);
    SetupVisibleColumnCount(*picker, index);
    if (index > 0 && isPickerShown(0)) {
        SetupVisibleColumnCount(*_unitSelectors[0], 0);
    }
    picker->onSelected = {this, [this, slot, index](UnitParamForSave* unit) {
                              SetCanvasAlpha(1);
                              OnSelectedUnit(unit, slot, index);
                          }};
    picker->additiveBackAction = {this, [this] { SetCanvasAlpha(1); }};
    picker->onCancel = {this, [this] { SetCanvasAlpha(1); }};
    // The page is hidden behind the picker. Choosing, going back and cancelling each have to set
    // the opacity back to 1, or the page would stay invisible.
    SetCanvasAlpha(0);
}

void UIEquipment::OnSelectedUnit(UnitParamForSave* unit, int slot, int picker) {
    const Ref<UIEquipmentElement>& partner = _equipmentElements[1];
    // Picking the partner's unit for the leader swaps the two: with A leading and B as partner,
    // choosing B first hands A to the partner, then B to the leader. The order matters, as the
    // leader's element must still hold A when it is read.
    if (unit && slot == 0 && partner->object().activeSelf() && partner->GetUnit() == unit) {
        OnSetUnit(_equipmentElements[0]->GetUnit(), 1);
    }
    // Goes through element, save, home menu and panel in `OnSetUnit`, so that they agree before
    // the other picker is refreshed.
    OnSetUnit(unit, slot);
    // The other player's picker may offer the unit that this one has just taken.
    const int other = picker ^ 1;
    if (const Ref<UIUnitSelector>& shown = _unitSelectors.at(other); shown && shown->object().activeSelf()) {
        RefleshUnitSelector(slot ^ 1, other);
    }
    _confirmEffect = StartRoutine(ConfirmEffect());
}

void UIEquipment::OnSetUnit(UnitParamForSave* unit, int slot) {
    _equipmentElements.at(slot)->SetUnit(unit);
    if (unit) {
        manager().SetCampaignSelectedUnit(slot, unit->_id);
    }
    _home->SetUnit(unit, slot);
    // The home menu refreshes the panels of its other pages; this page refreshes its own.
    if (const Ref<UIUnitParam>& panel = _unitParams.at(slot)) {
        panel->Reflesh(unit);
    }
}

void UIEquipment::StartGadgetSelect(int slot, int hand) {
    const int index = PickerIndex(slot);
    if (index < 0) {
        return;
    }
    const UnitParamForSave* unit = _equipmentElements.at(slot)->GetUnit();
    const Ref<UIGadgetSelector> picker = gadgetSelector(index);
    if (index > 0) {
        picker->ClearBackButton();
    }
    picker->SetInputId(index);
    // Entry id 0 marks an empty hand, and is also what a slot without a unit passes on.
    picker->SetSelectedGadget(unit ? unit->_equipment.at(hand) : 0);
    picker->disableSelected = false;
    picker->object().SetActive(false);
    picker->object().SetActive(true);
    SetupVisibleColumnCount(*picker, index);
    if (index > 0 && isPickerShown(0)) {
        SetupVisibleColumnCount(*_gadgetSelectors[0], 0);
    }
    // The page stays in view while a second player picks.
    SetCanvasAlpha(index > 0 ? 1 : 0);
    picker->onSelected = {this, [this, slot, hand](GadgetParamForSave* entry) {
                              SetCanvasAlpha(1);
                              OnSelectedGadget(entry, slot, hand);
                          }};
    picker->additiveBackAction = {this, [this] { SetCanvasAlpha(1); }};
}

void UIEquipment::OnSelectedGadget(GadgetParamForSave* entry, int slot, int hand) {
    const Ref<UIEquipmentElement>& member = _equipmentElements.at(slot);
    // Choosing what the hand already holds usually changes nothing, and then neither the edited
    // flag nor the preview nor the effect is touched.
    if (member->SetGadget(hand, entry, true)) {
        manager().SetFlags(SavedataFlags::equipmentEdited);
        _home->SetUnit(member->GetUnit(), slot);
        _confirmEffect = StartRoutine(ConfirmEffect());
    }
}

bool UIEquipment::RemoveEquiment(int entryId, int unitId, const UIEquipmentElement& asking) {
    const Ref<UIEquipmentElement>& other = _equipmentElements.at(asking.partyIndex() ^ 1);
    // Only the other member on the page is handled here. For any other unit the result is false,
    // and `SetGadget` then changes the save by itself.
    UnitParamForSave* unit = other && other->object().activeSelf() ? other->GetUnit() : nullptr;
    if (!unit || unit->_id != unitId) {
        return false;
    }
    // Empties one hand for each call. If that does not free enough copies, the loop in `SetGadget`
    // asks again.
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
    // Refreshed first, so that the row looked up next belongs to the unit shown now.
    skills->Reflesh();
    // Skills are numbered but the list is searched by flag: skill 3 becomes 1 << 3 = 8. A negative
    // row means the skill is not listed, and the cursor stays where it is.
    const int row = skills->GetElementIndex(static_cast<eSkillFlags>(1 << ToInt(skill)));
    if (row >= 0) {
        _padSelection->SetCursor(1, row);
    }
}

Routine UIEquipment::ConfirmEffect() {
    // Lasts half a second, as `t` grows by twice the time passed: opacity starts at 0.5 and
    // reaches 0.75 after a quarter of a second.
    for (float t = 0; t < 1; t += 2 * Time::delta()) {
        _canvasGroup->SetOpacity(0.5f + 0.5f * t);
        co_await NextFrame{};
    }
    // The loop ends without drawing `t` = 1, so full opacity is set here.
    _canvasGroup->SetOpacity(1);
}

}  // namespace zentrox
