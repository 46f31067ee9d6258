/*
 * Lists the gadgets and creatures on sale, one kind at a time, and carries out their purchase for
 * souls or SP. OpenTab fills the rows from a dictionary and puts the cursor back where that tab
 * was left. A chosen row calls UIShop::OnSelected, which asks through Offer; the answer comes back
 * later to BuyGadget or BuyCreature, which change the save, and the rows are then refreshed.
 * OnFrame handles column changes and the detail panels, and OnLateFrame handles scrolling; both
 * stand still while a dialog is open.
 */
#include "menus/shop/ui_shop.h"

#include "battle/levels/level_dictionary.h"
#include "creatures/creature_dictionary.h"
#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/save_data_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "input/control_manager.h"
#include "menus/details/ui_creature_detail.h"
#include "menus/details/ui_gadget_detail.h"
#include "menus/dialogs/currency_dialogs.h"
#include "menus/home/ui_home.h"
#include "online/account/accounts.h"
#include "screens/lobby/ui_dialog_network.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

Savedata& save() { return SaveDataManager::Instance()->currentSavedata(); }

int currentLanguage() { return ToInt(LocalizationData::Entity()->CurrentLanguage()); }

// The detail panels are optional, so a null one is passed over.
template <class T>
void Hide(const Ref<T>& detail) {
    if (detail) {
        detail->object().SetActive(false);
    }
}

}  // namespace

REGISTER_COMPONENT(UIShopElement);
REGISTER_COMPONENT(UIShop);

void UIShopElement::ListFields(FieldList& fields) {
    fields.Add("_button", _button);
    fields.Add("_icon", _icon);
    fields.Add("_name", _name);
    fields.Add("_price", _price);
    fields.Add("_no", _no);
    fields.Add("_uiShop", _uiShop);
    fields.Add("_stock", _stock);
    fields.Add("_lockText", _lockText);
    fields.Add("_spPrice", _spPrice);
    fields.Add("_priceLock", _priceLock);
    fields.Add("_unlockNote", _unlockNote);
}

void UIShopElement::ListActions(ActionList& actions) {
    actions.Add("Selected", this, &UIShopElement::Selected);
    actions.Add("OnLocked", this, &UIShopElement::OnLocked);
}

// The button lies below the line, and the pointer tells only the button.
void UIShopElement::OnCreate() { _button->onPointerDown.Subscribe(this, &UIShopElement::OnPointerDown); }

// The souls may have changed while the row was hidden, so the same price is set again to renew its
// colour.
void UIShopElement::OnEnable() { SetPrice(priceValue); }

// The order matters. SetPrices comes before SetPrice, whose colours depend on spPriceValue, and
// both types are set before SetShopLock, which looks up the unlocking stages by them.
void UIShopElement::SetGadget(eGadgetType type) {
    const GadgetDictionary::GadgetInfo& info = *GadgetDictionary::Instance()->GetGadgetInfo(type);
    _name->SetText(info.GetName());
    _icon->SetSprite(info.iconSprite);
    SetPrices(info.SpPrice(), info.SpOnly(), info.userAvailable());
    SetPrice(info.Price());
    gadgetType = type;
    // Num marks the kind that this row is not. Without it a row that showed a creature before
    // would still count as one in Selected and UpdateStockCreature.
    creatureType = eCreatureType::Num;
    SetShopLock(info.isShopAvailable());
    UpdateStock();
}

void UIShopElement::SetCreature(eCreatureType type) {
    const CreatureDictionary::CreatureInfo& info = *CreatureDictionary::Instance()->GetCreatureInfo(type);
    _name->SetText(info.Name());
    _icon->SetSprite(info.iconSprite());
    SetPrices(info.SpPrice(), info.SpOnly(), info.userAvailable());
    SetPrice(info.Price());
    creatureType = type;
    gadgetType = eGadgetType::Num;
    SetShopLock(info.isShopAvailable());
    UpdateStockCreature();
}

void UIShopElement::SetPrices(int spPrice, bool spOnly, bool usable) {
    spPriceValue = spPrice;
    _price->object().SetActive(!spOnly);
    _spPrice->object().SetActive(spPrice > 0 && usable);
    // Without an SP price the label is hidden just above, so its old text may stay.
    if (spPrice > 0) {
        _spPrice->SetText(Format("{0}", spPrice));
    }
}

