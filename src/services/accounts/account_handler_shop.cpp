/*
 * Serves what an account owns and earns: its inventory, store purchases, used items, uploads of
 * unit parameters and rewards for adverts. The handlers check the request against the title's
 * content, then leave balances, limits and ownership to one store call whose outcome they turn
 * into an answer or an error. A purchase also carries a gate that tells the store how fast and
 * after which items a level's reward may be had. The unit upload hands the store a callback that
 * prices the change from the stored values. Advert views are counted per fixed period, which the
 * listing and the claim work out in the same way.
 */
#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "services/accounts/account_handler.h"
#include "services/accounts/account_handler_checks.h"
#include "services/accounts/unit_upgrade.h"
#include "services/protocol/account_json.h"

// Inventory, stores, purchases, the unit script and adverts.
namespace zentrox::services {

using namespace handler;
using Json = nlohmann::json;

std::variant<InventoryResult, ServiceError> AccountHandler::GetInventory(Context& context, const GetInventoryRequest&) {
    return _store.Inventory(context.accountId);
}

std::variant<StoreItemsResult, ServiceError> AccountHandler::GetStoreItems(Context&,
                                                                           const GetStoreItemsRequest& request) {
    const auto* store = _content.FindStore(request.catalogVersion, request.storeId);
    if (!store) {
        return MakeError(ErrorCode::NotFound, "The catalogue has no such store.");
    }
    return StoreItemsResult{.catalogVersion = request.catalogVersion, .storeId = request.storeId, .store = *store};
}

std::optional<GrantGate> AccountHandler::ClearGate(const std::string& catalog, const CatalogItem& item) const {
    // Items that clear no level are never gated, and neither is anything while `holdToPlay` is
    // off.
    if (!item.clears || !_options.holdToPlay) {
        return std::nullopt;
    }
    // A level is played after the one before it. A claim that was lost (the player was offline, or cancelled the
    // wait) is made up at the level's next clear, so one of the few levels before it will do; the first few of a
    // stage need none, since the stage was opened by another.
    GrantGate gate{.spacingSeconds = kShortestLevelSeconds};
    const int32_t level = item.clears->level;
    // These levels keep the spacing but name no earlier item. With a look-back of 3, levels 0 to 2
    // return here, while level 3 goes on to collect levels 0, 1 and 2.
    if (level < kClaimLookBack) {
        return gate;
    }
    // `at` throws for an unknown catalogue, so `catalog` must be the one that `item` was found in.
    // The scan takes levels of the same stage only, from `level - kClaimLookBack` up to but not
    // including the level itself: for level 7 and a look-back of 3, that is 4, 5 and 6.
    for (const auto& [id, other] : _content.catalogs.at(catalog)) {
        if (other.clears && other.clears->stage == item.clears->stage && other.clears->level < level &&
            other.clears->level >= level - kClaimLookBack) {
            gate.after.push_back(id);
        }
    }
    return gate;
}

std::variant<PurchaseItemResult, ServiceError> AccountHandler::PurchaseItem(Context& context,
                                                                            const PurchaseItemRequest& request) {
    // The cast is needed because `isalnum` is undefined for negative values, which a plain char
    // can have for bytes beyond ASCII. An empty id passes, since `all_of` holds for an empty
    // range.
    if (!std::ranges::all_of(request.requestId, [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        })) {
        return Invalid("requestId", "must be letters, digits, '-' and '_'");
    }
    const auto* store = _content.FindStore(request.catalogVersion, request.storeId);
    if (!store) {
        return MakeError(ErrorCode::NotFound, "The catalogue has no such store.");
    }
    const auto offer = std::ranges::find(*store, request.itemId, &StoreItem::itemId);
    if (offer == store->end()) {
        return MakeError(ErrorCode::NotFound, "The store does not sell this item.", {{"itemId", {"is not sold here"}}});
    }
    const auto price = offer->virtualCurrencyPrices.find(request.virtualCurrency);
    if (price == offer->virtualCurrencyPrices.end()) {
        return MakeError(ErrorCode::PriceMismatch, "The store does not sell this item for this currency.",
                         {{"virtualCurrency", {"is not a currency of this item"}}});
    }
    // The client sends the price it was shown, and a difference stops the purchase, so nobody is
    // charged an amount they did not see. After this test `request.price` equals the store's price
    // and can be handed on as the amount to charge.
    if (price->second != request.price) {
        return MakeError(ErrorCode::PriceMismatch, "The price has changed; look at the store again.",
                         {{"price", {"is not the store's price"}}});
    }
    // The lookup is dereferenced directly, so the content must keep an item in the same catalogue
    // version for whatever its stores sell.
    const CatalogItem& item = *_content.FindItem(request.catalogVersion, request.itemId);
    const ItemGrant grant{.itemId = item.itemId,
                          .itemClass = item.itemClass,
                          .displayName = item.displayName,
                          .uses = item.uses,
                          .stacks = item.stacks,
                          .unique = item.unique,
                          .currency = item.grantsCurrency,
                          .gate = ClearGate(request.catalogVersion, item)};
    ItemInstance granted;
    // The gate, the balance, ownership and the reuse of the request id are all judged inside this
    // one call. `granted` is filled by the store and read on `Ok` only.
    switch (_store.Purchase(context.accountId, request.virtualCurrency, request.price, grant,
                            _store.NewInstanceId(RandomHex(8)), Now(), granted, request.requestId)) {
        case StoreOutcome::Ok:
            return PurchaseItemResult{.items = {granted}};
        case StoreOutcome::InsufficientFunds:
            return MakeError(ErrorCode::InsufficientFunds, "The balance is below the price.");
        case StoreOutcome::AlreadyOwned:
            return MakeError(ErrorCode::NotAllowed, "This item is owned already and is had only once.");
        case StoreOutcome::RequestReused:
            return Invalid("requestId", "was given to the purchase of another item");
        case StoreOutcome::TooSoon:
            return MakeError(ErrorCode::LimitReached, "Levels are not cleared this fast; try again in a few seconds.");
        case StoreOutcome::OutOfOrder:
            return MakeError(ErrorCode::NotAllowed, "This level is rewarded after one of the three levels before it.");
        // Any outcome not named above is reported as a missing currency, so a new `StoreOutcome`
        // that `Purchase` can return needs a case of its own here.
        default:
            return MakeError(ErrorCode::NotFound, "The account has no such currency.");
    }
}

std::variant<ConsumeItemResult, ServiceError> AccountHandler::ConsumeItem(Context& context,
                                                                          const ConsumeItemRequest& request) {
    // The store is only ever asked to take 1 to 1000 uses, so a zero or negative count never
    // reaches its arithmetic.
    if (request.consumeCount < 1 || request.consumeCount > 1000) {
        return Invalid("consumeCount", "must be 1 to 1000");
    }
    int32_t remaining = 0;
    switch (_store.Consume(context.accountId, request.itemInstanceId, request.consumeCount, remaining)) {
        case StoreOutcome::Ok:
            return ConsumeItemResult{.itemInstanceId = request.itemInstanceId, .remainingUses = remaining};
        case StoreOutcome::NoUsesLeft:
            return MakeError(ErrorCode::NoUsesLeft, "The instance has fewer uses left than asked for.");
        case StoreOutcome::AlreadyOwned:
            return MakeError(ErrorCode::NotAllowed, "This item is had once and kept; it is not used up.");
        default:
            return MakeError(ErrorCode::NotFound, "The account has no such instance.");
    }
}

std::variant<RunCloudScriptResult, ServiceError> AccountHandler::RunCloudScript(Context& context,
                                                                                const RunCloudScriptRequest& request) {
    if (request.functionName != kUpdateCustomData) {
        return MakeError(ErrorCode::NotFound, "The service has no function of this name.");
    }
    // From here on, failures are the script's and not the request's: the call still returns a
    // `RunCloudScriptResult`, with `error` filled in. Only an unknown function name gives a
    // `ServiceError`.
    RunCloudScriptResult result{.functionName = request.functionName};
    // Fills the shared `result` and returns a copy of it, so it must be the last step of the path
    // that calls it.
    const auto refuse = [&](std::string name, std::string message) {
        result.error = ScriptError{.error = std::move(name),
                                   .message = message,
                                   .stackTrace = std::string(kUpdateCustomData) + ": " + message};
        return result;
    };
    // The script keeps one thing of a unit, its parameters, which the upgrade screen uploads as it changes them.
    const Json parameter = Json::parse(request.functionParameter, nullptr, false);
    // The order within the condition matters: `[]` on a const Json requires the key to exist, so
    // `contains` comes before each access. `Data` must hold `status` and nothing else, and `Sp`
    // may be missing but not be a fraction or a text.
    if (!parameter.is_object() || !parameter.contains("ItemInstanceId") || !parameter["ItemInstanceId"].is_string() ||
        !parameter.contains("Data") || !parameter["Data"].is_object() || parameter["Data"].size() != 1 ||
        !parameter["Data"].contains("status") || !parameter["Data"]["status"].is_string() ||
        (parameter.contains("Sp") && !parameter["Sp"].is_number_integer())) {
        return refuse(
            "InvalidArguments",
            "The parameter must be {\"ItemInstanceId\": text, \"Data\": {\"status\": text}, \"Sp\": number}.");
    }
    // The status is a text that holds JSON of its own, so it is parsed separately from the
    // parameter around it.
    const auto status = ParseUnitStatus(parameter["Data"]["status"].get_ref<const std::string&>());
    if (!status) {
        return refuse(
            "InvalidArguments",
            "The status must be {\"_params\": five values of 10 to 99, up to level 99, \"_ver\": a version}.");
    }
    // A missing `Sp` counts as 0. The upper bound keeps the later cast to `int32_t` exact, and an
    // unsigned number too large for `int64_t` turns negative here and is refused as well.
    const int64_t charge = parameter.value("Sp", int64_t{0});
    if (charge < 0 || charge > std::numeric_limits<int32_t>::max()) {
        return refuse("InvalidArguments", "Sp must not be negative.");
    }
    // Priced from what is stored, under the instance's hold: a raise costs its SP, or nothing when the player paid
    // in souls, which the save keeps and the service never sees; a lowering refunds souls and charges nothing.
    std::string refusal;
    // An outcome returned from here settles the upload, while `nullopt` lets the store go on to
    // charge and write. It captures locals by reference and is meant for the one call below.
    const auto priced = [&](const std::string& itemClass,
                            const std::map<std::string, StoredCustomData>& stored) -> std::optional<StoreOutcome> {
        if (itemClass != "Vosk") {
            refusal = "Only a creature has parameters to upload.";
            return StoreOutcome::Refused;
        }
        UnitStatus before;  // a unit never uploaded: every value 10, version 0
        std::optional<int32_t> paid;
        if (const auto found = stored.find("status"); found != stored.end()) {
            // A stored text that no longer parses counts as the untouched unit, but its recorded
            // charge is still read.
            before = ParseUnitStatus(found->second.value).value_or(before);
            paid = found->second.charged;
        }
        // This has to come before the version test: a repeat carries the version that is already
        // stored and would be refused there.
        if (*status == before) {
            // A repeat of an upload whose answer was lost is paid as that upload was. The same change paid the other
            // way is not its repeat: in souls after SP the player would pay twice, in SP after souls (which the lost
            // answer kept the save from taking) not at all. A record stored before charges were kept passes as before.
            if (!paid || *paid == charge) {
                return StoreOutcome::Ok;
            }
            refusal = *paid ? "This change is stored already, paid with " + std::to_string(*paid) +
                                  " SP; only its repeat with that Sp is taken."
                            : "This change is stored already, paid in souls; only its repeat with Sp 0 is taken.";
            return StoreOutcome::Refused;
        }
        // Versions must rise but may skip: with 4 stored, 5 and 7 pass, while 3 is refused, and so
        // is 4 with other values.
        if (status->version <= before.version) {
            refusal = "The unit has changed since; its version must follow the stored one.";
            return StoreOutcome::Refused;
        }
        // If the price is 12 SP, an `Sp` of 12 or 0 passes and 11 is refused. The price comes from
        // the stored status, so a client cannot name its own.
        if (charge != 0 && charge != UpgradeSp(before, *status)) {
            refusal = "Sp must be the upgrade's price in SP, " + std::to_string(UpgradeSp(before, *status)) +
                      ", or 0 when it was paid in souls.";
            return StoreOutcome::Refused;
        }
        return std::nullopt;
    };
    // What is stored is text written anew from the parsed status, not the client's own text, so
    // spacing or key order in the upload does not carry over.
    switch (_store.UpdateCustomData(context.accountId, parameter["ItemInstanceId"].get<std::string>(),
                                    {{"status", UnitStatusText(*status)}}, std::string(kChargedCurrency),
                                    static_cast<int32_t>(charge), priced)) {
        case StoreOutcome::Ok:
            return result;
        case StoreOutcome::InsufficientFunds:
            return refuse("InsufficientFunds", "The SP balance is below the charge.");
        case StoreOutcome::Refused:
            return refuse("InvalidArguments", refusal);
        default:
            return refuse("ItemNotFound", "The account has no such instance.");
    }
}

std::variant<AdPlacementsResult, ServiceError> AccountHandler::GetAdPlacements(Context& context,
                                                                               const GetAdPlacementsRequest& request) {
    // The application id is compared only when the title has one configured; otherwise any id is
    // accepted.
    if (!_content.advertAppId.empty() && request.appId != _content.advertAppId) {
        return Invalid("appId", "names no advert application of this title", ErrorCode::NotFound);
    }
    AdPlacementsResult result;
    const int64_t now = Now();
    for (const AdPlacementConfig& placement : _content.placements) {
        // Widened before multiplying, so that the seconds are computed in 64 bits. The period must
        // not be 0, as the next line divides by it.
        const int64_t period = int64_t{placement.periodMinutes} * 60;
        // Rounds down to a multiple of the period since 1970, so the window is the same for every
        // player and does not start at their first view. With 60 minutes and `now` at 7500, it
        // starts at 7200 and resets in (7200 + 3600 - 7500) / 60 = 55 minutes.
        const int64_t periodStart = now / period * period;
        const int32_t views = _store.AdViews(context.accountId, placement.placementId, periodStart);
        // The remaining views stop at 0, as the count can be above the limit when the limit was
        // lowered within a period.
        result.placements.push_back(
            {.placementName = placement.placementName,
             .placementId = placement.placementId,
             .rewardId = placement.rewardId,
             .placementViewsRemaining = std::max(0, placement.viewsPerPeriod - views),
             .placementViewsResetMinutes = static_cast<double>(periodStart + period - now) / 60.0});
    }
    return result;
}

std::variant<ClaimAdRewardResult, ServiceError> AccountHandler::ClaimAdReward(Context& context,
                                                                              const ClaimAdRewardRequest& request) {
    // The reward must be the one configured for this placement; a mismatch gets the same answer as
    // an unknown placement.
    const auto placement = std::ranges::find(_content.placements, request.placementId, &AdPlacementConfig::placementId);
    if (placement == _content.placements.end() || placement->rewardId != request.rewardId) {
        return MakeError(ErrorCode::NotFound, "The title has no such placement and reward.");
    }
    // This must give the same period start as `GetAdPlacements`, or claims would be counted in a
    // window that the listing does not read. The limit goes along with the claim because checking
    // it here first would let two claims at once both see the last view as free.
    const int64_t period = int64_t{placement->periodMinutes} * 60;
    switch (_store.ClaimAdView(context.accountId, placement->placementId, Now() / period * period,
                               placement->viewsPerPeriod, placement->reward)) {
        case StoreOutcome::Ok:
            return ClaimAdRewardResult{.grantedVirtualCurrencies = placement->reward};
        default:
            return MakeError(ErrorCode::LimitReached, "No views of this placement are left until it resets.");
    }
}

}  // namespace zentrox::services
