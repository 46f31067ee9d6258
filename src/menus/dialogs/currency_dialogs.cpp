/*
 * Holds two dialogs about currency, one announcing received SP and one asking how to pay for an
 * item. The notice opens from Check when the account has SP to report. The shop dialog works
 * either as an ordinary question or notice, or through BuyBoth as a chooser between currencies,
 * and switches its parts to suit before it opens.
 */
#include "menus/dialogs/currency_dialogs.h"

#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "online/account/accounts.h"

namespace zentrox {

REGISTER_COMPONENT(UIDialogItemGet);
REGISTER_COMPONENT(UIDialogShop);

void UIDialogItemGet::ListFields(FieldList& fields) {
    UIDialog::ListFields(fields);
    fields.Add("_spSprite", _spSprite);
    fields.Add("_spmoneyText", _spmoneyText);
}

void UIDialogItemGet::OnCreate() {
    UIDialog::OnCreate();
    // The dialog starts hidden, so callers reach it through this reference.
    _instance = this;
    object().SetActive(false);
}

bool UIDialogItemGet::Check(Callback<> onClose) {
    // Test this before asking the account, because asking takes the pending notice, and one taken
    // while the dialog is open would not be shown.
    if (object().activeInHierarchy()) {
        return false;
    }
    const std::optional<ItemGetInfo> received = Accounts::GetItemGetInfo(true);
    if (!received || received->spMoney <= 0) {
        return false;
    }
    PutConfirm(Localization::Get(LocalizedTextKey::SP_MONEY_GET), std::move(onClose));
    SetIcon(_spSprite);
    _spmoneyText->SetText(std::to_string(received->spMoney));
    return true;
}

void UIDialogShop::ListFields(FieldList& fields) {
    UIDialog::ListFields(fields);
    fields.Add("_spImage", _spImage);
    fields.Add("_adButton", _adButton);
    fields.Add("_skipdeactivate", _skipdeactivate);
    fields.Add("_spOrMoney", _spOrMoney);
}

void UIDialogShop::Put(const std::string& text, Callback<> decide, Callback<> cancel, int selection) {
    // A plain question resets the button, image and advert first, since an earlier use of the same
    // dialog may have left them in another state.
    _decideButton->SetInteractable(true);
    ShowChooser(false);
    _spImage->object().SetActive(false);
    ShowAdButton(false);
    UIDialog::Put(text, std::move(decide), std::move(cancel), selection);
}

void UIDialogShop::PutConfirm(const std::string& text, Callback<> decide) {
    ShowChooser(false);
    UIDialog::PutConfirm(text, std::move(decide));
}

// The decide button and the chooser exclude each other, as a purchase is confirmed by picking a
// currency.
void UIDialogShop::ShowChooser(bool show) {
    _decideButton->object().SetActive(!show);
    _spOrMoney->object().SetActive(show);
}

void UIDialogShop::Deactivate() {
    // The flag is cleared as it is read, so it holds back a single close and the next one goes
    // through.
    if (!std::exchange(_skipdeactivate, false)) {
        UIDialog::Deactivate();
    }
}

void UIDialogShop::BuyBoth(const std::string& itemName, int spPrice, const std::string& itemId, int soulPrice,
                           UISpOrMoney::PurchaseAction decide, Callback<> cancel) {
    // One positive price is enough: 0 SP with 300 souls opens, while 0 and 0 returns without
    // opening or running either callback.
    if (spPrice <= 0 && soulPrice <= 0) {
        return;
    }
    ShowAdButton(true);
    object().SetActive(true);
    ShowChooser(true);
    if (_cancelButton) {
        _cancelButton->object().SetActive(true);
    }
    _text->SetText(Format(Localization::Get(LocalizedTextKey::UI_SHOP_CONFIRM_SP), itemName));
    // This path does not go through the base class's Put, so it has to store the cancel action
    // itself.
    cancelAction = std::move(cancel);

    _spOrMoney->SetPriceById(itemId, soulPrice);
    // The lambda holds its own copy of `decide`, because the purchase comes after this call has
    // returned. The action runs before the close, as in the base dialog.
    _spOrMoney->_bothAction = {this, [this, decide](ePurchaseType currency, std::string boughtId) {
                                   decide(currency, std::move(boughtId));
                                   Deactivate();
                               }};
}

void UIDialogShop::ShowAdButton(bool show) {
    if (_adButton) {
        _adButton->SetActive(show);
    }
}

}  // namespace zentrox
