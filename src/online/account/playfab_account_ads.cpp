/*
 * Keeps the advert placements by name and claims the reward once an advert has finished.
 * `GetAdPlacements` fills the table that `GetAdInfo` reads and `OnAdFinished` takes its ids from,
 * so it has to be answered before a claim can succeed. A granted claim credits the currency, tells
 * the caller and then reads the placements anew.
 */
#include "engine/core/log.h"
#include "online/account/playfab_account.h"

namespace zentrox {
namespace {

/// The game's application on the advert service.
constexpr std::string_view kAdAppId = "zentrox-adverts";

}  // namespace

void PlayfabAccount::GetAdPlacements() {
    _service->GetAdPlacements(
        {.appId = std::string(kAdAppId)},
        [this](const services::AdPlacementsResult& result) {
            for (const services::AdPlacement& placement : result.placements) {
                // Updates a known placement in place or creates it; one that the answer leaves out
                // keeps its old entry.
                AdInfo& info = _adInfos[placement.placementName];
                info.PlacementId = placement.placementId;
                info.RewardId = placement.rewardId;
                info.PlacementViewsRemaining = placement.placementViewsRemaining;
                info.PlacementViewsResetMinutes = placement.placementViewsResetMinutes;
                // Minutes become the seconds that `Update` counts down, 5 giving 300. Without a
                // reset time it stays unset, and `Update` skips it.
                info.PlacementViewsResetMinutesSec = placement.placementViewsResetMinutes
                                                         ? std::optional(*placement.placementViewsResetMinutes * 60)
                                                         : std::nullopt;
            }
            Log::Info("GetAdPlacements Success!!");
        },
        [](const services::ServiceError& error) { Log::Warning("{0}", error.report); });
}

const AdInfo* PlayfabAccount::GetAdInfo(const std::string& placement) const {
    const auto found = _adInfos.find(placement);
    return found == _adInfos.end() ? nullptr : &found->second;
}

void PlayfabAccount::OnAdFinished(BehaviorAction<bool> finished, const std::string& placement) {
    onAdFinished = finished;
    const auto info = _adInfos.find(placement);
    if (info == _adInfos.end()) {
        finished.Do(false);
        return;
    }
    _service->ClaimAdReward(
        {.placementId = info->second.PlacementId, .rewardId = info->second.RewardId},
        [this](const services::ClaimAdRewardResult& result) {
            // A grant without this currency credits nothing here, yet still reports success below.
            if (const auto sp = result.grantedVirtualCurrencies.find(std::string(Currency));
                sp != result.grantedVirtualCurrencies.end()) {
                AddItemGet(sp->second);
                AddMoney(std::string(Currency), sp->second);
            }
            // Empties the member before the callback runs, so that a callback starting another
            // advert can store its own without losing it.
            std::exchange(onAdFinished, {}).Do(true);
            // The views remaining in the table date from before this claim.
            GetAdPlacements();
        },
        [this](const services::ServiceError& error) {
            std::exchange(onAdFinished, {}).Do(false);
            LogFailure(error, error.report);
        });
}

}  // namespace zentrox