void UIShopElement::SetNum(int number) { _no->SetText(Format("{0}", number)); }

void UIShopElement::SetPrice(int price) {
    // Stored before the colour is chosen, because avaliable() compares the souls with this value.
    priceValue = price;
    _price->SetText(Format("{0}", price));
    // White while the line can be chosen: with enough souls, or for SP, which the question then weighs.
    _price->SetColor(avaliable() ? Color::white : Color::red);
    // An unknown balance is not called short.
    const int balance = Accounts::spMoney();
    // With a balance of 30, a price of 50 turns red and one of 30 stays white; a balance of -1
    // turns none red.
    _spPrice->SetColor(balance >= 0 && balance < spPriceValue ? Color::red : Color::white);
}

void UIShopElement::SetShopLock(bool available) {
    _lockText->object().parent()->SetActive(!available);
    _lockText->SetTextEnabled(false);
    _button->SetInteractable(available);
    // The cursor passes over a locked line, so the line itself says where its item unlocks first; a tap on it names
    // every stage.
    if (_unlockNote) {
        const std::string stages = available ? "" : UnlockStageNames(true);
        // An item that no stage unlocks gets no note at all instead of a sentence with a gap in
        // it.
        _unlockNote->SetTextEnabled(!stages.empty());
        if (!stages.empty()) {
            _unlockNote->SetText(Format(Localization::Get(LocalizedTextKey::UI_SHOP_UNLOCK), stages));
        }
    }
}

void UIShopElement::SetPriceLock(bool on) {
    if (_priceLock) {
        _priceLock->SetActive(on);
    }
}

void UIShopElement::ShowStock(int count) {
    _stock->SetTextEnabled(count > 0);
    if (count > 0) {
        _stock->SetText(Format("{0}:{1}", Localization::Get(LocalizedTextKey::WORD_STOCK), count));
    }
}

// Does nothing on a creature's row, just as UpdateStockCreature does nothing on a gadget's, so
// callers can run both without asking which kind the row holds.
void UIShopElement::UpdateStock() {
    if (gadgetType != eGadgetType::Num && SaveDataManager::isExists()) {
        ShowStock(save().GetGadCount(gadgetType));
    }
}

void UIShopElement::UpdateStockCreature() {
    if (creatureType != eCreatureType::Num && SaveDataManager::isExists()) {
        ShowStock(save().GetCreatureCount(creatureType));
    }
}

void UIShopElement::Reflesh() {
    SetPrice(priceValue);
    UpdateStock();
    UpdateStockCreature();
}

// With 80 souls, a price of 100 and no SP price this is false; an SP price of 5 makes it true
// whatever the SP balance is.
bool UIShopElement::avaliable() const {
    return (SaveDataManager::isExists() && SaveDataManager::Instance()->souls() >= priceValue) || spPriceValue > 0;
}

// A row that cannot be paid for reports the shortage only when it was already selected at the
// press. For the other rows UIShop::OnSelected makes the same test.
void UIShopElement::Selected() {
    if (avaliable()) {
        if (creatureType != eCreatureType::Num) {
            _uiShop->OnSelected(creatureType, _name->text());
        } else {
            _uiShop->OnSelected(gadgetType, _name->text(), *this);
        }
    } else if (_uiShop->confirmSelected()) {
        _uiShop->Shortage();
    }
}

std::string UIShopElement::UnlockStageNames(bool firstOnly) const {
    const LevelDictionary& levels = *LevelDictionary::Instance();
    std::vector<LevelDictionary::StageIdentity> stages;
    if (creatureType != eCreatureType::Num) {
        stages = levels.GetUnlockStage(creatureType);
    } else if (gadgetType != eGadgetType::Num) {
        stages = levels.GetUnlockStage(gadgetType);
    }
    std::string names;
    // Stages named A and B give "A, B", or just "A" with firstOnly; no stages give an empty
    // string, which callers take as nothing to say.
    for (const LevelDictionary::StageIdentity& stage : stages) {
        names += (names.empty() ? "" : ", ") + stage._name;
        if (firstOnly) {
            break;
        }
    }
    return names;
}

