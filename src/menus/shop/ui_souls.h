#pragma once

#include "menus/shop/ui_currency_counter.h"

namespace zentrox {

/// The counter of the player's souls. One in a scene; the battle's interface camera follows its count-ups.
class UISouls : public UICurrencyCounter {
public:
    static Ref<UISouls> InstanceIfExist() { return _instance; }

protected:
    void OnCreate() override { _instance = this; }
    int balance() const override;
    bool UpdateVisibility() override;

private:
    static inline Ref<UISouls> _instance;
};

/// The counter of the account's SP, which shows the sum of its two currencies.
class UISpMoney : public UICurrencyCounter {
public:
    static Ref<UISpMoney> InstanceIfExist() { return _instance; }

    bool isVisible = true;

protected:
    void OnCreate() override { _instance = this; }
    int balance() const override;
    bool UpdateVisibility() override;

private:
    static inline Ref<UISpMoney> _instance;
};

}  // namespace zentrox
