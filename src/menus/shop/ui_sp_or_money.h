#pragma once

#include "engine/core/callback.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace zentrox {

class Button;
class TextLocalizerBase;

/// `Normal` is with souls.
enum class ePurchaseType { Normal, Sp };

/// Lets the player pay a price with souls or with SP. The screen that uses it sets the prices and the action, which
/// runs with the currency chosen once that currency has been paid.
class UISpOrMoney : public Component {
public:
    MEMBER_ENUM(eSelectMode, int, None, Sp, Normal);

    /// Takes the currency that was spent, and the store's id of what it bought (empty unless bought in the store).
    using PurchaseAction = Callback<ePurchaseType, std::string>;

    /// Arms the chooser. A price of 0 leaves its option out; a negative souls price is a refund of that many.
    void SetPrice(int spPrice, int soulPrice);
    /// The same for an item of the account's store, whose SP price the store names.
    void SetPriceById(const std::string& itemId, int soulPrice);

    void SelectSp();
    void SelectNormal();
    void Decide();
    void SpBuy();
    void NormalBuy();

    int spPriceValue() const { return _sppriceValue; }
    eSelectMode selectMode() const { return _selectMode.value(); }

    PurchaseAction _bothAction;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void RefleshSpPrice();
    void DecideButtonReflesh(eSelectMode mode);
    void OnBought(bool success, std::string result);
    void ReturnToSp() { _selectMode.Set(eSelectMode::Sp); }

    Ref<Button> _spBuy;  ///< these are optional, for a chooser that only pays
    Ref<Button> _normalBuy;
    Ref<Button> _decideButton;
    Ref<TextLocalizerBase> _spPrice;
    Ref<TextLocalizerBase> _normalPrice;

    int _sppriceValue = 0;
    std::string _itemId;
    bool _normalCanBuy = false;
    int _spmoneyCache = -1;
    bool _buying = false;  ///< one store purchase at a time
    Observable<eSelectMode> _selectMode{eSelectMode::None};
    bool _awaked = false;
};

}  // namespace zentrox