// Names the stages whose levels bring the item; an item that no stage brings names nothing.
void UIShopElement::OnLocked() {
    if (const std::string names = UnlockStageNames(); !names.empty()) {
        UIDialogNetwork::Instance()->PutConfirm(Format(Localization::Get(LocalizedTextKey::UI_SHOP_UNLOCK), names),
                                                nullptr);
    }
}

void UIShopElement::OnPointerDown(const PointerEvent&) { _uiShop->OnPointerDown(*this); }

void UIShop::ListFields(FieldList& fields) {
    UIScroller::ListFields(fields);
    fields.Add("_backselection", _backselection);
    fields.Add("_back", _back);
    fields.Add("_itemTabs", _itemTabs);
    fields.Add("_dialog", _dialog);
    fields.Add("_buyOrSellCanvas", _buyOrSellCanvas);
    fields.Add("_gadgetDetail", _gadgetDetail);
    fields.Add("_creatureDetail", _creatureDetail);
    fields.Add("_besideDetail", _besideDetail);
    fields.Add("_detailRoom", _detailRoom);
}

void UIShop::ListActions(ActionList& actions) {
    actions.Add("SetGadget", this, &UIShop::SetGadget);
    actions.Add("SetCreature", this, &UIShop::SetCreature);
    actions.Add("Fadeout", this, &UIShop::Fadeout);
    actions.Add("SwitchDetail", this, &UIShop::SwitchDetail);
}

void UIShop::Fadeout() {
    if (_selection->isActive()) {
        _selection->FadeOut();
    } else {
        object().SetActive(false);
    }
}

void UIShop::OnStart() {
    if (_gadgetDetail) {
        _gadgetDetail->SetGadgetType(eGadgetType::Knife);
    }
    if (_creatureDetail) {
        _creatureDetail->SetCreatureType(eCreatureType::Zwi);
    }
    // The first tab is opened here and not in OnEnable, which leaves the list alone until _started
    // is set.
    OpenTab(eTab::Weapon);
    prevLanguage = currentLanguage();
    _started = true;
}

void UIShop::OnEnable() {
    UIScroller::OnEnable();
    _isActive = true;
    if (_buyOrSellCanvas) {
        _buyOrSellCanvas->SetOpacity(0);
    }
    // No line is known yet; ShowPassedLines does nothing while this is negative.
    currentIndex = -1;
    _selection->SetEnabled(true);
    _backselection->SetEnabled(false);
    if (_started) {
        // Rows keep the texts they were filled with, so a new language needs the whole list
        // rebuilt, while otherwise fresh stock counts are enough.
        if (prevLanguage == currentLanguage()) {
            UpdateStock();
        } else {
            // Back has no list of its own, and OpenTab would fill in the creatures for it.
            OpenTab(_column == eTab::Back ? eTab::Weapon : _column);
            prevLanguage = currentLanguage();
        }
    }
    if (UIHome::isExists()) {
        _backAction = std::make_shared<const std::function<void()>>([this] { Fadeout(); });
        UIHome::Instance()->AddBackAction(_backAction);
    }
}

void UIShop::OnDisable() {
    _isActive = false;
    if (_buyOrSellCanvas) {
        _buyOrSellCanvas->SetOpacity(1);
    }
    _dialog->object().SetActive(false);
    Hide(_gadgetDetail);
    Hide(_creatureDetail);
    // Must follow the two Hide calls, since it decides the margins by which panel is still active.
    FitLinesToDetail();
    if (UIHome::isExists() && _backAction) {
        UIHome::Instance()->RemoveBackAction(_backAction);
    }
    _backAction.reset();
}

bool UIShop::isDialogActive() const { return _dialog->object().activeInHierarchy() || UIDialogNetwork::isActive(); }

void UIShop::SetGadget() { OpenTab(eTab::Weapon); }
void UIShop::SetCreature() { OpenTab(eTab::Creature); }

