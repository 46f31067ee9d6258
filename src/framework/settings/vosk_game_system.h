#pragma once

#include <string>

#include "framework/settings/available_type.h"
#include "services/accounts/unit_upgrade.h"

namespace zentrox {

/// Questions that code all over the game asks.
class VoskGameSystem {
public:
    /// The souls that one SP is worth: the account service charges a raise at the same rate.
    static constexpr float MoneyToSpRatio = services::kSoulsPerSp;

    static constexpr bool isExhibition() { return false; }
    static bool isDualJoycon();
    static bool isChina();
    /// A battle is on, and past its opening call.
    static bool isFighting();

    static constexpr bool isAvailable(eAvailableType type, bool exhibition = false) {
        return type != eAvailableType::None && type != eAvailableType::Disabled &&
               !(exhibition && type == eAvailableType::DisableExhibition);
    }

    static constexpr bool isShownInShop(eAvailableType type) { return type != eAvailableType::Disabled; }

    /// The selection scene that battles and their results return to: the home menu, where the title leads, until a
    /// menu names itself. A battle opened by itself so still has somewhere to go when it ends.
    static inline std::string selectorSceneName = "selector_home";
};

}  // namespace zentrox
