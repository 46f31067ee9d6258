#pragma once

#include "creatures/creature_type.h"
#include "engine/ui/sprite.h"
#include "gadgets/gadget_type.h"
#include "menus/lists/ui_scroller.h"
#include "menus/shop/ui_sp_or_money.h"
#include "touch/cursor/selectable_cache.h"

namespace zentrox {

class Button;
class Image;
class TextLocalizerBase;
class UICreatureDetail;
class UIDialogShop;
class UIGadgetDetail;
class UIDetail;
class UIShop;
class UiGroup;
class UiRect;

/// One line of the shop: a creature or a gadget with its prices, and how many the player has.
class UIShopElement : public Component {
public:
    void SetGadget(eGadgetType type);
    void SetCreature(eCreatureType type);
    void SetNum(int number);
    void SetPrice(int price);
    void SetShopLock(bool available);
    void SetPriceLock(bool on);
    void UpdateStock();
    void UpdateStockCreature();
    /// The price's colour and the stock, again.
    void Reflesh();

    void Selected();
    void OnLocked();
    /// A press on the line's button.
    void OnPointerDown(const PointerEvent& event);

    /// Enough souls, or a price in SP.
    bool avaliable() const;
    Ref<Button> button() const { return _button; }
    eCreatureType creatureType = eCreatureType::Num;  ///< `Num` on a gadget's line
    eGadgetType gadgetType = eGadgetType::Num;        ///< `Num` on a creature's line
    int priceValue = 0;
    int spPriceValue = 0;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;

private:
    void SetPrices(int spPrice, bool spOnly, bool usable);
    void ShowStock(int count);
    /// The titles of the stages whose levels bring the line's item, joined by ", ", or only the first of them;
    /// empty when none does.
    std::string UnlockStageNames(bool firstOnly = false) const;

    Ref<Button> _button;
    Ref<Image> _icon;
    Ref<TextLocalizerBase> _name;
    Ref<TextLocalizerBase> _price;
    Ref<TextLocalizerBase> _no;
    Ref<UIShop> _uiShop;
    Ref<TextLocalizerBase> _stock;
    Ref<TextLocalizerBase> _lockText;  ///< inside the lock panel, which is its parent
    Ref<TextLocalizerBase> _spPrice;
    Ref<SceneObject> _priceLock;         ///< optional
    Ref<TextLocalizerBase> _unlockNote;  ///< optional: on the lock panel, where the item unlocks
};

/// The shop: the gadgets and the creatures of the catalogues on two tabs, bought one at a time for souls or SP. What
/// the campaign has not unlocked yet is locked.
class UIShop : public UIScroller<UIShopElement> {
public:
    MEMBER_ENUM(eTab, int, Weapon, Creature, Back, Num);

    static constexpr int MAX_UNIT = 100;

    /// While a shop is shown.
    static bool isActive() { return _isActive; }

    void SetGadget();
    void SetCreature();
    /// Closes the shop.
    void Fadeout();
    void RefleshGadgetsSell();
    void RefleshCreatureBuy();
    void UpdateStock();
    /// Opens or closes the panel that describes the lines of the tab.
    void SwitchDetail();
    /// The panel follows the cursor over the lines.
    void OnChangeGadget(int index);
    void OnChangeCreature(int index);

    void OnSelected(eCreatureType type, const std::string& name);
    void OnSelected(eGadgetType type, const std::string& name, UIShopElement& row);
    void BuyCreature(eCreatureType type, ePurchaseType currency, const std::string& instanceId);
    void BuyGadget(eGadgetType type, ePurchaseType currency, const std::string& instanceId);
    void Shortage();
    void OnPointerDown(const UIShopElement& row);
    static void DoSave();
    void RefleshSelectable() override;

    bool confirmSelected() const { return _confirmSelected; }
    eTab column() const { return _column; }
    Ref<UIDialogShop> dialog() const { return _dialog; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void OpenTab(eTab tab);
    void ChangeColumn(eTab column);
    void RefleshAll();
    bool isDialogActive() const;
    /// True when the panel was showing its model, which it now closes.
    static bool CloseModel(UIDetail& detail);
    /// Asks before buying an item of a catalogue (a creature's or a gadget's info) for its SP price or its souls;
    /// one sold for SP alone that the store has no price for is refused. `decide` records the purchase.
    template <class Info>
    void Offer(const std::string& name, const Info& info, const std::string& itemId, const Sprite& icon,
               UISpOrMoney::PurchaseAction decide);
    /// The lines make room for a panel that is shown, and take it back when none is.
    void FitLinesToDetail();
    /// The cursor passes over locked lines, so on buttons a press that would pass lines out of view moves the view on
    /// by one line instead, and the cursor keeps to its line while that is in view, else to the back control.
    void ShowPassedLines();
    /// The usable line in view nearest that end of the view, or the back control when none is.
    int UsableLineInView(bool fromTop) const;

    static inline bool _isActive = false;

    eTab _column = eTab::Weapon;
    eTab _currentList = eTab::Num;
    Ref<uGuiPadSelection> _backselection;
    Ref<Button> _back;
    std::vector<Ref<Image>> _itemTabs;
    Ref<UIDialogShop> _dialog;
    Ref<UIGadgetDetail> _gadgetDetail;       ///< optional
    Ref<UICreatureDetail> _creatureDetail;   ///< optional
    std::vector<Ref<UiRect>> _besideDetail;  ///< what narrows by `_detailRoom` while a panel is shown
    float _detailRoom = 0;
    std::vector<float> _fullRightMargins;
    std::array<int, 3> _tabScroll{};
    Ref<UiGroup> _buyOrSellCanvas;  ///< optional
    int prevLanguage = -1;
    std::shared_ptr<const std::function<void()>> _backAction;
    bool _started = false;
    bool _newUnit = true;
    bool _newGadget = true;
    SelectableCache<UIShopElement> selectableCache;
    bool _confirmSelected = true;
};

}  // namespace zentrox