// The rows are filled first, because the scroll position and the cursor refer to them. Both take
// the index that ChangeColumn stored for this tab.
void UIShop::OpenTab(eTab tab) {
    _column = tab;
    tab == eTab::Weapon ? RefleshGadgetsSell() : RefleshCreatureBuy();
    SetScrollPos(_tabScroll.at(ToInt(tab)));
    _selection->SetCursor(_targetLine, _tabScroll.at(ToInt(tab)));
    _selection->SetEnabled(true);
    _backselection->SetEnabled(false);
    for (int index = 0; index < std::ssize(_itemTabs); ++index) {
        _itemTabs[index]->SetEnabled(index == ToInt(tab));
    }
}

void UIShop::RefleshGadgetsSell() {
    _currentList = eTab::Weapon;
    _elements.Deactivate();
    const GadgetDictionary& gadgets = *GadgetDictionary::Instance();
    int number = 0;
    // Starts at 1, so the dictionary's first entry is never listed. The row number counts only
    // what is shown: if entry 2 is hidden, entries 1 and 3 become numbers 1 and 2.
    for (int index = 1; index < gadgets.gadgetCount(); ++index) {
        const GadgetDictionary::GadgetInfo& info = *gadgets.GetGadgetInfoByIndex(index);
        if (info.isShownInShop()) {
            const Ref<UIShopElement> row = _elements.Add();
            row->SetGadget(info.gadgetType());
            row->SetNum(++number);
        }
    }
    RefleshSelectable();
}

void UIShop::RefleshCreatureBuy() {
    _currentList = eTab::Creature;
    _elements.Deactivate();
    const CreatureDictionary& creatures = *CreatureDictionary::Instance();
    int number = 0;
    for (int index = 0; index < creatures.creatureCount(); ++index) {
        const CreatureDictionary::CreatureInfo& info = creatures.GetCreatureInfoByIndex(index);
        if (info.isShownInShop()) {
            const Ref<UIShopElement> row = _elements.Add();
            row->SetCreature(info.pcType());
            row->SetNum(++number);
        }
    }
    RefleshSelectable();
}

void UIShop::RefleshSelectable() {
    std::vector<Ref<Control>> rows;
    _elements.GetSelectables(rows);
    // The back control goes last. ShowPassedLines and UsableLineInView rely on this when they take
    // the last index as the way out and everything before it as lines.
    rows.push_back(_back);
    SetRows(std::move(rows));
}

void UIShop::UpdateStock() {
    for (const Ref<UIShopElement>& row : _elements.elements()) {
        // A shorter list can leave rows inactive that still hold an earlier item, so they are
        // skipped.
        if (row->object().activeSelf()) {
            row->UpdateStock();
            row->UpdateStockCreature();
        }
    }
}

// A purchase changes the souls, and with them the price colour of any row, not just the one
// bought.
void UIShop::RefleshAll() {
    for (const Ref<UIShopElement>& row : _elements.elements()) {
        if (row->object().activeSelf()) {
            row->Reflesh();
        }
    }
}

void UIShop::OnFrame() {
    if (isDialogActive()) {
        return;
    }
    // Only the present column's panel may stay open, and the margins follow in the same frame.
    _column == eTab::Weapon ? Hide(_creatureDetail) : Hide(_gadgetDetail);
    FitLinesToDetail();
    if (ControlManager::isExists()) {
        ControlManager& controls = *ControlManager::Instance();
        if (controls.GetButtonDown(0, eBUTTONS::FaceLeft)) {
            SwitchDetail();
        }
        const int right = controls.GetGuiInputDown(eGUI_INPUT::RIGHT, 0) ? 1 : 0;
        const int left = controls.GetGuiInputDown(eGUI_INPUT::LEFT, 0) ? 2 : 0;
        // Right adds 1 and left adds 2, which in a ring of three is one step back: from column 0,
        // left gives 2, and from 2 it gives (2 + 2) % 3 = 1. Both together add 3 and change
        // nothing.
        const auto next = static_cast<eTab>((ToInt(_column) + right + left) % ToInt(eTab::Num));
        if (next != _column) {
            ChangeColumn(next);
        }
    }
    const Ref<Control> previous = selectableCache.currentSelectable;
    selectableCache.Update(_selection->currentSelectable());
    // The detail is filled again only when the cursor has reached another control, not on every
    // frame.
    if (selectableCache.currentSelectable != previous && _column != eTab::Back) {
        _column == eTab::Weapon ? OnChangeGadget(_selection->currentIndex())
                                : OnChangeCreature(_selection->currentIndex());
    }
}

