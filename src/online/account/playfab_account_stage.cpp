/*
 * Turns a cleared stage into a purchase, at price 0, of its reward from the stage store.
 * OnStageCleared claims at once when the store is ready, and otherwise starts a routine that waits
 * for login and store. Both ways end in ClaimStageItem, where _stageClaims keeps a reward from
 * being bought twice.
 */
#include "battle/campaign/stage_type.h"
#include "engine/core/format.h"
#include "online/account/accounts.h"
#include "online/account/playfab_account.h"

namespace zentrox {
namespace {

constexpr std::string_view kNotLogin = "not login";

}  // namespace

// Stage number 3, level 0 and difficulty 5 give "03", the stage's text, then "01_2": levels count
// from 1 in the id, and difficulties above 2 share the item of 2.
std::string PlayfabAccount::GetItemId(eStages stage, int level, int difficulty) {
    return Format("{0:00}{1}{2:00}_{3}", ToInt(stage), stage, level + 1, std::min(2, difficulty));
}

// An empty result means there is nothing to buy: the item is owned, claimed or not on sale. The
// callback is then neither called nor moved from, so the caller can still use it.
std::optional<bool> PlayfabAccount::ClaimStageItem(const std::string& itemId, ResultCallback& callback) {
    if (const auto owned = ItemDictionary.find(itemId);
        (owned != ItemDictionary.end() && owned->second >= 1) || _stageClaims.contains(itemId)) {
        return std::nullopt;
    }
    if (!StageItems || std::ranges::find(*StageItems, itemId, &services::StoreItem::itemId) == StageItems->end()) {
        return std::nullopt;
    }
    // A clear reported again while the first one's purchase is on its way, or before the inventory has shown the
    // item, counts as claimed: the service sells each reward once and would refuse the second purchase.
    _stageClaims.insert(itemId);
    const int generation = _loginGeneration;
    PurchaseItem(std::string(catalogVersion), std::string(stagesStore), itemId, std::string(Currency), 0,
                 [this, generation, itemId, callback = std::move(callback)](bool success, std::string error) {
                     // A failed purchase frees the claim for another try, unless a newer login has
                     // begun, whose claims must not be touched.
                     if (!success && generation == _loginGeneration) {
                         _stageClaims.erase(itemId);
                     }
                     if (callback) {
                         callback(success, std::move(error));
                     }
                 });
    return true;
}

bool PlayfabAccount::OnStageCleared(eStages stage, int level, int difficulty, ResultCallback callback) {
    const std::string itemId = GetItemId(stage, level, difficulty);
    if (!isStoreReady()) {
        if (Accounts::loginState() != LoginState::IsLogined) {
            Accounts::StartLogin();
        }
        _owner.StartRoutine(WaitToOnStageCleared(itemId, std::move(callback)));
        return true;
    }
    // False tells the caller that no purchase was started and that the callback will not be
    // called.
    return ClaimStageItem(itemId, callback).has_value();
}

// Takes its arguments by value because it runs on over later frames, after the caller's own
// variables are gone. Here a reward with nothing to buy counts as success, and a login error ends
// the wait.
Routine PlayfabAccount::WaitToOnStageCleared(std::string itemId, ResultCallback callback) {
    while (true) {
        if (isStoreReady() && Accounts::loginState() == LoginState::IsLogined) {
            if (!ClaimStageItem(itemId, callback) && callback) {
                callback(true, "");
            }
            co_return;
        }
        if (Accounts::loginState() == LoginState::HasError) {
            if (callback) {
                callback(false, std::string(kNotLogin));
            }
            co_return;
        }
        co_await NextFrame{};
    }
}

}  // namespace zentrox
