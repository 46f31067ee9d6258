/*
 * Mirrors what the service holds for the account in local caches: balances, creatures, gadgets and
 * other items. GetUserInventory asks for the whole inventory and OnInventory rebuilds the item
 * caches from the answer. Purchases and consumption go to the service first and then ask for the
 * inventory again. The price, balance and ownership queries read the caches and send nothing.
 * Answers arrive through callbacks, so a caller must be ready for caches that are not filled yet,
 * which spMoney and GetShopPrice report as -1.
 */
#include "creatures/creature_dictionary.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "framework/localization/localization.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "online/account/playfab_account.h"
#include "services/accounts/secrets.h"

namespace zentrox {
namespace {

constexpr std::string_view kCreatureClass = "Vosk";
constexpr std::string_view kGadgetClass = "Gadget";
constexpr std::string_view kStatusKey = "status";
constexpr std::string_view kNotLoggedIn = "!IsClientLoggedIn";

}  // namespace

void PlayfabAccount::GetUserInventory() {
    Log::Info("インベントリの情報の取得開始");
    // Login and ResetAccountState advance the counter, so an answer that was asked for under an
    // earlier login no longer matches and is dropped instead of filling the caches of the present
    // account.
    const int generation = _loginGeneration;
    _service->GetInventory(
        {},
        [this, generation](const services::InventoryResult& result) {
            if (generation == _loginGeneration) {
                OnInventory(result);
            }
        },
        [](const services::ServiceError&) {});
}

void PlayfabAccount::OnInventory(const services::InventoryResult& result) {
    for (const auto& [code, amount] : result.virtualCurrency) {
        // A gain is a rise over a balance already known: 100 before and 150 now records 50. A
        // currency seen for the first time and a balance that fell record nothing. The rises of
        // all currencies go into one sum.
        if (const auto known = moneyDictionary.find(code);
            known != moneyDictionary.end() && known->second >= 0 && known->second < amount) {
            AddItemGet(amount - known->second);
        }
        // Stored after the comparison above, which needs the old balance. A currency that the
        // answer leaves out keeps its last value, as the dictionary is not cleared here.
        moneyDictionary[code] = amount;
    }

    // The item caches are rebuilt from nothing, so whatever the service no longer lists
    // disappears. unitParams is not among them and keeps its entries.
    ItemDictionary.clear();
    _creatures.clear();
    _gadgets.clear();
    _creatureFlags = {};
    for (const services::ItemInstance& item : result.inventory) {
        if (item.itemClass == kCreatureClass) {
            const eCreatureType type = CreatureDictionary::ItemIdToType(item.itemId);
            // An id that maps to a negative type is skipped before FlagOf sees it, and leaves no
            // trace in the caches.
            if (ToInt(type) < 0) {
                continue;
            }
            _creatureFlags |= FlagOf(type);
            _creatures[item.itemInstanceId] = item;
            if (const auto status = item.customData.find(std::string(kStatusKey)); status != item.customData.end()) {
                // Caught for each item, so an unreadable status costs that unit its parameters but
                // not its place in _creatures, and the rest of the inventory is still read.
                try {
                    UnitParam param;
                    FromJsonOverwrite(status->second, param);
                    StoreUnitParam(item.itemInstanceId, param);
                } catch (const DataError& error) {
                    Log::Warning("The values of a unit cannot be read: {0}", error.what());
                }
            }
        } else if (item.itemClass == kGadgetClass) {
            const eGadgetType type = GadgetDictionary::ItemIdToType(item.itemId);
            if (type == eGadgetType::None) {
                continue;
            }
            // The catalogue stacks gadgets; a second stack of one kind adds its uses to the first.
            if (const auto held = _gadgets.find(type); held != _gadgets.end()) {
                // Uses of 3 and 2 become 5 under the instance id of the first stack. If either
                // stack has no count, the first one stays as it is.
                if (held->second.remainingUses && item.remainingUses) {
                    *held->second.remainingUses += *item.remainingUses;
                }
                continue;
            }
            _gadgets[type] = item;
        } else {
            // An item without a use count is entered as one piece.
            ItemDictionary[item.itemId] = item.remainingUses.value_or(1);
        }
    }
    // Set after the caches are filled: until then spMoney answers -1 and ConsumeAfterLogin does
    // not trust a missing entry.
    _inventoryLoaded = true;
    StoreUnlockData();
}

// A failed request is logged and leaves the StageItems of an earlier answer in place.
void PlayfabAccount::GetStoreData(const std::string& storeId) {
    _service->GetStoreItems(
        {.catalogVersion = std::string(catalogVersion), .storeId = storeId},
        [this](const services::StoreItemsResult& result) {
            Log::Info("ストアデータ取得成功！");
            StageItems = result.store;
        },
        [](const services::ServiceError& error) { Log::Warning("{0}", error.report); });
}

void PlayfabAccount::GetShopData() {
    _service->GetStoreItems(
        {.catalogVersion = std::string(catalogVersion), .storeId = std::string(ShopStoreId)},
        [this](const services::StoreItemsResult& result) {
            Log::Info("ストアデータ取得成功！");
            ShopItems = result.store;
        },
        [](const services::ServiceError& error) { Log::Warning("{0}", error.report); });
}

// Adds both currencies, so 120 and 30 give 150. The -1 keeps a balance that is not known yet apart
// from an empty purse.
int PlayfabAccount::spMoney() const {
    return _inventoryLoaded ? GetMoney(std::string(Currency)) + GetMoney(std::string(RealMoneyCurrency)) : -1;
}

int PlayfabAccount::GetMoney(const std::string& currency) const {
    const auto balance = moneyDictionary.find(currency);
    return balance == moneyDictionary.end() ? 0 : balance->second;
}

// Changes the local balance without telling the service; the next inventory overwrites it. It also
// moves the base for gains: 100 plus 20 here, then 120 from the service, records no gain.
void PlayfabAccount::AddMoney(const std::string& currency, int amount) { moneyDictionary[currency] += amount; }

// Gives -1 when the shop is not loaded, when it lacks the item, or when the item has no price in
// Currency. A price of 0 therefore remains a real price.
int PlayfabAccount::GetShopPrice(const std::string& itemId) const {
    if (!ShopItems) {
        return -1;
    }
    const auto item = std::ranges::find(*ShopItems, itemId, &services::StoreItem::itemId);
    if (item == ShopItems->end()) {
        return -1;
    }
    const auto price = item->virtualCurrencyPrices.find(std::string(Currency));
    return price == item->virtualCurrencyPrices.end() ? -1 : price->second;
}

// Keeps one request id per item until the service gives a definite answer. A first try that ends
// in Unavailable leaves its id in _unansweredPurchases, and the next try sends the same id again.
// Success or any other error erases it, so a later purchase of the item draws a new one.
void PlayfabAccount::BuyShopItem(const std::string& itemId, ResultCallback callback) {
    const int price = GetShopPrice(itemId);
    std::string& requestId = _unansweredPurchases[itemId];
    if (requestId.empty()) {
        requestId = services::RandomHex(16);
    }
    _service->PurchaseItem(
        {.catalogVersion = std::string(catalogVersion),
         .storeId = std::string(ShopStoreId),
         .itemId = itemId,
         .virtualCurrency = std::string(Currency),
         .price = price,
         .requestId = requestId},
        [this, itemId, callback](const services::PurchaseItemResult& result) {
            _unansweredPurchases.erase(itemId);
            if (!result.items.empty()) {
                Log::Info("{0}購入成功！", result.items.front().displayName);
            }
            GetUserInventory();
            if (callback) {
                // The reload has been asked for but not awaited, so the new instance id is handed
                // over directly instead of being left for the caller to find in the caches.
                callback(true, result.items.empty() ? "" : result.items.back().itemInstanceId);
            }
        },
        [this, itemId, callback](const services::ServiceError& error) {
            std::string text = error.report;
            // Unavailable leaves open whether the purchase went through, so the id is kept and the
            // player gets a text of its own for this case.
            if (error.code == services::ErrorCode::Unavailable) {
                text = Localization::Get("UI_SHOP_UNANSWERED");
            } else {
                _unansweredPurchases.erase(itemId);
            }
            if (error.code == services::ErrorCode::InsufficientFunds) {
                Log::Info("金額が不足しているため購入できません。");
                // The balance shown was not the account's: the shop shows the one that the service holds.
                GetUserInventory();
            }
            Log::Warning("Purchase failed!!!!;{0}", error.report);
            if (callback) {
                callback(false, text);
            }
        });
}

// Takes catalogue, store, currency and price from the caller instead of the loaded shop, and sends
// no request id. Success gives the callback an empty text, not an instance id.
void PlayfabAccount::PurchaseItem(const std::string& catalog, const std::string& store, const std::string& itemId,
                                  const std::string& currency, int price, ResultCallback callback) {
    Log::Info("PurchaseItem:{0}:{1}:{2}:{3}:{4}", catalog, store, itemId, currency, price);
    _service->PurchaseItem(
        {.catalogVersion = catalog, .storeId = store, .itemId = itemId, .virtualCurrency = currency, .price = price},
        [this, callback](const services::PurchaseItemResult& result) {
            if (!result.items.empty()) {
                Log::Info("{0}購入成功！", result.items.front().displayName);
            }
            GetUserInventory();
            if (callback) {
                callback(true, "");
            }
        },
        [callback](const services::ServiceError& error) {
            if (error.code == services::ErrorCode::InsufficientFunds) {
                Log::Info("金額が不足しているため購入できません。");
            }
            Log::Warning("Purchase failed!!!!;{0}", error.report);
            if (callback) {
                callback(false, error.report);
            }
        });
}

void PlayfabAccount::ComsumeShopItem(const std::string& instanceId, ResultCallback callback) {
    if (_service->IsLoggedIn()) {
        ConsumeAfterLogin(instanceId, std::move(callback));
        return;
    }
    TryLogin([this, instanceId, callback] { ConsumeAfterLogin(instanceId, callback); });
}

void PlayfabAccount::ConsumeAfterLogin(std::string instanceId, ResultCallback callback) {
    // Checked again because TryLogin runs its callback whether or not the login succeeded.
    if (!_service->IsLoggedIn()) {
        if (callback) {
            callback(false, std::string(kNotLoggedIn));
        }
        return;
    }
    // Creatures are keyed by instance id and can be looked up directly; gadgets are keyed by type,
    // so their values have to be searched.
    const bool held = _creatures.contains(instanceId) || std::ranges::any_of(_gadgets, [&](const auto& entry) {
                          return entry.second.itemInstanceId == instanceId;
                      });
    // With a loaded inventory, an instance found in neither cache counts as already gone and is
    // answered as a success without a request. Before loading, the service decides.
    if (_inventoryLoaded && !held) {
        if (callback) {
            callback(true, "");
        }
        return;
    }
    _service->ConsumeItem(
        {.itemInstanceId = instanceId, .consumeCount = 1},
        [this, instanceId, callback](const services::ConsumeItemResult& result) {
            if (callback) {
                callback(true, "");
            }
            GetUserInventory();
            // At 0 uses the creature and its parameters go at once, without waiting for the
            // reload; with 2 of 3 uses left they stay. _creatureFlags is recomputed in
            // OnInventory.
            if (result.remainingUses == 0) {
                unitParams.erase(instanceId);
                _creatures.erase(instanceId);
            }
        },
        [callback](const services::ServiceError& error) {
            Log::Warning("Purchase failed!!!!;{0}", error.report);
            if (callback) {
                callback(false, error.report);
            }
        });
}

void PlayfabAccount::AddItemGet(int spMoney) {
    // Starts a record at the first gain and keeps an existing one, so gains add up until
    // GetItemGetInfo clears them.
    _itemGetInfo = _itemGetInfo.value_or(ItemGetInfo{});
    _itemGetInfo->spMoney += spMoney;
}

// With clear the record is moved out and emptied, so the same gain is not handed out twice;
// without it the caller gets a copy. No gain since the last clear gives nullopt.
std::optional<ItemGetInfo> PlayfabAccount::GetItemGetInfo(bool clear) {
    return clear ? std::exchange(_itemGetInfo, std::nullopt) : _itemGetInfo;
}

// An unlock or an owned instance is enough; the flags spare a search through _creatures by type.
bool PlayfabAccount::HasCreature(eCreatureType type) const {
    return _unlocked.IsUnlocked(type) || HasFlag(_creatureFlags, FlagOf(type));
}

bool PlayfabAccount::HasGadgets(eGadgetType type) const {
    return _unlocked.IsUnlocked(type) || _gadgets.contains(type);
}

}  // namespace zentrox