void UIShop::SwitchDetail() {
    const auto toggle = [](const auto& detail) {
        if (detail) {
            detail->object().SetActive(!detail->object().activeSelf());
        }
    };
    switch (_column) {
        case eTab::Creature:
            toggle(_creatureDetail);
            Hide(_gadgetDetail);
            break;
        case eTab::Weapon:
            toggle(_gadgetDetail);
            Hide(_creatureDetail);
            break;
        default:
            Hide(_gadgetDetail);
            FitLinesToDetail();
            return;
    }
    FitLinesToDetail();
    // The cursor may have moved to no new control since the panel was opened, so OnFrame would not
    // fill it; the present line is put in here.
    _column == eTab::Weapon ? OnChangeGadget(_selection->currentIndex()) : OnChangeCreature(_selection->currentIndex());
}

void UIShop::OnChangeGadget(int index) {
    // The cursor can also stand on the back control or on nothing, so the index is checked before
    // it is used; outside the rows the detail keeps what it showed.
    const Ref<UIShopElement> row = index >= 0 && index < _elements.Count() ? _elements[index] : nullptr;
    if (_gadgetDetail && row && row->gadgetType > eGadgetType::None && row->gadgetType < eGadgetType::Num) {
        _gadgetDetail->SetGadgetType(row->gadgetType);
    }
}

void UIShop::OnChangeCreature(int index) {
    const Ref<UIShopElement> row = index >= 0 && index < _elements.Count() ? _elements[index] : nullptr;
    // A gadget's row has Num here and is refused.
    if (_creatureDetail && row && row->creatureType < eCreatureType::Num) {
        _creatureDetail->SetCreatureType(row->creatureType);
    }
}

void UIShop::ChangeColumn(eTab column) {
    if (_column != eTab::Back) {
        // Remembers the line for the next OpenTab. An index of -1, with no line chosen, is stored
        // as 0.
        _tabScroll.at(ToInt(_column)) = std::max(_selection->currentIndex(), 0);
    }
    if (column == eTab::Back) {
        _column = column;
        // Only one of the two cursors is enabled at a time; OpenTab swaps them back.
        _selection->SetEnabled(false);
        _backselection->SetEnabled(true);
        _backselection->Select();
    } else {
        OpenTab(column);
    }
}

void UIShop::OnLateFrame() {
    if (!isDialogActive()) {
        // Runs before the scroller's own step because it needs currentIndex to hold the line from
        // before this frame's move, to compare with where the cursor is now.
        ShowPassedLines();
        UIScroller::OnLateFrame();
    }
}

void UIShop::ShowPassedLines() {
    if (_column == eTab::Back || currentIndex < 0 || !uGuiPadSelection::isButtonDevice() || !_selection->isActive()) {
        return;
    }
    ControlManager& controls = *ControlManager::Instance();
    const bool down = controls.GetGuiInputDown(eGUI_INPUT::DOWN, _selection->padIndex());
    const bool up = controls.GetGuiInputDown(eGUI_INPUT::UP, _selection->padIndex());
    // Neither direction, or both at once, gives no way to scroll.
    if (down == up) {
        return;
    }
    const int back = _selection->GetLength(_targetLine) - 1;
    const int from = currentIndex;
    const int to = _selection->currentIndex();
    // The highest scroll position that still fills the view: 12 lines with 5 in view give 7, and 3
    // lines give 0.
    const int lastTop = std::max(back - _scrollDisplayCount, 0);
    const bool fromLine = from < back;
    const bool toLine = to < back;

    // Going round the list, or onto the back control below it, passes every line from here to that end; a cursor
    // that found no line to go to passes them too.
    const bool moved = to != from || !fromLine;
    bool passesHidden = false;
    if (down && moved) {
        passesHidden = fromLine && toLine && to > from ? to - 1 >= _scrollPosition + _scrollDisplayCount
                                                       : _scrollPosition < lastTop;
    } else if (up && moved && fromLine && toLine && to < from) {
        passesHidden = to + 1 < _scrollPosition;
    } else if (up && moved && (fromLine || !toLine)) {
        // Leaving over the top of the list passes every line above the view.
        passesHidden = _scrollPosition > 0;
    }
    if (!passesHidden) {
        return;
    }

    const int top = _scrollPosition + (down ? 1 : -1);
    // The old line keeps the cursor as long as it is inside the moved view.
    const bool keepsLine = fromLine && from >= top && from < top + _scrollDisplayCount;
    // Set before the search, because UsableLineInView looks at the view that starts here.
    _scrollPosition = top;
    const int stay = keepsLine ? from : UsableLineInView(down);
    // The cursor has already moved to its new place, so it is pulled back only when it should
    // stand elsewhere.
    if (stay != to) {
        _selection->SetCurrentIndex(stay);
        _selection->Select(_selection->GetSelectable(_targetLine, stay));
    }
    SetScrollPos(top);
    // No line in view can hold the cursor, so it rests on the back control unseen while the list
    // goes on moving.
    if (stay == back) {
        _selection->SetCursorActive(false);
    }
}

