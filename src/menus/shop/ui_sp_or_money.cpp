/*
 * Runs the choice between SP and souls and calls the armed action for the option decided on.
 * SetPrice shows the options that have a price and preselects when only one is left; the select
 * methods then move `_selectMode`, whose changes refresh the decide button. Decide hands over to
 * SpBuy or NormalBuy and clears the choice. An SP purchase with an item id goes through the store
 * and ends in OnBought, while one without an id calls the action directly. OnFrame follows the SP
 * balance and drops the choice when the focus moves elsewhere.
 */
#include "menus/shop/ui_sp_or_money.h"

#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/ui_events.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/save_data_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/sound/sound_manager.h"
#include "online/account/accounts.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network_waiting.h"

namespace zentrox {
namespace {

void Show(const Ref<Button>& button, bool shown) {
    if (button) {
        button->object().SetActive(shown);
    }
}

bool IsShown(const Ref<Button>& button) { return button && button->object().activeSelf(); }

/// Nothing cancels a purchase that the store is making.
const UINetworkWaiting::CancelAction& StoreWait() {
    // One static instance, so that Activate and Deactivate are handed the same action.
    static const UINetworkWaiting::CancelAction wait = std::make_shared<const std::function<void()>>([] {});
    return wait;
}

}  // namespace

REGISTER_COMPONENT(UISpOrMoney);

void UISpOrMoney::ListFields(FieldList& fields) {
    fields.Add("_spBuy", _spBuy);
    fields.Add("_normalBuy", _normalBuy);
    fields.Add("_decideButton", _decideButton);
    fields.Add("_spPrice", _spPrice);
    fields.Add("_normalPrice", _normalPrice);
}

void UISpOrMoney::ListActions(ActionList& actions) {
    actions.Add("SelectSp", this, &UISpOrMoney::SelectSp);
    actions.Add("SelectNormal", this, &UISpOrMoney::SelectNormal);
    actions.Add("Decide", this, &UISpOrMoney::Decide);
}

// Also clears a preselection made by SetPrice, so the prices have to be set after enabling for it
// to last.
void UISpOrMoney::OnEnable() { _selectMode.Set(eSelectMode::None); }

void UISpOrMoney::SetPrice(int spPrice, int soulPrice) {
    Show(_spBuy, spPrice != 0);
    Show(_normalBuy, soulPrice != 0);
    _sppriceValue = spPrice;
    // Has the last word on the SP button: it also hides it for a negative price, which the test
    // above lets through, and for a balance of -1.
    RefleshSpPrice();

    const int souls = SaveDataManager::Instance()->souls();
    if (_normalPrice) {
        // A price of -50 shows "+50"; a price of 300 with 120 souls shows "300/120", in red.
        _normalPrice->SetText(soulPrice < 0 ? Format("+{0}", -soulPrice) : Format("{0}/{1}", soulPrice, souls));
        _normalPrice->SetColor(souls < soulPrice ? Color::red : Color::white);
    }
    if (!std::exchange(_awaked, true)) {
        _selectMode.changed().Subscribe(this, &UISpOrMoney::DecideButtonReflesh);
    }
    // Read from the buttons, so this comes after both have been shown or hidden. With both prices
    // at 0 the mode is Normal, and the item is had for 0 souls.
    if (!IsShown(_spBuy)) {
        _selectMode.Set(eSelectMode::Normal);
    } else if (!IsShown(_normalBuy)) {
        _selectMode.Set(eSelectMode::Sp);
    }
    _normalCanBuy = souls >= soulPrice;
    _itemId.clear();
    // Called directly too, because new prices can change the button's visibility while the choice
    // stays the same.
    DecideButtonReflesh(_selectMode.value());
}

void UISpOrMoney::SetPriceById(const std::string& itemId, int soulPrice) {
    SetPrice(Accounts::GetShopPrice(itemId), soulPrice);
    // Set after SetPrice, which clears the id; the other way round, SpBuy would skip the store.
    _itemId = itemId;
}

void UISpOrMoney::RefleshSpPrice() {
    const int balance = Accounts::spMoney();
    if (balance == -1) {
        Show(_spBuy, false);
        return;
    }
    Show(_spBuy, _sppriceValue > 0);
    if (_spPrice) {
        _spPrice->SetText(Format("{0}/{1}", _sppriceValue, balance));
        _spPrice->SetColor(balance < _sppriceValue ? Color::red : Color::white);
    }
    _spmoneyCache = balance;
}

// With both options on offer the button is hidden until one is chosen. With a single option it
// stays visible and only its interactable state follows the mode.
void UISpOrMoney::DecideButtonReflesh(eSelectMode mode) {
    if (!_decideButton) {
        return;
    }
    Show(_decideButton, _sppriceValue <= 0 || !IsShown(_normalBuy) || mode != eSelectMode::None);
    _decideButton->SetInteractable(mode != eSelectMode::None);
}

void UISpOrMoney::OnFrame() {
    if (IsShown(_spBuy) && Accounts::spMoney() != _spmoneyCache) {
        RefleshSpPrice();
    }
    // A pad's cursor lets go of the focus for a frame after every press, which moves it nowhere: only a focus on
    // another control unchooses the option.
    if (const Ref<SceneObject> focused = UiEvents::focused(); focused && IsShown(_spBuy) && IsShown(_normalBuy)) {
        // The decide button is exempt: moving the focus onto it to confirm must not drop the
        // choice being confirmed.
        const bool onDecide = _decideButton && focused == &_decideButton->object();
        const eSelectMode mode = _selectMode.value();
        if (!onDecide && ((mode == eSelectMode::Normal && focused != &_normalBuy->object()) ||
                          (mode == eSelectMode::Sp && focused != &_spBuy->object()))) {
            _selectMode.Set(eSelectMode::None);
        }
    }
}

void UISpOrMoney::SelectSp() {
    SoundManager::PlaySystemSound(SoundManager::eSystemSound::Cursor);
    _selectMode.Set(eSelectMode::Sp);
    // The focus goes to the chosen option's own button, or OnFrame would unchoose it when both
    // options are shown.
    UiEvents::SetFocused(&_spBuy->object());
}

void UISpOrMoney::SelectNormal() {
    SoundManager::PlaySystemSound(SoundManager::eSystemSound::Cursor);
    _selectMode.Set(eSelectMode::Normal);
    UiEvents::SetFocused(&_normalBuy->object());
}

void UISpOrMoney::Decide() {
    SoundManager::PlaySystemSound(SoundManager::eSystemSound::Decide);
    const eSelectMode mode = _selectMode.value();
    if (mode == eSelectMode::Sp) {
        SpBuy();
    } else if (mode == eSelectMode::Normal) {
        NormalBuy();
    }
    _selectMode.Set(eSelectMode::None);
}

void UISpOrMoney::SpBuy() {
    if (!_bothAction) {
        return;
    }
    const int balance = Accounts::spMoney();
    if (balance < _sppriceValue) {
        // A notice, as the souls' refusal is: there is nothing to answer yes or no to.
        UIDialogNetwork::Instance()->PutConfirm(
            Format(Localization::Get(LocalizedTextKey::SP_MONEY_SHORTAGE), _sppriceValue, balance),
            {this, &UISpOrMoney::ReturnToSp});
        return;
    }
    if (!_itemId.empty()) {
        // The sign blocks, so that a second purchase cannot start while this one is in flight.
        if (std::exchange(_buying, true)) {
            return;
        }
        UINetworkWaiting::Activate(StoreWait(), true);
        Accounts::BuyShopItem(_itemId, Callback<bool, std::string>{this, &UISpOrMoney::OnBought});
    } else if (_sppriceValue > 0) {
        _bothAction(ePurchaseType::Sp, "");
    }
}

// `result` is the store's id on success and the message to show on failure. The guard and the sign
// are released before either is handled, so the action may start another purchase at once.
void UISpOrMoney::OnBought(bool success, std::string result) {
    _buying = false;
    UINetworkWaiting::Deactivate(StoreWait());
    if (success) {
        _bothAction(ePurchaseType::Sp, std::move(result));
        return;
    }
    const std::string text =
        VoskGameSystem::isChina() ? Format(Localization::Get(LocalizedTextKey::ERROR_NETWORK), "") : result;
    UIDialogNetwork::Instance()->Put(text, nullptr, nullptr);
}

void UISpOrMoney::NormalBuy() {
    if (!_normalCanBuy) {
        UIDialogNetwork::Instance()->PutConfirm(Localization::Get(LocalizedTextKey::UI_SHOP_SHORTAGE), nullptr);
        return;
    }
    if (_bothAction) {
        // Emptied before the call, so a second press runs nothing until an action is set again,
        // and one that the action itself sets is not overwritten.
        std::exchange(_bothAction, nullptr)(ePurchaseType::Normal, "");
    }
}

}  // namespace zentrox
