#pragma once

#include "menus/dialogs/ui_dialog.h"
#include "menus/shop/ui_sp_or_money.h"

namespace zentrox {

/// Tells the player of SP that the account has received.
class UIDialogItemGet : public UIDialog {
public:
    static Ref<UIDialogItemGet> Instance() { return _instance; }

    /// Takes the account's pending notice, and opens if it is worth anything. True when it opened.
    bool Check(Callback<> onClose);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    static inline Ref<UIDialogItemGet> _instance;

    Sprite _spSprite;
    Ref<TextLocalizerBase> _spmoneyText;
};

/// The shop's question before a purchase.
class UIDialogShop : public UIDialog {
public:
    /// As a plain question or notice the chooser hides, and the dialog's own decide button shows.
    void Put(const std::string& text, Callback<> decide, Callback<> cancel, int selection = kDefaultSelection) override;
    void PutConfirm(const std::string& text, Callback<> decide) override;
    void Deactivate() override;
    /// Offers an item for souls or for SP. The chooser asks the store for the SP price itself.
    void BuyBoth(const std::string& itemName, int spPrice, const std::string& itemId, int soulPrice,
                 UISpOrMoney::PurchaseAction decide, Callback<> cancel);

protected:
    void ListFields(FieldList& fields) override;

private:
    void ShowAdButton(bool show);
    void ShowChooser(bool show);

    Ref<Image> _spImage;
    Ref<SceneObject> _adButton;    ///< optional
    bool _skipdeactivate = false;  ///< the next close does nothing
    Ref<UISpOrMoney> _spOrMoney;
};

}  // namespace zentrox