// Searches from the edge that the cursor would enter by: the top when moving down, the bottom when
// moving up. Returns the back control's index when every line in view is locked or the list is
// empty.
int UIShop::UsableLineInView(bool fromTop) const {
    const int back = _selection->GetLength(_targetLine) - 1;
    const int first = _scrollPosition;
    // The back control is not a line, so the view is cut off before it: from 10 with 5 in view and
    // 12 lines, the last index is 11.
    const int last = std::min(_scrollPosition + _scrollDisplayCount, back) - 1;
    for (int step = 0; step <= last - first; ++step) {
        const int index = fromTop ? first + step : last - step;
        const Ref<Control> line = _selection->GetSelectable(_targetLine, index);
        if (line && line->IsInteractable() && line->isActiveAndEnabled()) {
            return index;
        }
    }
    return back;
}

void UIShop::OnPointerDown(const UIShopElement& row) {
    // Compares with the control that was selected before this press. The first press on a line
    // therefore only selects it, and a press on the selected line can open the question.
    _confirmSelected = selectableCache.currentSelectable == row.button();
}

void UIShop::Shortage() {
    UIDialogNetwork::Instance()->PutConfirm(Localization::Get(LocalizedTextKey::UI_SHOP_SHORTAGE), nullptr);
}

void UIShop::FitLinesToDetail() {
    // The margins are recorded once, before the first change. Later ones are worked out from these
    // values, so repeated calls do not add up: 20 with a room of 300 becomes 320, and 20 again
    // once the panel closes.
    if (_fullRightMargins.empty()) {
        for (const Ref<UiRect>& rect : _besideDetail) {
            _fullRightMargins.push_back(rect->margin().right);
        }
    }
    const auto isShown = [](const auto& detail) { return detail && detail->object().activeSelf(); };
    const float room = isShown(_gadgetDetail) || isShown(_creatureDetail) ? _detailRoom : 0;
    for (size_t index = 0; index < _besideDetail.size(); ++index) {
        Insets margin = _besideDetail[index]->margin();
        // Margins that already fit are left alone, as this runs on every frame without a dialog.
        if (margin.right != _fullRightMargins[index] + room) {
            margin.right = _fullRightMargins[index] + room;
            _besideDetail[index]->SetMargin(margin);
        }
    }
}

// True means that the press was used to close the model, and the caller must not go on to a
// purchase.
bool UIShop::CloseModel(UIDetail& detail) {
    if (!detail.object().activeInHierarchy() || !detail.showModel()) {
        return false;
    }
    detail.SetShowModel(false);
    return true;
}

