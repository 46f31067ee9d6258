#pragma once

#include "engine/core/callback.h"
#include "engine/scene/component.h"

namespace zentrox {

/// `Normal` is with souls.
enum class ePurchaseType { Normal, Sp };

/// Lets the player pay with souls or with SP.
// TODO(campaign): the two options, their prices and the purchase.
class UISpOrMoney : public Component {
public:
    /// Takes the currency that was spent, and the id of what it bought.
    using PurchaseAction = Callback<ePurchaseType, std::string>;

    void SetPriceById(const std::string& /*itemId*/, int /*soulPrice*/) {}

    PurchaseAction _bothAction;
};

}  // namespace zentrox