// Shared by both kinds, whose infos offer the same price methods. The decision is handed to the
// dialog and runs only when the player has answered.
template <class Info>
void UIShop::Offer(const std::string& name, const Info& info, const std::string& itemId, const Sprite& icon,
                   UISpOrMoney::PurchaseAction decide) {
    const int spPrice = info.SpPrice();
    // An item sold only for SP but without an SP price cannot be paid for in either currency.
    if (spPrice <= 0 && info.SpOnly()) {
        UIDialogNetwork::Instance()->PutConfirm(Localization::Get(LocalizedTextKey::UI_SPMONEY_ERROR), nullptr);
        return;
    }
    // With SpOnlyOnBuy and an SP price of 5, a souls price of 100 is passed as 0; without an SP
    // price the 100 stands.
    _dialog->BuyBoth(name, std::max(spPrice, 0), itemId, spPrice > 0 && info.SpOnlyOnBuy() ? 0 : info.Price(),
                     std::move(decide), nullptr);
    _dialog->SetIcon(icon);
}

void UIShop::OnSelected(eCreatureType type, const std::string& name) {
    if ((_creatureDetail && CloseModel(*_creatureDetail)) || !_confirmSelected) {
        return;
    }
    // A full unit list is refused before the question, so nothing is paid for a unit that has no
    // place.
    if (std::ssize(save()._unitParams) >= MAX_UNIT) {
        _dialog->PutConfirm(Format(Localization::Get(LocalizedTextKey::UI_SHOP_UNITLIMIT), MAX_UNIT - 1), nullptr);
        _dialog->SetIcon(nullptr);
        return;
    }
    const CreatureDictionary::CreatureInfo& info = *CreatureDictionary::Instance()->GetCreatureInfo(type);
    Offer(name, info, info.itemID(), info.iconSprite(),
          {this, [this, type](ePurchaseType currency, std::string instanceId) {
               // Done before BuyCreature adds its unit, so that only older units lose the flag,
               // and just once while _newUnit is set.
               if (std::exchange(_newUnit, false)) {
                   save().ClearUnitNewFlag();
               }
               BuyCreature(type, currency, instanceId);
               RefleshAll();
           }});
}

void UIShop::OnSelected(eGadgetType type, const std::string& name, UIShopElement& row) {
    if ((_gadgetDetail && CloseModel(*_gadgetDetail)) || !_confirmSelected) {
        return;
    }
    const GadgetDictionary::GadgetInfo& info = *GadgetDictionary::Instance()->GetGadgetInfo(type);
    // The row is held as a Ref and tested later, since the answer comes after this call has
    // returned.
    Offer(name, info, info.itemId(), info.iconSprite,
          {this, [this, type, chosen = Ref<UIShopElement>(&row)](ePurchaseType currency, std::string instanceId) {
               BuyGadget(type, currency, instanceId);
               if (chosen) {
                   chosen->Reflesh();
               }
               RefleshAll();
           }});
}

void UIShop::BuyCreature(eCreatureType type, ePurchaseType currency, const std::string& instanceId) {
    UnitParamForSave& unit = save().AddNewUnit(type);
    if (currency == ePurchaseType::Sp) {
        // This instance id marks a unit bought for SP; UISell hands it to the store when the unit
        // is sold. The souls stay untouched.
        unit._inst = instanceId;
        DoSave();
    } else {
        SaveDataManager& manager = *SaveDataManager::Instance();
        manager.SetSouls(manager.souls() - CreatureDictionary::Instance()->GetCreatureInfo(type)->Price());
    }
}

void UIShop::BuyGadget(eGadgetType type, ePurchaseType currency, const std::string& instanceId) {
    if (std::exchange(_newGadget, false)) {
        save().ClearGadgetNewFlag();
    }
    GadgetParamForSave& entry = save().AddNewGadget(type);
    const GadgetDictionary::GadgetInfo& info = *GadgetDictionary::Instance()->GetGadgetInfo(type);
    if (currency == ePurchaseType::Sp && info.SpPrice() > 0) {
        // All pieces of a gadget share one entry, and only those bought for SP add an instance.
        // UISell compares the list's length with the count to find pieces it can sell without the
        // store.
        entry._inst.push_back(instanceId);
        DoSave();
    } else {
        SaveDataManager& manager = *SaveDataManager::Instance();
        manager.SetSouls(manager.souls() - info.Price());
    }
}

void UIShop::DoSave() {
    if (SaveDataManager::isExists()) {
        SaveDataManager::Instance()->Save();
    }
}

}  // namespace zentrox
